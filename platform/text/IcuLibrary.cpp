#include "platform/text/IcuLibrary.h"

#if !AM_LINKED_LIBRARIES
#include "platform/system/SharedLibrary.h"
#endif

#define AM_ICU_TEXT(name) #name
// The versioned name the plain one stands for ("ubrk_open" → "ubrk_open_72").
#define AM_ICU_SYMBOL(name) AM_ICU_TEXT(name)
#define AM_ICU_NUMBER(number) AM_ICU_TEXT(number)

const char* IcuLibrary::CommonFileName() {
    return "libicuuc.so." AM_ICU_NUMBER(U_ICU_VERSION_MAJOR_NUM);
}

const char* IcuLibrary::FormatsFileName() {
    return "libicui18n.so." AM_ICU_NUMBER(U_ICU_VERSION_MAJOR_NUM);
}

#if AM_LINKED_LIBRARIES
Result<IcuLibrary> IcuLibrary::Load() {
    IcuLibrary icu;
#define AM_ICU_LINK(name) icu.name = &::name;
    AM_ICU_COMMON_FUNCTIONS(AM_ICU_LINK)
    AM_ICU_FORMAT_FUNCTIONS(AM_ICU_LINK)
#undef AM_ICU_LINK
    return icu;
}
#else
Result<IcuLibrary> IcuLibrary::Load() {
    AM_TRY_ASSIGN(SharedLibrary common, SharedLibrary::Open(CommonFileName()));
    AM_TRY_ASSIGN(SharedLibrary formats, SharedLibrary::Open(FormatsFileName()));
    IcuLibrary icu;
#define AM_ICU_RESOLVE_COMMON(name) AM_TRY(common.Resolve(icu.name, AM_ICU_SYMBOL(name)));
#define AM_ICU_RESOLVE_FORMAT(name) AM_TRY(formats.Resolve(icu.name, AM_ICU_SYMBOL(name)));
    AM_ICU_COMMON_FUNCTIONS(AM_ICU_RESOLVE_COMMON)
    AM_ICU_FORMAT_FUNCTIONS(AM_ICU_RESOLVE_FORMAT)
#undef AM_ICU_RESOLVE_COMMON
#undef AM_ICU_RESOLVE_FORMAT
    return icu;
}
#endif

Result<const IcuLibrary*> IcuLibrary::Shared() {
    static const Result<IcuLibrary> loaded = Load();
    if (!loaded) {
        return MakeError(loaded.error());
    }
    return &loaded.value();
}
