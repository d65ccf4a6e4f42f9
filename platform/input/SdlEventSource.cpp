#include "platform/input/SdlEventSource.h"

#include "platform/base/Log.h"
#include "platform/sdl/SdlLibrary.h"

SdlEventSource::SdlEventSource(std::function<ScreenMapping()> mapping) : mapping(std::move(mapping)) {
    auto library = SdlLibrary::Shared();
    if (!library) {
        Log::Error("Input: SDL events do not start: " + library.error());
        return;
    }
    sdl = library.value();
    started = sdl->SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!started) {
        Log::Error(std::string("Input: SDL events do not start: ") + sdl->SDL_GetError());
    }
}

SdlEventSource::~SdlEventSource() {
    if (started) {
        sdl->SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

int SdlEventSource::Poll(Input& input) {
    if (!started) {
        return 0;
    }
    const ScreenMapping now = mapping();
    int injected = 0;
    SDL_Event event;
    while (sdl->SDL_PollEvent(&event) != 0) {
        if (auto translated = translator.Translate(event, now)) {
            input.Inject(std::move(*translated));
            ++injected;
        }
        if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) {
            sdl->SDL_free(event.drop.file); // the receiver owns the dropped path
        }
    }
    return injected;
}
