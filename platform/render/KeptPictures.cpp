// RenderDevice's kept pictures: a group of draws whose result inside its area is read back once and
// shown as one copy while the draws that made it stay the same. The key of a picture is every step
// that can change a pixel of its area up to its end, so an equal key means equal pixels.
#include "platform/render/RenderDevice.h"

#include <cassert>

#include "platform/base/Log.h"

namespace {

bool Inside(const DeviceRect& inner, const DeviceRect& outer) {
    return Intersect(inner, outer) == inner;
}

} // namespace

void RenderDevice::BeginKeptPicture(uint64_t id, const Rect& area) {
    assert(inFrame && "BeginKeptPicture goes between BeginFrame and EndFrame");
    PushClip(area);
    if (keptDepth++ != 0) {
        return; // an inner pair only clips
    }
    if (auto it = kept.find(id); it != kept.end()) {
        it->second.used = true;
    }
    // A frame already drawing as it goes has nothing to leave out.
    groupOpen = !drawing && !clips.back().Empty() && OnReadsPixels();
    if (groupOpen) {
        openGroup = {id, pending.size(), pending.size(), clips.back(), false};
    }
}

void RenderDevice::EndKeptPicture() {
    assert(keptDepth > 0 && "EndKeptPicture without BeginKeptPicture");
    if (keptDepth > 0 && --keptDepth == 0 && groupOpen) {
        groupOpen = false;
        // Steps drawn at once since the start (a texture changed on the way) are on screen already.
        if (!drawing) {
            openGroup.end = pending.size();
            groups.push_back(openGroup);
        }
    }
    PopClip();
}

int RenderDevice::KeptPictureCompositions(uint64_t id) const {
    auto it = kept.find(id);
    return it == kept.end() ? 0 : it->second.compositions;
}

// Decides for each kept picture of the frame whether its pixels still hold; a changed one takes its
// new key now and is read back once its steps ran.
void RenderDevice::PrepareKept() {
    for (KeptGroup& group : groups) {
        keyScratch.clear();
        for (size_t i = 0; i < group.begin; ++i) {
            if (!Intersect(pending[i].Bounds(), group.area).Empty()) {
                keyScratch.push_back(pending[i]);
            }
        }
        keyScratch.insert(keyScratch.end(), pending.begin() + long(group.begin),
                          pending.begin() + long(group.end));
        KeptPicture& picture = kept[group.id];
        picture.used = true;
        group.reuse = picture.texture && picture.area == group.area && picture.key == keyScratch;
        group.keep = !group.reuse && !picture.failed && keepNewPictures;
        if (group.keep) {
            picture.key.swap(keyScratch);
        }
    }
}

// An earlier step that lies wholly inside a kept picture still shown is covered by its copy.
bool RenderDevice::HiddenByKept(size_t index, const DeviceRect& bounds) const {
    for (const KeptGroup& group : groups) {
        if (group.reuse && index < group.begin && Inside(bounds, group.area)) {
            return true;
        }
    }
    return false;
}

void RenderDevice::DrawKept(const KeptGroup& group, const DeviceRect* area) {
    const DeviceRect target = area ? Intersect(group.area, *area) : group.area;
    if (target.Empty()) {
        return;
    }
    const DeviceRect source{target.x - group.area.x, target.y - group.area.y, target.width, target.height};
    SetBackendClip(target);
    // Read back from an opaque screen, the picture is opaque: the copy replaces the pixels.
    OnDrawTexture(*kept[group.id].texture, source, target, {}, Filter::Linear);
}

// Reads the area back into the picture's texture. After a failure, said once, the picture's steps
// are drawn plainly.
void RenderDevice::Keep(const KeptGroup& group) {
    KeptPicture& picture = kept[group.id];
    const DeviceRect& area = group.area;
    if (!picture.texture || picture.area.width != area.width || picture.area.height != area.height) {
        picture.texture.reset();
        auto created = OnCreateTexture(area.width, area.height);
        if (!created) {
            Fail(picture, created.error());
            return;
        }
        picture.texture = std::move(created.value());
    }
    staging.clear(); // read whole: growing it copies nothing
    staging.resize(size_t(area.width) * size_t(area.height) * 4);
    Status status = OnReadPixels(area, staging.data());
    if (status) {
        status = OnUpdateTexture(*picture.texture, staging.data());
    }
    if (!status) {
        Fail(picture, status.error());
        return;
    }
    picture.texture->serial = nextSerial++;
    picture.area = area;
    ++picture.compositions;
}

void RenderDevice::Fail(KeptPicture& picture, const std::string& reason) {
    Log::Warning("Kept picture: " + reason + "; its draws run every frame instead");
    picture.key.clear();
    picture.texture.reset();
    picture.failed = true;
}

void RenderDevice::ForgetUnusedKept() {
    for (auto it = kept.begin(); it != kept.end();) {
        if (!it->second.used) {
            it = kept.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}
