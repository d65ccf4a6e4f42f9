/*
 * Fills the table of libdbus function pointers, from linked symbols or by name from the library
 * opened at run time, and shares one table across the process.
 */
#include "platform/native/desktop/DbusLibrary.h"

#if !AM_LINKED_LIBRARIES
#include "platform/system/SharedLibrary.h"
#endif

#if AM_LINKED_LIBRARIES
Result<DbusLibrary> DbusLibrary::Load() {
    DbusLibrary dbus;
#define AM_DBUS_LINK(name) dbus.name = &::name;
    AM_DBUS_FUNCTIONS(AM_DBUS_LINK)
#undef AM_DBUS_LINK
    return dbus;
}
#else
Result<DbusLibrary> DbusLibrary::Load() {
    AM_TRY_ASSIGN(SharedLibrary library, SharedLibrary::Open(kFileName));
    DbusLibrary dbus;
#define AM_DBUS_RESOLVE(name) AM_TRY(library.Resolve(dbus.name, #name));
    AM_DBUS_FUNCTIONS(AM_DBUS_RESOLVE)
#undef AM_DBUS_RESOLVE
    return dbus;
}
#endif

Result<const DbusLibrary*> DbusLibrary::Shared() {
    // Initialised once, so a failed load is remembered and not tried again.
    static const Result<DbusLibrary> loaded = Load();
    if (!loaded) {
        return MakeError(loaded.error());
    }
    return &loaded.value();
}
