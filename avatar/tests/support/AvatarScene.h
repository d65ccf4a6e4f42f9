#pragma once
// AvatarScene: the editor's avatar controller on a headless engine, as the tests drive it. It keeps a
// temporary folder with a resource tree (written from `catalogue` at every start) and a data
// directory that survive restarts, like the app's files between two launches.
//
// Scene: "canvas" (scale 1) stands for the editor canvas; "avatar" (1024 × 1024) carries Layers;
// the leaf containers are cloned under it from "LayerContainer" (stretched over its parent), the
// part images from "PartImage" (a UiImage anchored and pivoted at the top-right corner), both kept
// inactive. "tabView" is stretched over its parent; other panels and buttons are plain objects.
// Random numbers come from `random` (seed 1).

#include "avatar/Layers.h"
#include "avatar/tests/support/FakeScreen.h"
#include "avatar/tests/support/PngPictureExport.h"
#include "avatar/tests/support/RecordingAvatarAds.h"
#include "avatar/tests/support/RecordingEditorLink.h"
#include "avatar/tests/support/TestCatalogue.h"

#include "platform/base/Random.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/ResourceStore.h"
#include "platform/native/desktop/DesktopGallery.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiImage.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AvatarScene {
  public:
    AvatarScene();
    ~AvatarScene();
    AvatarScene(const AvatarScene&) = delete;
    AvatarScene& operator=(const AvatarScene&) = delete;

    TestCatalogue catalogue;
    FakeScreen screen;
    DesktopGallery gallery;
    RecordingEditorLink link;
    RecordingAvatarAds ads;
    PngPictureExport pictureExport;
    Random random{1};
    // When set, Start uses this resource tree as it is instead of writing `catalogue`.
    std::optional<std::filesystem::path> resourceFolder;
    // Called on the new Layers before the first frame of every start (say to set editorStartup).
    std::function<void(Layers&)> configure;

    // Writes the resources, builds the scene and runs the first frame (Awake and Start).
    void Start();
    // Shuts the engine down (Layers saves on the way out) and writes the preferences.
    void Stop();
    void Restart() {
        Stop();
        Start();
    }
    bool Running() const { return engine != nullptr; }

    Engine& GetEngine() { return *engine; }
    Layers& GetLayers() { return *layers; }
    PreferenceStore& Preferences() { return *preferences; }
    ResourceStore& Resources() { return *resources; }
    DataDirectory& Data() { return *data; }
    SceneObject& Object(const std::string& name) { return *engine->Find(name); }
    // A top-level or child layer by title; the test fails when there is none.
    Layer& LayerOf(const std::string& title);
    // The data directory file's path, text, or presence.
    std::string DataPath(const std::string& name) const;
    std::optional<std::string> ReadData(const std::string& name) const;
    void WriteData(const std::string& name, const std::string& text) const;
    std::filesystem::path Folder() const { return root; }

  private:
    void BuildScene();

    std::filesystem::path root;
    std::unique_ptr<DataDirectory> data;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<ResourceStore> resources;
    std::unique_ptr<Engine> engine;
    Layers* layers = nullptr;
};

// The names of the sprites a layer shows, oldest image first.
inline std::vector<std::string> SpriteNames(const Layer& layer) {
    std::vector<std::string> names;
    for (const UiImage* image : layer.GetImages()) {
        names.push_back(image->sprite()->name());
    }
    return names;
}
