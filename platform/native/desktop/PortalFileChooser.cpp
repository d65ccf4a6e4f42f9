#include "platform/native/desktop/PortalFileChooser.h"

#include "platform/base/HexDigit.h"
#include "platform/native/desktop/DbusLibrary.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
// The portal's response codes: 0 chosen, 1 cancelled by the user, 2 ended otherwise.
constexpr std::uint32_t kChosen = 0;
constexpr std::uint32_t kCancelled = 1;

// Appends one a{sv} entry holding a basic value.
void AppendEntry(const DbusLibrary& dbus, DBusMessageIter& dict, const char* key, int type,
                 const void* value) {
    const char signature[2] = {static_cast<char>(type), '\0'};
    DBusMessageIter entry, variant;
    dbus.dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus.dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus.dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
    dbus.dbus_message_iter_append_basic(&variant, type, value);
    dbus.dbus_message_iter_close_container(&entry, &variant);
    dbus.dbus_message_iter_close_container(&dict, &entry);
}

// The "filters" option: one filter, "Pictures", of PNG and JPEG by their media types.
void AppendFilters(const DbusLibrary& dbus, DBusMessageIter& dict) {
    const char* key = "filters";
    const char* name = "Pictures";
    DBusMessageIter entry, variant, filters, filter, patterns;
    dbus.dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus.dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus.dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "a(sa(us))", &variant);
    dbus.dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "(sa(us))", &filters);
    dbus.dbus_message_iter_open_container(&filters, DBUS_TYPE_STRUCT, nullptr, &filter);
    dbus.dbus_message_iter_append_basic(&filter, DBUS_TYPE_STRING, &name);
    dbus.dbus_message_iter_open_container(&filter, DBUS_TYPE_ARRAY, "(us)", &patterns);
    for (const char* type : {"image/png", "image/jpeg"}) {
        const std::uint32_t byMediaType = 1;
        DBusMessageIter pattern;
        dbus.dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &pattern);
        dbus.dbus_message_iter_append_basic(&pattern, DBUS_TYPE_UINT32, &byMediaType);
        dbus.dbus_message_iter_append_basic(&pattern, DBUS_TYPE_STRING, &type);
        dbus.dbus_message_iter_close_container(&patterns, &pattern);
    }
    dbus.dbus_message_iter_close_container(&filter, &patterns);
    dbus.dbus_message_iter_close_container(&filters, &filter);
    dbus.dbus_message_iter_close_container(&variant, &filters);
    dbus.dbus_message_iter_close_container(&entry, &variant);
    dbus.dbus_message_iter_close_container(&dict, &entry);
}

// The first text of the "uris" entry of the response's a{sv} results, if any.
std::optional<std::string> FirstUri(const DbusLibrary& dbus, DBusMessageIter& results) {
    if (dbus.dbus_message_iter_get_arg_type(&results) != DBUS_TYPE_ARRAY) {
        return std::nullopt;
    }
    DBusMessageIter entries;
    dbus.dbus_message_iter_recurse(&results, &entries);
    for (; dbus.dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY;
         dbus.dbus_message_iter_next(&entries)) {
        DBusMessageIter entry, variant, uris;
        dbus.dbus_message_iter_recurse(&entries, &entry);
        if (dbus.dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) {
            continue;
        }
        const char* key = nullptr;
        dbus.dbus_message_iter_get_basic(&entry, &key);
        if (std::string_view(key) != "uris" || !dbus.dbus_message_iter_next(&entry) ||
            dbus.dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) {
            continue;
        }
        dbus.dbus_message_iter_recurse(&entry, &variant);
        if (dbus.dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY) {
            return std::nullopt;
        }
        dbus.dbus_message_iter_recurse(&variant, &uris);
        if (dbus.dbus_message_iter_get_arg_type(&uris) != DBUS_TYPE_STRING) {
            return std::nullopt;
        }
        const char* uri = nullptr;
        dbus.dbus_message_iter_get_basic(&uris, &uri);
        return std::string(uri);
    }
    return std::nullopt;
}

} // namespace

// The session bus's address: as the environment gives it, else the socket in the user's runtime
// folder; none otherwise (libdbus's own fallback would start a bus through X11).
static std::optional<std::string> SessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) {
        return std::string(address);
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    const std::string socket = runtime ? std::string(runtime) + "/bus" : std::string();
    if (runtime && *runtime && ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
        return "unix:path=" + socket;
    }
    return std::nullopt;
}

bool PortalFileChooser::SessionBusReachable() {
    return SessionBusAddress().has_value();
}

std::optional<std::string> PortalFileChooser::PathOfUri(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    if (!uri.starts_with(scheme)) {
        return std::nullopt;
    }
    uri.remove_prefix(scheme.size());
    if (!uri.starts_with('/')) {
        return std::nullopt; // a host other than the local one
    }
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        const int high = i + 2 < uri.size() ? HexDigit(uri[i + 1]) : -1;
        const int low = i + 2 < uri.size() ? HexDigit(uri[i + 2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

Result<std::unique_ptr<PortalFileChooser>> PortalFileChooser::Open(std::string_view title) {
    AM_TRY_ASSIGN(const DbusLibrary* dbus, DbusLibrary::Shared());
    const std::optional<std::string> address = SessionBusAddress();
    if (!address) {
        return MakeError("no session bus");
    }
    // A private connection to the address read now: libdbus keeps the first session address it
    // reads for good, and the shared connection is anyone's.
    DBusError error;
    dbus->dbus_error_init(&error);
    DBusConnection* connection = dbus->dbus_connection_open_private(address->c_str(), &error);
    if (connection && !dbus->dbus_bus_register(connection, &error)) {
        dbus->dbus_connection_close(connection);
        dbus->dbus_connection_unref(connection);
        connection = nullptr;
    }
    if (!connection) {
        std::string why = dbus->dbus_error_is_set(&error) ? error.message : "no connection";
        dbus->dbus_error_free(&error);
        return MakeError("the session bus cannot be reached: " + why);
    }
    dbus->dbus_connection_set_exit_on_disconnect(connection, false);
    std::unique_ptr<PortalFileChooser> chooser(new PortalFileChooser(*dbus, connection));
    AM_TRY(chooser->Send(title));
    return chooser;
}

PortalFileChooser::~PortalFileChooser() {
    dbus.dbus_connection_close(connection);
    dbus.dbus_connection_unref(connection);
}

Status PortalFileChooser::Send(std::string_view title) {
    // The request's object path follows from the bus name and a token of ours, so the match for its
    // answer is in place before the call goes out.
    static std::atomic<int> requests{0};
    const std::string token = "avatar_maker_" + std::to_string(::getpid()) + "_" + std::to_string(++requests);
    std::string sender = dbus.dbus_bus_get_unique_name(connection);
    sender.erase(0, sender.starts_with(':') ? 1 : 0);
    for (char& c : sender) {
        c = c == '.' ? '_' : c;
    }
    handle = std::string(kPortalPath) + "/request/" + sender + "/" + token;
    const std::string match =
        "type='signal',interface='" + std::string(kRequest) + "',member='Response',path='" + handle + "'";
    DBusError error;
    dbus.dbus_error_init(&error);
    dbus.dbus_bus_add_match(connection, match.c_str(), &error);
    if (dbus.dbus_error_is_set(&error)) {
        std::string why = error.message;
        dbus.dbus_error_free(&error);
        return MakeError("the portal's answer cannot be awaited: " + why);
    }
    DBusMessage* call = dbus.dbus_message_new_method_call(kPortal, kPortalPath, kFileChooser, "OpenFile");
    if (!call) {
        return MakeError("out of memory for the portal's call");
    }
    const std::string titleText(title);
    const char* parent = "";
    const char* titleValue = titleText.c_str();
    const char* tokenValue = token.c_str();
    const dbus_bool_t yes = 1;
    DBusMessageIter args, options;
    dbus.dbus_message_iter_init_append(call, &args);
    dbus.dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &parent);
    dbus.dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &titleValue);
    dbus.dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options);
    AppendEntry(dbus, options, "handle_token", DBUS_TYPE_STRING, &tokenValue);
    AppendEntry(dbus, options, "modal", DBUS_TYPE_BOOLEAN, &yes);
    AppendFilters(dbus, options);
    dbus.dbus_message_iter_close_container(&args, &options);
    dbus_uint32_t sent = 0;
    const bool queued = dbus.dbus_connection_send(connection, call, &sent);
    dbus.dbus_message_unref(call);
    if (!queued) {
        return MakeError("out of memory for the portal's call");
    }
    serial = sent;
    dbus.dbus_connection_flush(connection);
    return Status::Ok();
}

std::optional<ChooserAnswer> PortalFileChooser::Poll() {
    if (!dbus.dbus_connection_read_write(connection, 0) ||
        !dbus.dbus_connection_get_is_connected(connection)) {
        return ChooserAnswer{std::nullopt, "the session bus went away"};
    }
    while (DBusMessage* message = dbus.dbus_connection_pop_message(connection)) {
        std::optional<ChooserAnswer> answer = Read(message);
        dbus.dbus_message_unref(message);
        if (answer) {
            return answer;
        }
    }
    return std::nullopt;
}

std::optional<ChooserAnswer> PortalFileChooser::Read(DBusMessage* message) {
    const int type = dbus.dbus_message_get_type(message);
    if (type == DBUS_MESSAGE_TYPE_ERROR && dbus.dbus_message_get_reply_serial(message) == serial) {
        const char* name = dbus.dbus_message_get_error_name(message);
        return ChooserAnswer{std::nullopt,
                             std::string("the desktop portal refused: ") + (name ? name : "an error")};
    }
    if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN && dbus.dbus_message_get_reply_serial(message) == serial) {
        DBusMessageIter reply;
        const char* path = nullptr;
        if (dbus.dbus_message_iter_init(message, &reply) &&
            dbus.dbus_message_iter_get_arg_type(&reply) == DBUS_TYPE_OBJECT_PATH) {
            dbus.dbus_message_iter_get_basic(&reply, &path);
        }
        if (!path || handle != path) {
            // A portal older than handle tokens answers on a path of its own choosing.
            return ChooserAnswer{std::nullopt, "the desktop portal answers on an unexpected request path"};
        }
        return std::nullopt;
    }
    if (dbus.dbus_message_is_signal(message, kRequest, "Response")) {
        const char* path = dbus.dbus_message_get_path(message);
        if (path && handle == path) {
            return Response(message);
        }
    }
    return std::nullopt;
}

ChooserAnswer PortalFileChooser::Response(DBusMessage* message) const {
    DBusMessageIter args;
    if (!dbus.dbus_message_iter_init(message, &args) ||
        dbus.dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_UINT32) {
        return {std::nullopt, "the desktop portal's answer does not read"};
    }
    dbus_uint32_t response = 0;
    dbus.dbus_message_iter_get_basic(&args, &response);
    if (response == kCancelled) {
        return {};
    }
    if (response != kChosen) {
        return {std::nullopt, "the desktop portal's dialog ended without a file"};
    }
    std::optional<std::string> uri = dbus.dbus_message_iter_next(&args) ? FirstUri(dbus, args) : std::nullopt;
    std::optional<std::string> path = uri ? PathOfUri(*uri) : std::nullopt;
    if (!path) {
        return {std::nullopt,
                "the desktop portal gave no local file" + (uri ? " (" + *uri + ")" : std::string())};
    }
    return {*path, ""};
}
