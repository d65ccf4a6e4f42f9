#pragma once
// DbusLibrary: libdbus, opened at run time (SharedLibrary) when the desktop portal is first asked for
// a file, rather than by the program's loader at start: most runs never talk to the session bus. It
// holds typed pointers to the functions the portal's client calls, under their own names
// (dbus.dbus_connection_send()).

#include "platform/base/Result.h"

#include <dbus/dbus.h>

#include <string>

// One line per function; each must be in the library, or the load fails.
#define AM_DBUS_FUNCTIONS(X)                                                                                 \
    X(dbus_error_init)                                                                                       \
    X(dbus_error_free)                                                                                       \
    X(dbus_error_is_set)                                                                                     \
    X(dbus_connection_open_private)                                                                          \
    X(dbus_bus_register)                                                                                     \
    X(dbus_bus_get_unique_name)                                                                              \
    X(dbus_bus_add_match)                                                                                    \
    X(dbus_connection_set_exit_on_disconnect)                                                                \
    X(dbus_connection_close)                                                                                 \
    X(dbus_connection_unref)                                                                                 \
    X(dbus_connection_send)                                                                                  \
    X(dbus_connection_flush)                                                                                 \
    X(dbus_connection_read_write)                                                                            \
    X(dbus_connection_pop_message)                                                                           \
    X(dbus_connection_get_is_connected)                                                                      \
    X(dbus_message_new_method_call)                                                                          \
    X(dbus_message_unref)                                                                                    \
    X(dbus_message_get_type)                                                                                 \
    X(dbus_message_get_reply_serial)                                                                         \
    X(dbus_message_is_signal)                                                                                \
    X(dbus_message_get_path)                                                                                 \
    X(dbus_message_get_error_name)                                                                           \
    X(dbus_message_iter_init)                                                                                \
    X(dbus_message_iter_init_append)                                                                         \
    X(dbus_message_iter_append_basic)                                                                        \
    X(dbus_message_iter_open_container)                                                                      \
    X(dbus_message_iter_close_container)                                                                     \
    X(dbus_message_iter_get_arg_type)                                                                        \
    X(dbus_message_iter_get_basic)                                                                           \
    X(dbus_message_iter_next)                                                                                \
    X(dbus_message_iter_recurse)

class DbusLibrary {
  public:
    static constexpr const char* kFileName = "libdbus-1.so.3";

    // The process's libdbus, opened at the first call; later calls give the same table, or the same
    // error.
    static Result<const DbusLibrary*> Shared();

#define AM_DBUS_POINTER(name) decltype(&::name) name = nullptr;
    AM_DBUS_FUNCTIONS(AM_DBUS_POINTER)
#undef AM_DBUS_POINTER

  private:
    DbusLibrary() = default;
    static Result<DbusLibrary> Load();
};
