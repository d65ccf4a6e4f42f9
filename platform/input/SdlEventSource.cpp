#include "platform/input/SdlEventSource.h"

#include <SDL.h>

#include "platform/Log.h"

SdlEventSource::SdlEventSource(std::function<ScreenMapping()> mapping) : mapping(std::move(mapping)) {
    started = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!started) {
        Log::Error(std::string("Input: SDL events do not start: ") + SDL_GetError());
    }
}

SdlEventSource::~SdlEventSource() {
    if (started) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

int SdlEventSource::Poll(Input& input) {
    if (!started) {
        return 0;
    }
    const ScreenMapping now = mapping();
    int injected = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (auto translated = translator.Translate(event, now)) {
            input.Inject(std::move(*translated));
            ++injected;
        }
        if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) {
            SDL_free(event.drop.file); // the receiver owns the dropped path
        }
    }
    return injected;
}
