#include "platform/render/SdlRenderDevice.h"

#include "platform/sdl/SdlLibrary.h"

#include <algorithm>
#include <tuple>

#include "platform/base/Log.h"
#include "platform/render/SdlWindow.h"

namespace {

constexpr double kFallbackFramesPerSecond = 60;
// With vsync the pacer runs this much faster than the display, so a real vsync sets the beat while a
// vsync that SDL reports but does not deliver (some drivers, or the software renderer's window
// framebuffer) still cannot spin a core.
constexpr double kVsyncGuard = 1.1;
// Beyond this a clipped magnified draw goes straight to SDL (and may be off by half a texel).
constexpr int kMaxScratchSide = 4096;

std::string SdlError(const SdlLibrary& sdl, const std::string& what) {
    return what + ": " + sdl.SDL_GetError();
}

SDL_Rect ToSdl(const DeviceRect& r) {
    return {r.x, r.y, r.width, r.height};
}

// A software renderer drawing into a new opaque surface; both or neither are made. The screen has no
// alpha channel, like a window's, so blending rounds the same way and both give the same pixels.
Result<std::pair<SDL_Renderer*, SDL_Surface*>> MakeSoftwareScreen(const SdlLibrary& sdl, int width,
                                                                  int height) {
    SDL_Surface* surface = sdl.SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) {
        return MakeError(
            SdlError(sdl, "Headless screen " + std::to_string(width) + "x" + std::to_string(height)));
    }
    SDL_Renderer* renderer = sdl.SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        std::string reason = SdlError(sdl, "Headless renderer");
        sdl.SDL_FreeSurface(surface);
        return MakeError(reason);
    }
    return std::make_pair(renderer, surface);
}

// Accelerated with vsync, then software with vsync, then plain software. SDL picks the driver that
// SDL_RENDER_DRIVER names first.
SDL_Renderer* MakeWindowRenderer(const SdlLibrary& sdl, SDL_Window* window) {
    const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                               SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_SOFTWARE};
    for (Uint32 flags : attempts) {
        if (SDL_Renderer* renderer = sdl.SDL_CreateRenderer(window, -1, flags)) {
            return renderer;
        }
    }
    return nullptr;
}

double RefreshRate(const SdlLibrary& sdl, SDL_Window* window) {
    SDL_DisplayMode mode;
    if (sdl.SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return kFallbackFramesPerSecond;
}

bool IsSoftware(const SdlLibrary& sdl, SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return sdl.SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void SetTint(const SdlLibrary& sdl, SDL_Texture* texture, Rgba8 tint) {
    sdl.SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    sdl.SDL_SetTextureAlphaMod(texture, tint.a);
}

bool Inside(const DeviceRect& inner, const DeviceRect& outer) {
    return Intersect(inner, outer) == inner;
}

} // namespace

class SdlRenderDevice::SdlTexture : public DeviceTexture {
  public:
    SdlTexture(const SdlLibrary& sdl, SDL_Texture* texture, int width)
        : sdl(sdl), texture(texture), width(width) {}
    ~SdlTexture() override { sdl.SDL_DestroyTexture(texture); }
    const SdlLibrary& sdl;
    SDL_Texture* const texture;
    const int width;
    Filter filter = Filter::Linear;
};

SdlRenderDevice::SdlRenderDevice(const SdlLibrary& sdl, SDL_Renderer* renderer, SDL_Surface* surface,
                                 SdlWindow* window)
    : sdl(sdl), renderer(renderer), surface(surface), window(window), software(IsSoftware(sdl, renderer)) {}

SdlRenderDevice::~SdlRenderDevice() {
    ReleaseRenderer();
}

// Textures go before the renderer that owns them.
void SdlRenderDevice::ReleaseRenderer() {
    DropTextures();
    if (scratch != nullptr) {
        sdl.SDL_DestroyTexture(scratch);
        scratch = nullptr;
        scratchSize = {};
    }
    sdl.SDL_DestroyRenderer(renderer);
    sdl.SDL_FreeSurface(surface);
}

Result<std::unique_ptr<SdlRenderDevice>> SdlRenderDevice::CreateHeadless(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        return MakeError("Headless screen " + std::to_string(width) + "x" + std::to_string(height) +
                         ": size outside 1.." + std::to_string(kMaxTextureSide));
    }
    AM_TRY_ASSIGN(const SdlLibrary* sdl, SdlLibrary::Shared());
    auto screen = MakeSoftwareScreen(*sdl, width, height);
    if (!screen) {
        return MakeError(screen.error());
    }
    auto [renderer, surface] = screen.value();
    return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(*sdl, renderer, surface, nullptr));
}

Result<std::unique_ptr<SdlRenderDevice>> SdlRenderDevice::CreateForWindow(SdlWindow& window) {
    const SdlLibrary& sdl = window.Sdl();
    SDL_Renderer* renderer = MakeWindowRenderer(sdl, window.Native());
    if (renderer == nullptr) {
        return MakeError(SdlError(sdl, "Window renderer"));
    }
    std::unique_ptr<SdlRenderDevice> device(new SdlRenderDevice(sdl, renderer, nullptr, &window));
    SDL_RendererInfo info;
    device->vsync = sdl.SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    const double rate = RefreshRate(sdl, window.Native()) * (device->vsync ? kVsyncGuard : 1.0);
#ifndef __EMSCRIPTEN__
    // In a page the browser calls each frame at the display's pace; a sleep there would only block it.
    device->pacer = std::make_unique<FramePacer>(FramePacer::RealTime(rate));
#endif
    const PixelSize size = device->ScreenSize();
    Log::Info("Renderer " + device->RendererName() + (device->vsync ? ", vsync" : "") + ", at most " +
              std::to_string(int(rate)) + " fps, " + std::to_string(size.width) + "x" +
              std::to_string(size.height) + " pixels");
    return device;
}

std::string SdlRenderDevice::RendererName() const {
    SDL_RendererInfo info;
    return sdl.SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown";
}

PixelSize SdlRenderDevice::OnScreenSize() const {
    PixelSize size;
    sdl.SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
    return size;
}

void SdlRenderDevice::OnResize(int width, int height) {
    if (window != nullptr) {
        window->SetSizeInPixels(width, height);
        return;
    }
    auto screen = MakeSoftwareScreen(sdl, width, height);
    if (!screen) {
        Log::Error("Resize: " + screen.error());
        return;
    }
    ReleaseRenderer();
    std::tie(renderer, surface) = screen.value();
    clipping = false;
}

void SdlRenderDevice::OnClear(Rgba8 color) {
    sdl.SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    sdl.SDL_RenderClear(renderer);
}

void SdlRenderDevice::OnPresent() {
    sdl.SDL_RenderPresent(renderer);
    if (pacer) {
        pacer->FrameDone();
    }
}

void SdlRenderDevice::OnSkipPresent() {
    if (pacer) {
        pacer->FrameDone(); // nothing new to show, but the loop must not spin
    }
}

Result<std::unique_ptr<RenderDevice::DeviceTexture>> SdlRenderDevice::OnCreateTexture(int width, int height) {
    // The software renderer's streaming textures lend their own pixels to be written in place; it draws
    // them exactly as static ones (neither is run-length coded, having alpha).
    const int access = software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* texture = sdl.SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access, width, height);
    if (texture == nullptr) {
        return MakeError(
            SdlError(sdl, "SDL_CreateTexture " + std::to_string(width) + "x" + std::to_string(height)));
    }
    sdl.SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    sdl.SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::unique_ptr<DeviceTexture>(std::make_unique<SdlTexture>(sdl, texture, width));
}

Status SdlRenderDevice::OnUpdateTexture(DeviceTexture& texture, const uint8_t* rgba) {
    auto& own = static_cast<SdlTexture&>(texture);
    if (sdl.SDL_UpdateTexture(own.texture, nullptr, rgba, own.width * 4) != 0) {
        return MakeError(SdlError(sdl, "SDL_UpdateTexture"));
    }
    return Status::Ok();
}

RenderDevice::TextureRoom SdlRenderDevice::OnLockTexture(DeviceTexture& texture) {
    if (!software) {
        return {};
    }
    auto& own = static_cast<SdlTexture&>(texture);
    void* pixels = nullptr;
    int pitch = 0;
    if (sdl.SDL_LockTexture(own.texture, nullptr, &pixels, &pitch) != 0) {
        return {}; // staged and updated instead
    }
    return {static_cast<uint8_t*>(pixels), size_t(pitch)};
}

void SdlRenderDevice::OnUnlockTexture(DeviceTexture& texture) {
    sdl.SDL_UnlockTexture(static_cast<SdlTexture&>(texture).texture);
}

void SdlRenderDevice::OnSetClip(const DeviceRect* newClip) {
    clipping = newClip != nullptr;
    if (!clipping) {
        sdl.SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    clip = *newClip;
    const SDL_Rect rect = ToSdl(clip);
    sdl.SDL_RenderSetClipRect(renderer, &rect);
}

void SdlRenderDevice::OnFill(const DeviceRect& target, Rgba8 color) {
    const SDL_Rect rect = ToSdl(target);
    sdl.SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    sdl.SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    sdl.SDL_RenderFillRect(renderer, &rect);
}

void SdlRenderDevice::OnDrawTexture(DeviceTexture& texture, const DeviceRect& source,
                                    const DeviceRect& target, Rgba8 tint, Filter filter) {
    auto& own = static_cast<SdlTexture&>(texture);
    SetFilter(own, filter);
    const bool scaled = source.width != target.width || source.height != target.height;
    if (software && scaled && (filter == Filter::Linear || !Inside(target, VisibleArea())) &&
        DrawThroughScratch(own, source, target, tint)) {
        return;
    }
    SetTint(sdl, own.texture, tint);
    const SDL_Rect from = ToSdl(source), to = ToSdl(target);
    sdl.SDL_RenderCopy(renderer, own.texture, &from, &to);
}

// SDL reads a texture's filter when it runs its queued draws, not when they were queued, so draws
// queued with the old filter must run first.
void SdlRenderDevice::SetFilter(SdlTexture& texture, Filter filter) {
    if (texture.filter != filter) {
        sdl.SDL_RenderFlush(renderer);
        sdl.SDL_SetTextureScaleMode(texture.texture,
                                    filter == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        texture.filter = filter;
    }
}

DeviceRect SdlRenderDevice::VisibleArea() const {
    const PixelSize size = OnScreenSize();
    const DeviceRect screen{0, 0, size.width, size.height};
    return clipping ? Intersect(clip, screen) : screen;
}

bool SdlRenderDevice::DrawThroughScratch(SdlTexture& texture, const DeviceRect& source,
                                         const DeviceRect& target, Rgba8 tint) {
    SDL_Texture* stretched = Scratch(target.width, target.height);
    if (stretched == nullptr) {
        return false;
    }
    const DeviceRect visible = Intersect(target, VisibleArea());
    sdl.SDL_SetRenderTarget(renderer, stretched); // drops the clip until the screen is the target again
    sdl.SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_NONE);
    SetTint(sdl, texture.texture, {});
    const SDL_Rect from = ToSdl(source), whole{0, 0, target.width, target.height};
    sdl.SDL_RenderCopy(renderer, texture.texture, &from, &whole);
    sdl.SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_BLEND);
    sdl.SDL_SetRenderTarget(renderer, nullptr);

    SetTint(sdl, stretched, tint);
    const SDL_Rect part{visible.x - target.x, visible.y - target.y, visible.width, visible.height};
    const SDL_Rect to = ToSdl(visible);
    sdl.SDL_RenderCopy(renderer, stretched, &part, &to);
    return true;
}

// One scratch target, grown to the largest draw that needed it.
SDL_Texture* SdlRenderDevice::Scratch(int width, int height) {
    if (width > kMaxScratchSide || height > kMaxScratchSide) {
        return nullptr;
    }
    if (scratch != nullptr && width <= scratchSize.width && height <= scratchSize.height) {
        return scratch;
    }
    const PixelSize size{std::max(width, scratchSize.width), std::max(height, scratchSize.height)};
    SDL_Texture* grown = sdl.SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                               size.width, size.height);
    if (grown == nullptr) {
        Log::Warning(SdlError(sdl, "Scratch target " + std::to_string(size.width) + "x" +
                                       std::to_string(size.height)));
        return nullptr;
    }
    sdl.SDL_SetTextureBlendMode(grown, SDL_BLENDMODE_BLEND);
    if (scratch != nullptr) {
        sdl.SDL_DestroyTexture(scratch);
    }
    scratch = grown;
    scratchSize = size;
    return scratch;
}

Status SdlRenderDevice::OnReadPixels(const DeviceRect& rect, uint8_t* rgba) {
    const SDL_Rect area = ToSdl(rect);
    if (sdl.SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, rgba, rect.width * 4) != 0) {
        return MakeError(SdlError(sdl, "SDL_RenderReadPixels"));
    }
    return Status::Ok();
}
