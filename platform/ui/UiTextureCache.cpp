#include "platform/ui/UiTextureCache.h"

#include "platform/pictures/Texture.h"
#include "platform/render/PixelSource.h"
#include "platform/render/RenderDevice.h"

UiTextureCache::~UiTextureCache() {
    for (const auto& [key, entry] : entries) {
        device.Forget(entry.id);
    }
}

TextureHandle UiTextureCache::Upload(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        return {};
    }
    PixelSource source;
    source.version = static_cast<uint32_t>(texture->version());
    source.width = texture->width();
    source.height = texture->height();
    source.bytesPerPixel = texture->BytesPerPixel();
    source.rows = texture->Data(); // decodes a lazily loaded picture on its first draw
    source.stride = static_cast<int>(texture->RowStride());
    source.bottomRowFirst = true;
    return Upload(std::shared_ptr<const void>(texture), source);
}

TextureHandle UiTextureCache::Upload(const std::shared_ptr<const void>& owner, PixelSource source) {
    if (!owner) {
        return {};
    }
    source.id = IdFor(owner);
    return device.Upload(source);
}

uint64_t UiTextureCache::IdFor(const std::shared_ptr<const void>& owner) {
    auto [it, added] = entries.try_emplace(owner.get());
    Entry& entry = it->second;
    if (!added && entry.owner.expired()) {
        // A new picture at a freed one's address: it must not reuse the old pixels.
        device.Forget(entry.id);
        added = true;
    }
    if (added) {
        entry.owner = owner;
        entry.id = nextId++;
    }
    return entry.id;
}

void UiTextureCache::ReleaseUnused() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner.expired()) {
            device.Forget(it->second.id);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}
