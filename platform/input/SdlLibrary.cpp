#include "platform/input/SdlLibrary.h"

#include "platform/SharedLibrary.h"

#include <atomic>

namespace {

std::atomic<const SdlLibrary*> opened{nullptr};

} // namespace

Result<std::unique_ptr<SdlLibrary>> SdlLibrary::Load(const std::string& fileName) {
    AM_TRY_ASSIGN(SharedLibrary library, SharedLibrary::Open(fileName));
    std::unique_ptr<SdlLibrary> sdl(new SdlLibrary);
#define AM_SDL_RESOLVE(name) AM_TRY(library.Resolve(sdl->name, #name));
    AM_SDL_FUNCTIONS(AM_SDL_RESOLVE)
#undef AM_SDL_RESOLVE
    return sdl;
}

Result<const SdlLibrary*> SdlLibrary::Shared() {
    // SDL's state is the process's, so there is one table for everyone.
    static const Result<std::unique_ptr<SdlLibrary>> loaded = [] {
        auto result = Load(kFileName);
        if (result) {
            opened = result.value().get();
        }
        return result;
    }();
    if (!loaded) {
        return MakeError(loaded.error());
    }
    return static_cast<const SdlLibrary*>(loaded.value().get());
}

const SdlLibrary* SdlLibrary::IfOpened() {
    return opened;
}
