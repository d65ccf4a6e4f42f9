// The desktop portal's FileChooser over a private session bus (dbus-daemon started by the test, with
// no service it could start by itself): a stand-in portal on a thread answers OpenFile as the real
// one does, and the chooser, polled as frames would, takes the file; with no portal on the bus the
// chooser goes on to zenity.

#include "platform/native/desktop/PortalFileChooser.h"
#include "platform/native/desktop/DesktopFileChooser.h"
#include "platform/tests/support/ChooserAnswerWait.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// PathOfUri gives a path only for a file address with an empty host and whole percent escapes. The
// escapes are decoded to bytes, so %E7%8C%AB becomes the three bytes of one UTF-8 character. "%zz"
// has no hex digits, "%4" is cut short, and "%00" would put a NUL inside the path, so these yield
// nullopt.
TEST(PortalFileChooserTest, OnlyLocalFileAddressesBecomePaths) {
    const struct {
        const char* uri;
        std::optional<std::string> path;
    } cases[] = {
        {"file:///home/ann/cat.png", "/home/ann/cat.png"},
        {"file:///home/ann/My%20Pictures/%E7%8C%AB.png", "/home/ann/My Pictures/\xE7\x8C\xAB.png"},
        {"file://server/share/cat.png", std::nullopt},
        {"https://example.com/cat.png", std::nullopt},
        {"file:///bad%zz.png", std::nullopt},
        {"file:///cut%4", std::nullopt},
        {"file:///nul%00.png", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PortalFileChooser::PathOfUri(c.uri), c.path) << c.uri;
    }
}

// Answers one OpenFile call: replies with the request's path and sends its Response signal.
class StandInPortal {
  public:
    // The connection is private, so it is not shared with the chooser in the same process. One
    // opened by address must be registered with the bus before it may ask for a name. The thread
    // starts last and only when the name is owned, so the constructor has finished with the
    // connection by the time Serve uses it.
    StandInPortal(const std::string& address, std::string uri) : uri(std::move(uri)) {
        DBusError error;
        dbus_error_init(&error);
        connection = dbus_connection_open_private(address.c_str(), &error);
        if (connection && dbus_bus_register(connection, &error)) {
            owned = dbus_bus_request_name(connection, "org.freedesktop.portal.Desktop",
                                          DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                          &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
        }
        // The error text is dropped here; a test learns of a failed setup only through Owned().
        dbus_error_free(&error);
        if (owned) {
            thread = std::thread([this] { Serve(); });
        }
    }
    // The thread is joined before the connection is closed because Serve is still using it. Serve
    // notices the flag after at most one 20 ms wait. A private connection has to be closed
    // explicitly before its last reference is dropped.
    ~StandInPortal() {
        stop = true;
        if (thread.joinable()) {
            thread.join();
        }
        if (connection) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
    }
    bool Owned() const { return owned; }
    // Filled by Answer on the serving thread before it sends the reply or the signal. The tests
    // read them after AskAndWait has returned an answer.
    std::string title, token;

  private:
    void Serve() {
        // The 20 ms limit lets the loop look at `stop` even on a silent bus; a lost connection
        // returns false and ends the loop too.
        while (!stop && dbus_connection_read_write(connection, 20)) {
            // One read can queue several messages, so the queue is emptied before the next wait.
            // Each popped message belongs to this loop and is released here; those that are not
            // OpenFile calls, such as the bus's own signals, go unanswered.
            while (DBusMessage* message = dbus_connection_pop_message(connection)) {
                if (dbus_message_is_method_call(message, "org.freedesktop.portal.FileChooser", "OpenFile")) {
                    Answer(message);
                }
                dbus_message_unref(message);
            }
        }
    }
    // Walks the arguments in order: parent window, title, then the options dictionary. The method
    // reply goes out before the Response signal, so the caller has the request's path in hand when
    // the result arrives.
    void Answer(DBusMessage* call) {
        DBusMessageIter args, options;
        dbus_message_iter_init(call, &args);
        const char* text = nullptr;
        dbus_message_iter_next(&args); // the parent window
        // The string still belongs to the message, hence the copy into `title` before Serve
        // releases the call.
        dbus_message_iter_get_basic(&args, &text);
        title = text;
        dbus_message_iter_next(&args);
        // The argument type turns invalid after the last entry, which ends the loop; with no
        // options at all, `token` stays empty.
        for (dbus_message_iter_recurse(&args, &options);
             dbus_message_iter_get_arg_type(&options) == DBUS_TYPE_DICT_ENTRY;
             dbus_message_iter_next(&options)) {
            DBusMessageIter entry, variant;
            dbus_message_iter_recurse(&options, &entry);
            const char* key = nullptr;
            dbus_message_iter_get_basic(&entry, &key);
            dbus_message_iter_next(&entry);
            dbus_message_iter_recurse(&entry, &variant);
            if (std::string(key) == "handle_token") {
                dbus_message_iter_get_basic(&variant, &text);
                token = text;
            }
        }
        // The request's path holds the caller's unique name without its colon and with dots as
        // underscores, as a path element allows no dots: ":1.42" with token "abc" ends in
        // "/1_42/abc". The caller can work out the same path before it calls.
        std::string sender = dbus_message_get_sender(call) + 1;
        for (char& c : sender) {
            c = c == '.' ? '_' : c;
        }
        const std::string handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
        const char* handleValue = handle.c_str();
        DBusMessage* reply = dbus_message_new_method_return(call);
        dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &handleValue, DBUS_TYPE_INVALID);
        // The library keeps its own reference to a queued message, so ours can be released at
        // once.
        dbus_connection_send(connection, reply, nullptr);
        dbus_message_unref(reply);

        // The signal names no destination, so it reaches the chooser through a match rule for it.
        DBusMessage* signal =
            dbus_message_new_signal(handle.c_str(), "org.freedesktop.portal.Request", "Response");
        DBusMessageIter out, results, entry, variant, uris;
        dbus_message_iter_init_append(signal, &out);
        // Response code 0 means the user made a choice rather than cancelling.
        const dbus_uint32_t chosen = 0;
        dbus_message_iter_append_basic(&out, DBUS_TYPE_UINT32, &chosen);
        // The results are a dictionary with one entry, "uris", whose variant holds an array of
        // strings. Containers must be closed innermost first, and a parent may not be appended to
        // while its child is open.
        dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "{sv}", &results);
        dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        const char* key = "uris";
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &variant);
        dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &uris);
        const char* uriValue = uri.c_str();
        dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &uriValue);
        dbus_message_iter_close_container(&variant, &uris);
        dbus_message_iter_close_container(&entry, &variant);
        dbus_message_iter_close_container(&results, &entry);
        dbus_message_iter_close_container(&out, &results);
        dbus_connection_send(connection, signal, nullptr);
        dbus_message_unref(signal);
        // Sends the queued reply and signal now instead of leaving them for Serve's next round.
        dbus_connection_flush(connection);
    }

    std::string uri;
    DBusConnection* connection = nullptr;
    bool owned = false;
    // Atomic because the destructor sets it on the test's thread while Serve reads it on its own.
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Gives each test its own bus in a temporary directory and points DBUS_SESSION_BUS_ADDRESS at it,
// so code that looks up the session bus finds this one.
class PortalBusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        std::string pattern = (fs::temp_directory_path() / "am-portal-XXXXXX").string();
        // mkdtemp replaces the X's in place, so `root` can be taken from `pattern` only
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        address = "unix:path=" + (root / "bus").string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the daemon reads it. The policy must allow owning names, or the portal's name request
        // would be refused.
        std::ofstream(root / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>"
            << address
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
               "<allow eavesdrop=\"true\"/><allow receive_sender=\"*\"/><allow "
               "own=\"*\"/></policy></busconfig>\n";
        // With --nofork the daemon stays the very process that `bus` holds; --print-address makes
        // it write a line the loop below can wait for.
        auto daemon =
            ChildProcess::Start("/usr/bin/dbus-daemon", {"--config-file=" + (root / "bus.conf").string(),
                                                         "--nofork", "--print-address"});
        ASSERT_TRUE(daemon.ok()) << daemon.error();
        bus = std::move(daemon.value());
        // Waits up to 500 x 10 ms, about five seconds, for a full line of output, and fails early
        // if the daemon ends first.
        for (int i = 0; i < 500 && bus->Output().find('\n') == std::string::npos; ++i) {
            ASSERT_FALSE(bus->Poll()) << "dbus-daemon ended: " << bus->Output();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(bus->Output().find('\n'), std::string::npos) << "dbus-daemon gave no address";
        const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        // Copied, because the setenv that follows may invalidate the pointer from getenv.
        savedAddress = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    void TearDown() override {
        if (savedAddress) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress->c_str(), 1);
        } else {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        bus.reset();
        // TearDown also runs after a skipped SetUp, when no directory was made and `root` is
        // empty.
        if (!root.empty()) {
            fs::remove_all(root);
        }
    }

    fs::path root;
    std::string address;
    std::unique_ptr<ChildProcess> bus;
    std::optional<std::string> savedAddress;
};

// Checks for a real bus but finds no program, so a failed portal cannot open a dialog on the
// machine running the tests.
DesktopFileChooser::Finders PortalThenNothing() {
    DesktopFileChooser::Finders finders;
    finders.portal = [] { return PortalFileChooser::SessionBusReachable(); };
    finders.program = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    return finders;
}

TEST_F(PortalBusTest, ThePortalsResponseGivesTheChosenFile) {
    // Built before the chooser, so the portal's name is already owned when the chooser calls it.
    StandInPortal portal(address, "file:///home/ann/My%20Pictures/cat.png");
    ASSERT_TRUE(portal.Owned());
    DesktopFileChooser chooser(PortalThenNothing());
    EXPECT_EQ(chooser.FirstWay(), DesktopFileChooser::Way::Portal);
    std::optional<ChooserAnswer> answer = AskAndWait(chooser);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->path, "/home/ann/My Pictures/cat.png") << answer->error;
    EXPECT_EQ(portal.title, DesktopFileChooser::kTitle);
    EXPECT_FALSE(portal.token.empty()) << "the request's path follows from a token of the app's";
}

// The bus is reachable, so the portal is still tried first; it fails because nobody owns its name,
// and only then is a program looked for.
TEST_F(PortalBusTest, WithNoPortalOnTheBusZenityIsAskedNext) {
    const fs::path zenity = root / "zenity";
    std::ofstream(zenity) << "#!/bin/sh\necho /tmp/from-zenity.png\n";
    // A file made by a stream is not executable until this is set.
    fs::permissions(zenity, fs::perms::owner_all);
    DesktopFileChooser::Finders finders = PortalThenNothing();
    finders.program = [&](std::string_view name) -> std::optional<std::string> {
        return name == "zenity" ? std::optional(zenity.string()) : std::nullopt;
    };
    DesktopFileChooser chooser(finders);
    std::optional<ChooserAnswer> answer = AskAndWait(chooser);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->path, "/tmp/from-zenity.png") << answer->error;

    // With no program to fall back on, the failure comes back as an answer that has no path and
    // carries the bus's own error name.
    DesktopFileChooser alone(PortalThenNothing());
    std::optional<ChooserAnswer> failed = AskAndWait(alone);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->path);
    EXPECT_NE(failed->error.find("the desktop portal refused: org.freedesktop.DBus.Error.ServiceUnknown"),
              std::string::npos)
        << failed->error;
}

} // namespace
