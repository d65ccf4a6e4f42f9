#pragma once
// PortalFileChooser: one request to the XDG desktop portal's FileChooser (OpenFile) over the session
// bus: the desktop's own file dialog, outside the app's sandbox if there is one. The call is sent
// without waiting for its reply; Poll() reads the bus without blocking and gives the answer once the
// portal's Response signal (or an error reply: no portal, no FileChooser) has come.

#include "platform/base/Result.h"
#include "platform/native/desktop/DesktopFileChooser.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct DBusConnection;
struct DBusMessage;
class DbusLibrary;

class PortalFileChooser {
  public:
    // Whether a session bus can be reached at all: its address is set, or the user's runtime folder
    // holds its socket. (Nothing is connected, and no bus is ever started by asking.)
    static bool SessionBusReachable();
    // A file:// address as a path (percent escapes decoded); none for any other address.
    static std::optional<std::string> PathOfUri(std::string_view uri);

    // Connects to the session bus and sends the request; fails when that cannot be done.
    static Result<std::unique_ptr<PortalFileChooser>> Open(std::string_view title);
    ~PortalFileChooser();
    PortalFileChooser(const PortalFileChooser&) = delete;
    PortalFileChooser& operator=(const PortalFileChooser&) = delete;

    // The answer once it has come: a path, a cancel, or an error (the portal is not there, or failed).
    std::optional<ChooserAnswer> Poll();

  private:
    PortalFileChooser(const DbusLibrary& dbus, DBusConnection* connection)
        : dbus(dbus), connection(connection) {}
    Status Send(std::string_view title);
    std::optional<ChooserAnswer> Read(DBusMessage* message);
    ChooserAnswer Response(DBusMessage* message) const;

    const DbusLibrary& dbus;
    DBusConnection* connection;
    std::string handle;
    std::uint32_t serial = 0;
};
