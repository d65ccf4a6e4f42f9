#pragma once
// SdlLibrary: SDL, opened at run time (SharedLibrary) by the first part of the app that draws with it
// or opens a window, rather than by the program's loader at start: a run that needs no SDL (the
// command line's help, an export) never loads it and the X11, Wayland and sound libraries behind it.
// It holds typed pointers to the functions the app calls, under their own names (sdl.SDL_RenderCopy()).
// SDL's macros, constants and event structures come from its headers and need no library. A build
// with AM_LINKED_LIBRARIES links SDL instead and fills the table from the linked functions.

#include "platform/base/Result.h"

#include <SDL.h>

#include <memory>
#include <string>

// One line per function the app calls; each must be in the library, or the load fails.
#define AM_SDL_FUNCTIONS(X)                                                                                  \
    X(SDL_GetError)                                                                                          \
    X(SDL_free)                                                                                              \
    X(SDL_SetMemoryFunctions)                                                                                \
    X(SDL_SetHint)                                                                                           \
    X(SDL_WasInit)                                                                                           \
    X(SDL_InitSubSystem)                                                                                     \
    X(SDL_QuitSubSystem)                                                                                     \
    X(SDL_Quit)                                                                                              \
    X(SDL_PollEvent)                                                                                         \
    X(SDL_WaitEventTimeout)                                                                                  \
    X(SDL_SetClipboardText)                                                                                  \
    X(SDL_CreateWindow)                                                                                      \
    X(SDL_DestroyWindow)                                                                                     \
    X(SDL_SetWindowTitle)                                                                                    \
    X(SDL_SetWindowIcon)                                                                                     \
    X(SDL_GetWindowSize)                                                                                     \
    X(SDL_SetWindowSize)                                                                                     \
    X(SDL_GetWindowSizeInPixels)                                                                             \
    X(SDL_GetWindowDisplayIndex)                                                                             \
    X(SDL_GetWindowDisplayMode)                                                                              \
    X(SDL_GetDisplayDPI)                                                                                     \
    X(SDL_CreateRGBSurfaceWithFormat)                                                                        \
    X(SDL_CreateRGBSurfaceWithFormatFrom)                                                                    \
    X(SDL_FreeSurface)                                                                                       \
    X(SDL_CreateRenderer)                                                                                    \
    X(SDL_CreateSoftwareRenderer)                                                                            \
    X(SDL_DestroyRenderer)                                                                                   \
    X(SDL_GetRendererInfo)                                                                                   \
    X(SDL_GetRendererOutputSize)                                                                             \
    X(SDL_SetRenderTarget)                                                                                   \
    X(SDL_SetRenderDrawColor)                                                                                \
    X(SDL_SetRenderDrawBlendMode)                                                                            \
    X(SDL_RenderSetClipRect)                                                                                 \
    X(SDL_RenderClear)                                                                                       \
    X(SDL_RenderFillRect)                                                                                    \
    X(SDL_RenderCopy)                                                                                        \
    X(SDL_RenderFlush)                                                                                       \
    X(SDL_RenderPresent)                                                                                     \
    X(SDL_RenderReadPixels)                                                                                  \
    X(SDL_CreateTexture)                                                                                     \
    X(SDL_DestroyTexture)                                                                                    \
    X(SDL_UpdateTexture)                                                                                     \
    X(SDL_LockTexture)                                                                                       \
    X(SDL_UnlockTexture)                                                                                     \
    X(SDL_SetTextureBlendMode)                                                                               \
    X(SDL_SetTextureScaleMode)                                                                               \
    X(SDL_SetTextureColorMod)                                                                                \
    X(SDL_SetTextureAlphaMod)                                                                                \
    X(SDL_ShowSimpleMessageBox)

class SdlLibrary {
  public:
    static constexpr const char* kFileName = "libSDL2-2.0.so.0";

    // The process's SDL, opened at the first call; later calls give the same table, or the same error.
    static Result<const SdlLibrary*> Shared();
    // The process's SDL if something has opened it, else null (and then no part of SDL is running).
    static const SdlLibrary* IfOpened();
    // Opens a library and finds every function; the error says what is missing. With the libraries
    // linked, opens nothing and gives the linked functions, whatever the name.
    static Result<std::unique_ptr<SdlLibrary>> Load(const std::string& fileName);

#define AM_SDL_POINTER(name) decltype(&::name) name = nullptr;
    AM_SDL_FUNCTIONS(AM_SDL_POINTER)
#undef AM_SDL_POINTER

  private:
    SdlLibrary() = default;
};
