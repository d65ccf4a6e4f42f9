#pragma once
// UiTextureCache: gives every picture the widgets draw (a shared Texture, a label's rendered text) its own
// device texture id, uploads it only when its version changes, and forgets the device texture once the
// picture is gone. Pictures are known by weak references, so a freed picture whose address is reused
// never shows the old pixels.

#include "platform/render/RenderTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

class RenderDevice;
class Texture;
struct PixelSource;

class UiTextureCache {
  public:
    // Device ids handed out here start at this value, clear of ids the app picks by hand.
    static constexpr uint64_t kFirstId = 0x5549000000000000ull;

    explicit UiTextureCache(RenderDevice& device) : device(device) {}
    ~UiTextureCache();
    UiTextureCache(const UiTextureCache&) = delete;
    UiTextureCache& operator=(const UiTextureCache&) = delete;

    // The texture on the device (an empty texture gives an invalid handle).
    TextureHandle Upload(const std::shared_ptr<const Texture>& texture);
    // Pixels that `owner` keeps alive; the source's id is replaced by the owner's.
    TextureHandle Upload(const std::shared_ptr<const void>& owner, PixelSource source);
    // Forgets the device textures of pictures that no longer exist.
    void ReleaseUnused();
    std::size_t Size() const { return entries.size(); }

  private:
    struct Entry {
        std::weak_ptr<const void> owner;
        uint64_t id = 0;
    };
    uint64_t IdFor(const std::shared_ptr<const void>& owner);

    RenderDevice& device;
    std::unordered_map<const void*, Entry> entries;
    uint64_t nextId = kFirstId;
};
