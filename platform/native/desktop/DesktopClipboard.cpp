#include "platform/native/desktop/DesktopClipboard.h"

#include "platform/sdl/SdlLibrary.h"

void DesktopClipboard::SetText(const std::string& text, Done done) {
    done(Put(text));
}

Status DesktopClipboard::Put(const std::string& text) {
    lastText = text;
    // SDL's video runs only with a window, and SDL is opened by then: nothing here opens it.
    const SdlLibrary* sdl = SdlLibrary::IfOpened();
    if (!sdl || sdl->SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return Status::Ok();
    }
    if (sdl->SDL_SetClipboardText(text.c_str()) != 0) {
        return MakeError(std::string("the clipboard refused the text: ") + sdl->SDL_GetError());
    }
    return Status::Ok();
}
