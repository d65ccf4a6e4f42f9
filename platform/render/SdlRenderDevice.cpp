#include "platform/render/SdlRenderDevice.h"

#include <SDL.h>

#include "platform/Log.h"
#include "platform/render/SdlWindow.h"

namespace {

constexpr double kFallbackFramesPerSecond = 60;

std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

SDL_Rect ToSdl(const DeviceRect& r) {
    return {r.x, r.y, r.width, r.height};
}

// A software renderer drawing into a new RGBA surface; both or neither are made.
Result<std::pair<SDL_Renderer*, SDL_Surface*>> MakeSoftwareScreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return MakeError(SdlError("Headless screen " + std::to_string(width) + "x" + std::to_string(height)));
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        std::string reason = SdlError("Headless renderer");
        SDL_FreeSurface(surface);
        return MakeError(reason);
    }
    return std::make_pair(renderer, surface);
}

// Accelerated with vsync, then software with vsync, then plain software. SDL picks the driver that
// SDL_RENDER_DRIVER names first.
SDL_Renderer* MakeWindowRenderer(SDL_Window* window) {
    const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                               SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_SOFTWARE};
    for (Uint32 flags : attempts) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) {
            return renderer;
        }
    }
    return nullptr;
}

} // namespace

class SdlRenderDevice::SdlTexture : public DeviceTexture {
  public:
    SdlTexture(SDL_Texture* texture, int width) : texture(texture), width(width) {}
    ~SdlTexture() override { SDL_DestroyTexture(texture); }
    SDL_Texture* const texture;
    const int width;
};

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, SdlWindow* window)
    : renderer(renderer), surface(surface), window(window) {}

SdlRenderDevice::~SdlRenderDevice() {
    DropTextures();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

Result<std::unique_ptr<SdlRenderDevice>> SdlRenderDevice::CreateHeadless(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        return MakeError("Headless screen " + std::to_string(width) + "x" + std::to_string(height) +
                         ": size outside 1.." + std::to_string(kMaxTextureSide));
    }
    auto screen = MakeSoftwareScreen(width, height);
    if (!screen) {
        return MakeError(screen.error());
    }
    auto [renderer, surface] = screen.value();
    return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, surface, nullptr));
}

Result<std::unique_ptr<SdlRenderDevice>> SdlRenderDevice::CreateForWindow(SdlWindow& window) {
    SDL_Renderer* renderer = MakeWindowRenderer(window.Native());
    if (renderer == nullptr) {
        return MakeError(SdlError("Window renderer"));
    }
    std::unique_ptr<SdlRenderDevice> device(new SdlRenderDevice(renderer, nullptr, &window));
    SDL_RendererInfo info;
    device->vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    if (!device->vsync) {
        device->pacer = std::make_unique<FramePacer>(FramePacer::RealTime(kFallbackFramesPerSecond));
    }
    const PixelSize size = device->ScreenSize();
    Log::Info("Renderer " + device->RendererName() + ", " + (device->vsync ? "vsync" : "paced to 60 fps") +
              ", " + std::to_string(size.width) + "x" + std::to_string(size.height) + " pixels");
    return device;
}

std::string SdlRenderDevice::RendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown";
}

PixelSize SdlRenderDevice::OnScreenSize() const {
    PixelSize size;
    SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
    return size;
}

void SdlRenderDevice::OnResize(int width, int height) {
    if (window != nullptr) {
        window->SetSizeInPixels(width, height);
        return;
    }
    auto screen = MakeSoftwareScreen(width, height);
    if (!screen) {
        Log::Error("Resize: " + screen.error());
        return;
    }
    DropTextures(); // they belong to the old renderer
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    std::tie(renderer, surface) = screen.value();
}

void SdlRenderDevice::OnClear(Rgba8 color) {
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer);
}

void SdlRenderDevice::OnPresent() {
    SDL_RenderPresent(renderer);
    if (pacer) {
        pacer->FrameDone();
    }
}

Result<std::unique_ptr<RenderDevice::DeviceTexture>> SdlRenderDevice::OnCreateTexture(int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        return MakeError(
            SdlError("SDL_CreateTexture " + std::to_string(width) + "x" + std::to_string(height)));
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<DeviceTexture>(std::make_unique<SdlTexture>(texture, width));
}

Status SdlRenderDevice::OnUpdateTexture(DeviceTexture& texture, const uint8_t* rgba) {
    auto& sdl = static_cast<SdlTexture&>(texture);
    if (SDL_UpdateTexture(sdl.texture, nullptr, rgba, sdl.width * 4) != 0) {
        return MakeError(SdlError("SDL_UpdateTexture"));
    }
    return Status::Ok();
}

void SdlRenderDevice::OnSetClip(const DeviceRect* clip) {
    if (clip == nullptr) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const SDL_Rect rect = ToSdl(*clip);
    SDL_RenderSetClipRect(renderer, &rect);
}

void SdlRenderDevice::OnFill(const DeviceRect& target, Rgba8 color) {
    const SDL_Rect rect = ToSdl(target);
    SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer, &rect);
}

void SdlRenderDevice::OnDrawTexture(DeviceTexture& texture, const DeviceRect& source,
                                    const DeviceRect& target, Rgba8 tint, Filter filter) {
    SDL_Texture* sdl = static_cast<SdlTexture&>(texture).texture;
    SDL_SetTextureColorMod(sdl, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(sdl, tint.a);
    SDL_SetTextureScaleMode(sdl, filter == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const SDL_Rect from = ToSdl(source), to = ToSdl(target);
    SDL_RenderCopy(renderer, sdl, &from, &to);
}

Status SdlRenderDevice::OnReadPixels(const DeviceRect& rect, uint8_t* rgba) {
    const SDL_Rect area = ToSdl(rect);
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, rgba, rect.width * 4) != 0) {
        return MakeError(SdlError("SDL_RenderReadPixels"));
    }
    return Status::Ok();
}
