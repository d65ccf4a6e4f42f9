#pragma once
// IcuLibrary: ICU's common and formatting libraries, opened at run time (SharedLibrary) when a text
// is first broken into lines or a date first formatted, rather than by the program's loader at start.
// It holds typed pointers to the C functions the app calls, under their own names
// (icu.ubrk_open()). ICU versions its names ("ubrk_open_72"); its headers map the plain names to
// those of the version built against, and so does this table. A build with AM_LINKED_LIBRARIES links
// ICU instead and fills the table from the linked functions.

#include "platform/base/Result.h"

#include <unicode/ubrk.h>
#include <unicode/udat.h>
#include <unicode/ustring.h>
#include <unicode/uversion.h>

// One line per function, by library; each must be in it, or the load fails.
#define AM_ICU_COMMON_FUNCTIONS(X)                                                                           \
    X(ubrk_open)                                                                                             \
    X(ubrk_next)                                                                                             \
    X(ubrk_close)                                                                                            \
    X(u_strFromUTF8)                                                                                         \
    X(u_strToUTF8)
#define AM_ICU_FORMAT_FUNCTIONS(X)                                                                           \
    X(udat_open)                                                                                             \
    X(udat_format)                                                                                           \
    X(udat_close)

class IcuLibrary {
  public:
    // "libicuuc.so.72" and "libicui18n.so.72": the version the app was built against.
    static const char* CommonFileName();
    static const char* FormatsFileName();

    // The process's ICU, opened at the first call; later calls give the same table, or the same error.
    static Result<const IcuLibrary*> Shared();

#define AM_ICU_POINTER(name) decltype(&::name) name = nullptr;
    AM_ICU_COMMON_FUNCTIONS(AM_ICU_POINTER)
    AM_ICU_FORMAT_FUNCTIONS(AM_ICU_POINTER)
#undef AM_ICU_POINTER

  private:
    IcuLibrary() = default;
    static Result<IcuLibrary> Load();
};
