#pragma once
// SharedLibrary: a system library opened at run time by its versioned file name ("libcurl.so.4"),
// for the large ones that only some runs use, so that a process pays the dynamic loader's work for
// such a library, and for everything it pulls in, only when it first needs it. The file is looked for
// where the dynamic loader looks (LD_LIBRARY_PATH, the loader's cache, /lib and /usr/lib).
//
// A library once opened stays loaded until the process ends: its own state (SDL's subsystems,
// libcurl's set-up) outlives any one user, and opening it again costs the loader a lookup only.

#include "platform/base/Result.h"

#include <string>

class SharedLibrary {
  public:
    // Fails with "Cannot load <file>: <the loader's reason>".
    static Result<SharedLibrary> Open(const std::string& fileName);

    // The address of a function or variable, or "<file> has no function <name>".
    Result<void*> Symbol(const char* name) const;
    // Points `function` at the library's function of that name.
    template <typename Function> Status Resolve(Function& function, const char* name) const {
        AM_TRY_ASSIGN(void* address, Symbol(name));
        function = reinterpret_cast<Function>(address);
        return Status::Ok();
    }

    const std::string& FileName() const { return fileName; }

  private:
    SharedLibrary(void* handle, std::string fileName) : handle(handle), fileName(std::move(fileName)) {}

    void* handle;
    std::string fileName;
};
