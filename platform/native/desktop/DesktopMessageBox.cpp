#include "platform/native/desktop/DesktopMessageBox.h"

#include "platform/sdl/SdlLibrary.h"

Status DesktopMessageBox::ShowError(const std::string& title, const std::string& message) {
    AM_TRY_ASSIGN(const SdlLibrary* sdl, SdlLibrary::Shared());
    if (sdl->SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0) {
        return MakeError(sdl->SDL_GetError());
    }
    return Status::Ok();
}
