#include "platform/system/SharedLibrary.h"

#include <dlfcn.h>

namespace {

// The loader's last error, without the file name it often starts with (the caller's text has it).
std::string LoaderError(const std::string& fileName) {
    const char* reason = dlerror();
    std::string text = reason ? reason : "unknown reason";
    const std::string prefix = fileName + ": ";
    if (text.starts_with(prefix)) {
        text.erase(0, prefix.size());
    }
    return text;
}

} // namespace

Result<SharedLibrary> SharedLibrary::Open(const std::string& fileName) {
#ifdef __EMSCRIPTEN__
    // A WebAssembly module cannot open libraries: dlopen would end the program.
    return MakeError("Cannot load " + fileName + ": a page opens no libraries at run time");
#endif
    // Resolved at once, so that a missing function shows here rather than as a crash on first call;
    // local, so that the library's names do not stand in for anyone else's.
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        return MakeError("Cannot load " + fileName + ": " + LoaderError(fileName));
    }
    return SharedLibrary(handle, fileName);
}

Result<void*> SharedLibrary::Symbol(const char* name) const {
    dlerror(); // a symbol's address may be null: only the error state tells a miss
    void* address = dlsym(handle, name);
    if (!address && dlerror()) {
        return MakeError(fileName + " has no function " + name);
    }
    return address;
}
