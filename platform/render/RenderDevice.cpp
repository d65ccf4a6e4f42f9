#include "platform/render/RenderDevice.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/render/DiscMask.h"
#include "platform/render/NineSlice.h"
#include "platform/render/ScreenshotPng.h"

namespace {

// Radii come from a few theme values; a cache past this size is being fed animated radii.
constexpr size_t kMaxCornerMasks = 16;
constexpr int kMaxCornerRadius = 1024;
// A changed region larger than this share of the screen is drawn as a whole frame: clipping would
// save little and sends more scaled pictures the long way round.
constexpr double kMaxRegionShare = 0.75;

int64_t Area(const DeviceRect& r) {
    return r.Empty() ? 0 : int64_t(r.width) * int64_t(r.height);
}

std::string Describe(const DeviceRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

void FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
    const size_t rowBytes = size_t(width) * 4;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(rgba.begin() + long(rowBytes * size_t(top)),
                         rgba.begin() + long(rowBytes * size_t(top + 1)),
                         rgba.begin() + long(rowBytes * size_t(bottom)));
    }
}

} // namespace

RenderDevice::~RenderDevice() {
    assert(textures.empty() && cornerMasks.empty() && "a backend calls DropTextures() in its destructor");
}

void RenderDevice::BeginFrame(DrawColor clear) {
    assert(!inFrame && "BeginFrame twice: call EndFrame first");
    inFrame = true;
    frameSize = OnScreenSize();
    pending.clear();
    groups.clear();
    keptDepth = 0;
    drawing = !skipUnchanged;
    drawnArea = drawing ? WholeScreen() : DeviceRect{};
    clearColor = ToRgba8(clear);
    settled = false;
    skipped = false;
    clips.clear();
    Record(Step::Of(Step::Kind::NoClip));
    Record(Step::Of(Step::Kind::Clear, ToRgba8(clear)));
}

void RenderDevice::EndFrame() {
    assert(inFrame && "EndFrame without BeginFrame");
    assert(clips.empty() && "a PushClip in this frame has no PopClip");
    SettleFrame();
    inFrame = false;
    lastSkipped = skipped;
    lastDrawnArea = drawnArea;
    if (skipped) {
        ++framesSkipped;
        OnSkipPresent();
    } else {
        ++framesDrawn;
        OnPresent();
    }
    onScreen.swap(pending);
    onScreenSize = frameSize;
    onScreenValid = true;
    ForgetUnusedKept();
}

DeviceRect RenderDevice::WholeScreen() const {
    return {0, 0, frameSize.width, frameSize.height};
}

DeviceRect RenderDevice::Step::Bounds() const {
    switch (kind) {
    case Kind::Clear:
        return clip;
    case Kind::Fill:
    case Kind::Texture:
        return Intersect(target, clip);
    case Kind::Clip:
    case Kind::NoClip:
        break;
    }
    return {};
}

void RenderDevice::Record(Step step) {
    step.clip = clips.empty() ? WholeScreen() : clips.back();
    pending.push_back(step);
    if (drawing) {
        Run(step);
    }
}

void RenderDevice::Run(const Step& step) {
    switch (step.kind) {
    case Step::Kind::Clear:
        OnClear(step.color);
        break;
    case Step::Kind::Clip:
        OnSetClip(&step.target);
        break;
    case Step::Kind::NoClip:
        OnSetClip(nullptr);
        break;
    case Step::Kind::Fill:
        OnFill(step.target, step.color);
        break;
    case Step::Kind::Texture:
        OnDrawTexture(*step.texture, step.source, step.target, step.color, step.filter);
        break;
    }
}

// Runs this frame's steps; with an area, as if the screen were cut to it: what lies outside keeps
// its pixels and the clear becomes an opaque fill of the area. Each draw runs under its own clip
// (cut by the area). A kept picture that is still the same is drawn as one copy in place of its
// steps; one that changed is kept again once its steps ran.
void RenderDevice::RunSteps(const DeviceRect* area) {
    backendClipKnown = false;
    size_t next = 0;
    for (const KeptGroup& group : groups) {
        RunRange(next, group.begin, area);
        if (group.reuse) {
            DrawKept(group, area);
        } else {
            RunRange(group.begin, group.end, area);
            if (group.keep) {
                Keep(group);
            }
        }
        next = group.end;
    }
    RunRange(next, pending.size(), area);
    // Later steps of this frame draw at once, under the clip in force.
    SetBackendClip(clips.empty() ? WholeScreen() : clips.back());
}

void RenderDevice::RunRange(size_t begin, size_t end, const DeviceRect* area) {
    for (size_t i = begin; i < end; ++i) {
        const Step& step = pending[i];
        const DeviceRect bounds = step.Bounds(); // empty for clips: each draw sets its own
        const DeviceRect clip = area ? Intersect(step.clip, *area) : step.clip;
        if (Intersect(bounds, clip).Empty() || HiddenByKept(i, bounds)) {
            continue;
        }
        SetBackendClip(clip);
        if (step.kind == Step::Kind::Clear && area) {
            OnFill(clip, step.color);
        } else {
            Run(step);
        }
    }
}

void RenderDevice::SetBackendClip(const DeviceRect& clip) {
    if (backendClipKnown && clip == backendClip) {
        return;
    }
    backendClipKnown = true;
    backendClip = clip;
    OnSetClip(clip == WholeScreen() ? nullptr : &clip);
}

// The pixels where this frame's steps can differ from those on screen: the bounding box of every step
// between the two lists' common beginning and common end. Outside it a pixel sees the same steps, in
// the same order, as the picture on screen.
DeviceRect RenderDevice::ChangedRegion() const {
    const size_t shorter = std::min(pending.size(), onScreen.size());
    size_t head = 0;
    while (head < shorter && pending[head] == onScreen[head]) {
        ++head;
    }
    size_t tail = 0;
    while (tail < shorter - head &&
           pending[pending.size() - 1 - tail] == onScreen[onScreen.size() - 1 - tail]) {
        ++tail;
    }
    DeviceRect region;
    for (size_t i = head; i < pending.size() - tail; ++i) {
        region = BoundingBox(region, pending[i].Bounds());
    }
    for (size_t i = head; i < onScreen.size() - tail; ++i) {
        region = BoundingBox(region, onScreen[i].Bounds());
    }
    return Intersect(region, WholeScreen());
}

// Whether this frame can be drawn as its changed region only, and which region that is. It needs the
// picture on screen kept in the surface and an opaque clear (a fill of the region then equals it).
bool RenderDevice::RedrawsChangedRegion(DeviceRect& region) const {
    if (!changedRegionOnly || !OnKeepsPixels() || clearColor.a != 255) {
        return false;
    }
    region = ChangedRegion();
    for (const KeptGroup& group : groups) {
        if (group.keep) {
            region = BoundingBox(region, group.area); // it is kept again whole
        }
    }
    return double(Area(region)) <= kMaxRegionShare * double(Area(WholeScreen()));
}

// A texture is about to change or go while steps that use it wait: they run first, on its old pixels.
void RenderDevice::DrawPendingNow() {
    if (inFrame && !drawing) {
        PrepareKept();
        RunSteps(nullptr);
        drawing = true;
        drawnArea = WholeScreen();
    }
}

// Draws the held-back steps unless the screen already shows exactly them: the changed region only
// where it can, else the whole frame.
void RenderDevice::SettleFrame() {
    if (settled) {
        return;
    }
    settled = true;
    if (!drawing) {
        const bool sameScreen = onScreenValid && onScreenSize == frameSize;
        skipped = sameScreen && pending == onScreen;
        DeviceRect region;
        if (skipped) {
            drawnArea = {};
        } else {
            PrepareKept();
            const bool partial = sameScreen && RedrawsChangedRegion(region);
            RunSteps(partial ? &region : nullptr);
            drawnArea = partial ? region : WholeScreen();
        }
    }
    drawing = true;
}

void RenderDevice::Fill(const DeviceRect& target, Rgba8 color) {
    Record(Step::Of(Step::Kind::Fill, color, target));
}

void RenderDevice::DrawTexture(DeviceTexture& texture, const DeviceRect& source, const DeviceRect& target,
                               Rgba8 tint, Filter filter) {
    Record({Step::Kind::Texture, filter, tint, source, target, &texture, texture.serial, {}});
}

Status RenderDevice::UpdateTexture(DeviceTexture& texture, const uint8_t* rgba) {
    if (texture.serial != 0) {
        DrawPendingNow(); // waiting steps may draw its old pixels; a new texture has none
    }
    texture.serial = nextSerial++;
    return OnUpdateTexture(texture, rgba);
}

// Straight into the backend's texture where it lends its memory: no staging copy on the way.
Status RenderDevice::WriteTexture(DeviceTexture& texture, const PixelSource& source) {
    if (texture.serial != 0) {
        DrawPendingNow(); // waiting steps may draw its old pixels; a new texture has none
    }
    const TextureRoom room = OnLockTexture(texture);
    if (room.rows == nullptr) {
        CopyToRgbaTopRowFirst(source, staging);
        return UpdateTexture(texture, staging.data());
    }
    texture.serial = nextSerial++;
    CopyToRgbaTopRowFirst(source, room.rows, room.pitch);
    OnUnlockTexture(texture);
    return Status::Ok();
}

void RenderDevice::Resize(int width, int height) {
    assert(!inFrame && "Resize between frames, not inside one");
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        Log::Warning("Resize to " + std::to_string(width) + "x" + std::to_string(height) + " ignored");
        return;
    }
    onScreenValid = false;
    OnResize(width, height);
}

TextureHandle RenderDevice::Upload(const PixelSource& source) {
    if (Status status = CheckPixelSource(source); !status) {
        Log::Error("Upload: " + status.error());
        return {};
    }
    auto [it, added] = textures.try_emplace(source.id);
    CachedTexture& entry = it->second;
    if (added || entry.version != source.version || entry.width != source.width ||
        entry.height != source.height) {
        if (!ReplaceTexture(entry, source)) {
            textures.erase(it);
            return {};
        }
    }
    return {source.id, entry.width, entry.height};
}

bool RenderDevice::ReplaceTexture(CachedTexture& entry, const PixelSource& source) {
    const std::string name = "Upload of texture " + std::to_string(source.id);
    if (!entry.texture || entry.width != source.width || entry.height != source.height) {
        if (entry.texture) {
            DrawPendingNow(); // waiting steps may draw the texture that goes; a new id has none
        }
        entry.texture.reset();
        auto created = OnCreateTexture(source.width, source.height);
        if (!created) {
            Log::Error(name + ": " + created.error());
            return false;
        }
        entry.texture = std::move(created.value());
    }
    if (Status status = WriteTexture(*entry.texture, source); !status) {
        Log::Error(name + ": " + status.error());
        return false;
    }
    entry.version = source.version;
    entry.width = source.width;
    entry.height = source.height;
    ++uploads;
    return true;
}

void RenderDevice::Forget(uint64_t id) {
    if (textures.count(id) != 0) {
        DrawPendingNow();
        textures.erase(id);
    }
}

void RenderDevice::DropTextures() {
    DrawPendingNow();
    onScreenValid = false;
    textures.clear();
    cornerMasks.clear();
    for (auto& [id, picture] : kept) {
        picture.texture.reset(); // drawn afresh by the next frame that shows it
    }
}

bool RenderDevice::ClippedAway(const DeviceRect& target) const {
    return target.Empty() || (!clips.empty() && Intersect(target, clips.back()).Empty());
}

void RenderDevice::FillRect(const Rect& target, DrawColor color) {
    assert(inFrame && "draw calls go between BeginFrame and EndFrame");
    const DeviceRect rect = ToDeviceRect(target, frameSize.height);
    const Rgba8 rgba = ToRgba8(color);
    if (rgba.a != 0 && !ClippedAway(rect)) {
        Fill(rect, rgba);
    }
}

void RenderDevice::DrawImage(TextureHandle texture, const Rect& source, const Rect& target, DrawColor tint,
                             Filter filter) {
    assert(inFrame && "draw calls go between BeginFrame and EndFrame");
    if (!texture.Valid()) {
        return; // its upload failed and said so
    }
    auto it = textures.find(texture.id);
    if (it == textures.end()) {
        Log::Warning("DrawImage: texture " + std::to_string(texture.id) + " is not uploaded");
        return;
    }
    const DeviceRect from = ToDeviceRect(source, it->second.height);
    const DeviceRect to = ToDeviceRect(target, frameSize.height);
    const Rgba8 rgba = ToRgba8(tint);
    if (rgba.a != 0 && !from.Empty() && !ClippedAway(to)) {
        DrawTexture(*it->second.texture, from, to, rgba, filter);
    }
}

void RenderDevice::DrawNineSlice(TextureHandle texture, const Rect& source, const Insets& border,
                                 const Rect& target, float borderScale, DrawColor tint, Filter filter) {
    const NineSlicePieces slices = ComputeNineSlice(source, border, target, borderScale);
    for (int i = 0; i < slices.count; ++i) {
        const NineSlicePiece& piece = slices.pieces[size_t(i)];
        DrawImage(texture, piece.source, piece.target, tint, filter);
    }
}

void RenderDevice::FillRoundedRect(const Rect& target, float radius, DrawColor color) {
    assert(inFrame && "draw calls go between BeginFrame and EndFrame");
    const DeviceRect rect = ToDeviceRect(target, frameSize.height);
    const Rgba8 rgba = ToRgba8(color);
    if (rgba.a == 0 || ClippedAway(rect)) {
        return;
    }
    const float wanted = std::isnan(radius) ? 0.0f : std::clamp(radius, 0.0f, float(kMaxCornerRadius));
    const int r = std::min(int(std::lround(wanted)), std::min(rect.width, rect.height) / 2);
    FillRoundedDeviceRect(rect, r, rgba);
}

void RenderDevice::FillRoundedDeviceRect(const DeviceRect& rect, int r, Rgba8 color) {
    DeviceTexture* mask = r > 0 ? CornerMask(r) : nullptr;
    if (mask == nullptr) {
        Fill(rect, color);
        return;
    }
    const int right = rect.Right() - r, bottom = rect.Bottom() - r;
    DrawTexture(*mask, {0, 0, r, r}, {rect.x, rect.y, r, r}, color, Filter::Nearest);
    DrawTexture(*mask, {r, 0, r, r}, {right, rect.y, r, r}, color, Filter::Nearest);
    DrawTexture(*mask, {0, r, r, r}, {rect.x, bottom, r, r}, color, Filter::Nearest);
    DrawTexture(*mask, {r, r, r, r}, {right, bottom, r, r}, color, Filter::Nearest);
    const DeviceRect middle{rect.x + r, rect.y, rect.width - 2 * r, rect.height};
    const DeviceRect left{rect.x, rect.y + r, r, rect.height - 2 * r};
    const DeviceRect rightSide{right, rect.y + r, r, rect.height - 2 * r};
    for (const DeviceRect& part : {middle, left, rightSide}) {
        if (!part.Empty()) {
            Fill(part, color);
        }
    }
}

RenderDevice::DeviceTexture* RenderDevice::CornerMask(int radius) {
    if (auto it = cornerMasks.find(radius); it != cornerMasks.end()) {
        return it->second.get();
    }
    if (cornerMasks.size() >= kMaxCornerMasks) {
        DrawPendingNow();
        cornerMasks.clear();
    }
    const std::vector<uint8_t> coverage = MakeDiscMask(radius);
    const PixelSource source{0, 0, 2 * radius, 2 * radius, 1, coverage.data(), 2 * radius, false};
    auto created = OnCreateTexture(source.width, source.height);
    if (!created) {
        Log::Error("Rounded corner of radius " + std::to_string(radius) + ": " + created.error());
        return nullptr;
    }
    if (Status status = WriteTexture(*created.value(), source); !status) {
        Log::Error("Rounded corner of radius " + std::to_string(radius) + ": " + status.error());
        return nullptr;
    }
    return (cornerMasks[radius] = std::move(created.value())).get();
}

void RenderDevice::PushClip(const Rect& clip) {
    assert(inFrame && "PushClip goes between BeginFrame and EndFrame");
    const DeviceRect outer =
        clips.empty() ? DeviceRect{0, 0, frameSize.width, frameSize.height} : clips.back();
    clips.push_back(Intersect(ToDeviceRect(clip, frameSize.height), outer));
    ApplyClip();
}

void RenderDevice::PopClip() {
    assert(!clips.empty() && "PopClip without a PushClip");
    if (!clips.empty()) {
        clips.pop_back();
    }
    ApplyClip();
}

void RenderDevice::ApplyClip() {
    if (clips.empty()) {
        Record(Step::Of(Step::Kind::NoClip));
    } else {
        Record(Step::Of(Step::Kind::Clip, {}, clips.back()));
    }
}

Result<PixelImage> RenderDevice::ReadPixels(const Rect& rect) {
    const PixelSize screen = OnScreenSize();
    const DeviceRect wanted = ToDeviceRect(rect, screen.height);
    if (wanted.Empty() || Intersect(wanted, {0, 0, screen.width, screen.height}) != wanted) {
        return MakeError("ReadPixels: rectangle " + Describe(wanted) + " (from the top) is not inside the " +
                         std::to_string(screen.width) + "x" + std::to_string(screen.height) + " screen");
    }
    SettleForRead();
    PixelImage image{wanted.width, wanted.height,
                     std::vector<uint8_t>(size_t(wanted.width) * size_t(wanted.height) * 4)};
    if (Status status = OnReadPixels(wanted, image.rgba.data()); !status) {
        return MakeError("ReadPixels: " + status.error());
    }
    FlipRows(image.rgba, image.width, image.height);
    return image;
}

// The frame's picture, drawn on the surface so that it can be read.
void RenderDevice::SettleForRead() {
    if (!inFrame) {
        return;
    }
    SettleFrame();
    if (skipped && !OnKeepsPixels()) {
        // The surface lost the picture left on screen: draw it again to read it.
        PrepareKept();
        RunSteps(nullptr);
        skipped = false;
        drawnArea = WholeScreen();
    }
}

// The screen read a band of rows at a time into the staging buffer and written as it is read (top
// row first, as the file runs): no screen-sized buffer, and no flipping of rows back and forth. The
// frame settles first, as its kept pictures use that buffer too.
Status RenderDevice::SaveScreenshot(const std::string& path) {
    const PixelSize screen = OnScreenSize();
    SettleForRead();
    return WriteScreenshotPngInBands(path, screen.width, screen.height, staging,
                                     [&](int firstRow, int rows, uint8_t* rgba) {
                                         return OnReadPixels({0, firstRow, screen.width, rows}, rgba);
                                     });
}
