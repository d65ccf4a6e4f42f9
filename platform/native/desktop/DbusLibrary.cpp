#include "platform/native/desktop/DbusLibrary.h"

#if !AM_LINKED_LIBRARIES
#include "platform/SharedLibrary.h"
#endif

Result<DbusLibrary> DbusLibrary::Load() {
    DbusLibrary dbus;
#if AM_LINKED_LIBRARIES
#define AM_DBUS_LINK(name) dbus.name = &::name;
    AM_DBUS_FUNCTIONS(AM_DBUS_LINK)
#undef AM_DBUS_LINK
#else
    AM_TRY_ASSIGN(SharedLibrary library, SharedLibrary::Open(kFileName));
#define AM_DBUS_RESOLVE(name) AM_TRY(library.Resolve(dbus.name, #name));
    AM_DBUS_FUNCTIONS(AM_DBUS_RESOLVE)
#undef AM_DBUS_RESOLVE
#endif
    return dbus;
}

Result<const DbusLibrary*> DbusLibrary::Shared() {
    static const Result<DbusLibrary> loaded = Load();
    if (!loaded) {
        return MakeError(loaded.error());
    }
    return &loaded.value();
}
