#include "platform/sdl/SdlLibrary.h"

#if !AM_LINKED_LIBRARIES
#include "platform/system/SharedLibrary.h"
#endif

#include "platform/base/HugePages.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<const SdlLibrary*> opened{nullptr};

// SDL's largest buffers are pictures (its textures, the headless screen, a scaled draw's stretch),
// each cleared when made: on huge pages that first touch is one fault per 2 MiB. Memory SDL took before
// these are set is freed by the same std::free.
void* SDLCALL SdlMalloc(size_t bytes) {
    return HugePages::Allocate(bytes);
}
void* SDLCALL SdlCalloc(size_t count, size_t size) {
    return HugePages::AllocateZeroed(count, size);
}
void* SDLCALL SdlRealloc(void* start, size_t bytes) {
    return HugePages::Reallocate(start, bytes);
}
void SDLCALL SdlFree(void* start) {
    std::free(start);
}

} // namespace

#if AM_LINKED_LIBRARIES
Result<std::unique_ptr<SdlLibrary>> SdlLibrary::Load(const std::string&) {
    std::unique_ptr<SdlLibrary> sdl(new SdlLibrary);
#define AM_SDL_LINK(name) sdl->name = &::name;
    AM_SDL_FUNCTIONS(AM_SDL_LINK)
#undef AM_SDL_LINK
    return sdl;
}
#else
Result<std::unique_ptr<SdlLibrary>> SdlLibrary::Load(const std::string& fileName) {
    AM_TRY_ASSIGN(SharedLibrary library, SharedLibrary::Open(fileName));
    std::unique_ptr<SdlLibrary> sdl(new SdlLibrary);
#define AM_SDL_RESOLVE(name) AM_TRY(library.Resolve(sdl->name, #name));
    AM_SDL_FUNCTIONS(AM_SDL_RESOLVE)
#undef AM_SDL_RESOLVE
    return sdl;
}
#endif

Result<const SdlLibrary*> SdlLibrary::Shared() {
    // SDL's state is the process's, so there is one table for everyone.
    static const Result<std::unique_ptr<SdlLibrary>> loaded = [] {
        auto result = Load(kFileName);
        if (result) {
            HugePages::KeepLargeBuffersMapped();
            result.value()->SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree);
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
