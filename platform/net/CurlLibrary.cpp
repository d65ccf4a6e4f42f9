/*
 * Fills a table of libcurl function pointers, by linking or by name lookup, and then takes one
 * reference on libcurl's global state, which the destructor gives back. One process-wide mutex
 * guards both ends.
 */
#include "platform/net/CurlLibrary.h"

#if !AM_LINKED_LIBRARIES
#include "platform/system/SharedLibrary.h"
#endif

#include <mutex>

namespace {

// libcurl's global set-up and clean-up are counted by libcurl but not safe to run on two threads at once.
std::mutex& GlobalSetUp() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

Result<std::unique_ptr<CurlLibrary>> CurlLibrary::Load(const std::string& fileName) {
    std::unique_ptr<CurlLibrary> curl(new CurlLibrary);
#if AM_LINKED_LIBRARIES
#define AM_CURL_LINK(name) curl->name = &::name;
    AM_CURL_FUNCTIONS(AM_CURL_LINK)
#undef AM_CURL_LINK
#else
    AM_TRY_ASSIGN(SharedLibrary library, SharedLibrary::Open(fileName));
#define AM_CURL_RESOLVE(name) AM_TRY(library.Resolve(curl->name, #name));
    AM_CURL_FUNCTIONS(AM_CURL_RESOLVE)
#undef AM_CURL_RESOLVE
#endif
    std::lock_guard lock(GlobalSetUp());
    if (const CURLcode code = curl->curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        return MakeError(fileName + " does not initialise: " + curl->curl_easy_strerror(code));
    }
    // Set only once curl_global_init has succeeded: an object dropped after a failed lookup or
    // set-up must not call curl_global_cleanup, whose pointer may still be null.
    curl->initialised = true;
    return curl;
}

CurlLibrary::~CurlLibrary() {
    if (initialised) {
        std::lock_guard lock(GlobalSetUp());
        this->curl_global_cleanup();
    }
}
