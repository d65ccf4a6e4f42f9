#pragma once
// CatalogueLoader: builds the avatar's layers from the catalogue entries. For every top-level layer in
// order it counts the parts (the previews "p/<title>_0", "_1" ... up to the first gap or the first
// unreadable one, at most kMaxParts, each probed from its header and kept by nobody; the headers of
// all layers are read at once, over a few threads), sets up the unlock count "unlocks-<title>" and
// HasNewContent, and adds its children; then it orders the leaf layers by z, gives each a container
// under the Layers object and shows part 0 of every mandatory leaf.

#include "avatar/CatalogueReader.h"

#include "platform/base/Result.h"

#include <memory>
#include <string>
#include <vector>

class Layer;
class Layers;

class CatalogueLoader {
  public:
    static constexpr int kMaxParts = 1000;

    explicit CatalogueLoader(Layers& layers) : layers(layers) {}
    void Load(const std::vector<CatalogueEntry>& entries);

  private:
    // A layer as the entry describes it: the tag defaults to the title, multiselect implies nullable,
    // a tag of its own makes it coloured; it starts with no colour entries.
    std::unique_ptr<Layer> MakeLayer(const CatalogueEntry& entry) const;
    // The previews of every top-level layer, probed at once: for each entry, the paths the resource
    // index has from "_0" on up to the first gap, and their probe results.
    struct Previews {
        std::vector<std::string> paths;
        std::vector<Status> found;
    };
    std::vector<Previews> ProbePreviews(const std::vector<CatalogueEntry>& entries) const;
    void CountParts(Layer& layer, const Previews& previews) const;
    void SetUpUnlockCount(Layer& layer) const;
    // Children inherit nullable from a nullable or multiselect parent, multiselect from a multiselect one.
    void AddChildren(Layer& parent, const CatalogueEntry& entry) const;
    void BuildContainers() const;

    Layers& layers;
};
