#pragma once
// RandomAvatarSource: the app's own avatar controller on a headless engine over a built resources
// folder, for the contact sheet and the content checks. Next() is the editor's random button
// (Layers::RandomAvatar with a seeded random source, nothing else drawing from it); Compose() is
// the export's composition of the avatar, and ComposeLeaf() the same composition of the background
// with one leaf layer, which shows exactly what that layer adds to the picture.
//
// The data directory and preferences live in a temporary folder removed on destruction, so user
// files are never touched.

#include "platform/base/Result.h"
#include "platform/pictures/Texture.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Layers;

// One leaf layer of the current avatar in drawing order, with the part it shows (none: -1).
struct AvatarLeaf {
    std::string title;
    std::int32_t part = -1;
};

class RandomAvatarSource {
  public:
    // Starts the avatar controller on the resources; fails when the folder is not a complete set
    // of resources (the catalogue or the sizes table missing or malformed).
    static Result<std::unique_ptr<RandomAvatarSource>> Open(const std::filesystem::path& resources,
                                                            std::uint32_t seed);
    ~RandomAvatarSource();
    RandomAvatarSource(const RandomAvatarSource&) = delete;
    RandomAvatarSource& operator=(const RandomAvatarSource&) = delete;

    // A new random avatar, as the random button makes it.
    void Next();
    std::vector<AvatarLeaf> Leaves() const;
    // The 1024 × 1024 picture of the whole avatar.
    Result<Texture> Compose() const;
    // The background with only leaf `index` (of Leaves()) drawn over it. On one core: a check makes
    // hundreds of these, and starting the composition's workers for each costs more than it saves.
    Result<Texture> ComposeLeaf(std::size_t index) const;
    // The background alone, on one core too.
    Result<Texture> ComposeBackground() const;

    Layers& GetLayers() { return *layers; }

  private:
    struct Services;
    explicit RandomAvatarSource(std::unique_ptr<Services> services);

    std::unique_ptr<Services> services;
    Layers* layers = nullptr;
};
