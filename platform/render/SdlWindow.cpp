#include "platform/render/SdlWindow.h"

#include "platform/sdl/SdlLibrary.h"

#include <algorithm>
#include <vector>

Result<std::unique_ptr<SdlWindow>> SdlWindow::Create(const WindowOptions& options) {
    auto library = SdlLibrary::Shared();
    if (!library) {
        return MakeError("Window: " + library.error());
    }
    const SdlLibrary& sdl = *library.value();
    if (sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return MakeError(std::string("Window: SDL video does not start: ") + sdl.SDL_GetError());
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    SDL_Window* window =
        sdl.SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(options.width, 1), std::max(options.height, 1), flags);
    if (window == nullptr) {
        std::string reason = sdl.SDL_GetError();
        sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return MakeError("Window: " + reason);
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(sdl, window));
}

SdlWindow::~SdlWindow() {
    sdl.SDL_DestroyWindow(window);
    sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SetTitle(const std::string& title) {
    sdl.SDL_SetWindowTitle(window, title.c_str());
}

Status SdlWindow::SetIcon(const PixelSource& pixels) {
    if (Status status = CheckPixelSource(pixels); !status) {
        return MakeError("Window icon: " + status.error());
    }
    OverwriteBytes rgba;
    CopyToRgbaTopRowFirst(pixels, rgba);
    SDL_Surface* icon = sdl.SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), pixels.width, pixels.height, 32,
                                                               pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        return MakeError(std::string("Window icon: ") + sdl.SDL_GetError());
    }
    sdl.SDL_SetWindowIcon(window, icon); // SDL keeps its own copy
    sdl.SDL_FreeSurface(icon);
    return Status::Ok();
}

PixelSize SdlWindow::SizeInPixels() const {
    PixelSize size;
    sdl.SDL_GetWindowSizeInPixels(window, &size.width, &size.height);
    return size;
}

void SdlWindow::SetSizeInPixels(int width, int height) {
    const ScreenMapping mapping = Mapping();
    sdl.SDL_SetWindowSize(window, std::max(1, int(float(width) / mapping.pixelsPerPointX + 0.5f)),
                          std::max(1, int(float(height) / mapping.pixelsPerPointY + 0.5f)));
}

ScreenMapping SdlWindow::Mapping() const {
    int points[2] = {1, 1};
    sdl.SDL_GetWindowSize(window, &points[0], &points[1]);
    const PixelSize pixels = SizeInPixels();
    return {float(pixels.width) / float(std::max(points[0], 1)),
            float(pixels.height) / float(std::max(points[1], 1)), pixels.width, pixels.height};
}
