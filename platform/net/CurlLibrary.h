#pragma once
// CurlLibrary: libcurl, opened at run time (SharedLibrary) when the first download starts rather than
// by the program's loader at start, so that a run that downloads nothing never loads libcurl and the
// TLS, Kerberos, LDAP and SSH libraries behind it. It holds typed pointers to the functions the web
// client calls, under their own names (library.curl_easy_init()), and one reference on libcurl's
// global set-up for as long as it lives. A build with AM_LINKED_LIBRARIES links libcurl instead and
// fills the table from the linked functions.

#include "platform/base/Result.h"

#include <curl/curl.h>

#include <memory>
#include <string>

// One line per function the client calls; each must be in the library, or the load fails.
#define AM_CURL_FUNCTIONS(X)                                                                                 \
    X(curl_global_init)                                                                                      \
    X(curl_global_cleanup)                                                                                   \
    X(curl_easy_init)                                                                                        \
    X(curl_easy_setopt)                                                                                      \
    X(curl_easy_getinfo)                                                                                     \
    X(curl_easy_pause)                                                                                       \
    X(curl_easy_strerror)                                                                                    \
    X(curl_easy_cleanup)                                                                                     \
    X(curl_multi_init)                                                                                       \
    X(curl_multi_add_handle)                                                                                 \
    X(curl_multi_remove_handle)                                                                              \
    X(curl_multi_perform)                                                                                    \
    X(curl_multi_info_read)                                                                                  \
    X(curl_multi_poll)                                                                                       \
    X(curl_multi_cleanup)

class CurlLibrary {
  public:
    static constexpr const char* kFileName = "libcurl.so.4";

    // Opens the library, finds every function and sets libcurl up; the error says which step failed.
    // With the libraries linked, opens nothing (the name is not used) and only sets libcurl up.
    static Result<std::unique_ptr<CurlLibrary>> Load(const std::string& fileName = kFileName);
    ~CurlLibrary();
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

#define AM_CURL_POINTER(name) decltype(&::name) name = nullptr;
    AM_CURL_FUNCTIONS(AM_CURL_POINTER)
#undef AM_CURL_POINTER

  private:
    CurlLibrary() = default;
    bool initialised = false;
};
