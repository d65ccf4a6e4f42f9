#include "avatar/CatalogueLoader.h"

#include "avatar/Layer.h"
#include "avatar/Layers.h"

#include "platform/base/Log.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/ResourceStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <string>

void CatalogueLoader::Load(const std::vector<CatalogueEntry>& entries) {
    ResourceStore& resources = layers.GetEngine().Resources();
    const std::vector<Previews> previews = ProbePreviews(entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry& entry = entries[i];
        std::unique_ptr<Layer> made = MakeLayer(entry);
        Layer& layer = *made;
        layers.layersDictionaryValue.Add(std::move(made));
        CountParts(layer, previews[i]);
        SetUpUnlockCount(layer);
        resources.ReleaseUnused();
        AddChildren(layer, entry);
    }
    std::stable_sort(layers.loadedPartsValue.begin(), layers.loadedPartsValue.end(),
                     [](const Layer* a, const Layer* b) { return a->GetZ() < b->GetZ(); });
    BuildContainers();
}

std::unique_ptr<Layer> CatalogueLoader::MakeLayer(const CatalogueEntry& entry) const {
    bool ownTag = !entry.tag.empty();
    auto layer = std::make_unique<Layer>(entry.title, entry.z, ownTag ? entry.tag : entry.title,
                                         entry.multiselect, entry.nullable || entry.multiselect,
                                         entry.colorize || ownTag, entry.colorize, layers.spriteTemplate);
    layer->SetColor(RgbaColor::white);
    return layer;
}

// Probing an absent preview is an index lookup of the resource store; of a found one only the
// header is read, so the probe holds no picture to release. The reads of all layers run at once.
std::vector<CatalogueLoader::Previews>
CatalogueLoader::ProbePreviews(const std::vector<CatalogueEntry>& entries) const {
    ResourceStore& resources = layers.GetEngine().Resources();
    std::vector<Previews> previews(entries.size());
    std::vector<std::string> all;
    for (size_t e = 0; e < entries.size(); ++e) {
        for (int i = 0; i < kMaxParts; ++i) {
            std::string path = "p/" + entries[e].title + "_" + std::to_string(i);
            if (!resources.HasPictureFile(path)) {
                break;
            }
            previews[e].paths.push_back(path);
            all.push_back(std::move(path));
        }
    }
    std::vector<Status> found = resources.ProbePictures(all);
    auto next = found.begin();
    for (Previews& layer : previews) {
        layer.found.assign(next, next + static_cast<long>(layer.paths.size()));
        next += static_cast<long>(layer.paths.size());
    }
    return previews;
}

// The parts end at the first preview missing or unreadable; an unreadable one is logged.
void CatalogueLoader::CountParts(Layer& layer, const Previews& previews) const {
    for (const Status& found : previews.found) {
        if (!found) {
            Log::Error(found.error());
            return;
        }
        layer.AddPart();
    }
}

void CatalogueLoader::SetUpUnlockCount(Layer& layer) const {
    PreferenceStore& preferences = layers.GetEngine().Preferences();
    std::string key = "unlocks-" + layer.GetTitle();
    std::int32_t previews = layer.Size();
    std::int32_t unlocked = preferences.GetInt(key, 0);
    if (unlocked == 0) {
        unlocked = previews / 2;
        preferences.SetInt(key, unlocked);
        layers.hasNewContent = 0;
    } else if (unlocked < previews && layer.GetTitle() != Layers::kBackground) {
        layers.hasNewContent = 1;
    }
    layer.SetImagesCount(previews);
    layer.SetUnlockedImagesCount(unlocked);
}

void CatalogueLoader::AddChildren(Layer& parent, const CatalogueEntry& entry) const {
    if (entry.children.empty()) {
        layers.loadedPartsValue.push_back(&parent);
        return;
    }
    for (const CatalogueEntry& childEntry : entry.children) {
        std::unique_ptr<Layer> child = MakeLayer(childEntry);
        if (parent.isNullable() || parent.isMultiselect()) {
            child->setNullable(true);
        }
        if (parent.isMultiselect()) {
            child->setMultiselect(true);
        }
        layers.loadedPartsValue.push_back(child.get());
        parent.AddChild(std::move(child));
    }
}

// Containers are appended in drawing order, so later layers draw over earlier ones.
void CatalogueLoader::BuildContainers() const {
    for (Layer* layer : layers.loadedPartsValue) {
        SceneObject& container = layers.containerTemplate->Clone(layers.Object());
        container.SetName(layer->GetTitle());
        container.SetActive(true);
        layer->SetContainer(&container);
        if (!layer->isNullable()) {
            layer->SetPart(0);
        }
    }
}
