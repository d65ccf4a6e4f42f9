#include "export/LayerSnapshot.h"

#include "avatar/Layer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"

namespace {

std::shared_ptr<const Texture> TextureOf(const UiImage& image) {
    const std::shared_ptr<Sprite>& sprite = image.sprite();
    return sprite ? sprite->texture() : nullptr;
}

} // namespace

bool LayerSnapshot::UsableAsBase(const Layer* layer) {
    const UiImage* image = layer ? layer->GetImage() : nullptr;
    return image && TextureOf(*image);
}

std::string LayerSnapshot::ColorTag(const Layer& layer, const UiImage& image) {
    if (layer.isMultiselect()) {
        return image.sprite() ? image.sprite()->name() : std::string();
    }
    return layer.GetTag();
}

CompositionLayer LayerSnapshot::Read(const Layer* layer) {
    CompositionLayer read;
    if (!layer) {
        return read;
    }
    read.title = layer->GetTitle();
    read.currentParts = layer->GetCurrentParts();
    const std::vector<PartNudge> nudges = layer->ImageNudges();
    std::size_t j = 0;
    for (const UiImage* image : layer->GetImages()) {
        std::shared_ptr<const Texture> texture = TextureOf(*image);
        // A nudged part is drawn from its own picture at its side before the nudge; the plan then
        // scales and moves it (TransparencyCapture), as the screen shows it.
        float width = image->Object().Layout().sizeDelta().x;
        if (!nudges[j++].IsDefault() && texture) {
            width = static_cast<float>(texture->width());
        }
        read.images.push_back({texture, image->Enabled(), layer->GetColor(ColorTag(*layer, *image)), width});
    }
    return read;
}

std::vector<CompositionLayer> LayerSnapshot::Read(std::span<Layer* const> layers) {
    std::vector<CompositionLayer> read;
    read.reserve(layers.size());
    for (const Layer* layer : layers) {
        read.push_back(Read(layer));
    }
    return read;
}
