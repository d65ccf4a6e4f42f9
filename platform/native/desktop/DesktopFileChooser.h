#pragma once
// DesktopFileChooser: the desktop's own dialog for choosing a picture file, as a phone's gallery
// offers its picker: the XDG desktop portal's FileChooser when the session bus has one, else zenity,
// else kdialog. The dialog runs beside the app (the portal's service or another process), so no frame
// waits for it: Poll(), which the owner calls every frame while Busy(), hands its answer over on the
// frame thread. Where none of them is there, Ask() says so and the app explains how to drop a picture
// on the window instead.

#include "platform/native/desktop/ChildProcess.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PortalFileChooser;

// What the dialog gave: a file, nothing (cancelled), or an error saying why it failed.
struct ChooserAnswer {
    std::optional<std::string> path;
    std::string error;
};

class DesktopFileChooser {
  public:
    enum class Way { Portal, Zenity, Kdialog, None };

    // How the chooser looks for its ways; tests give their own.
    struct Finders {
        // Whether the session bus has the desktop portal's FileChooser.
        std::function<bool()> portal;
        // The path of an installed program, none when absent.
        std::function<std::optional<std::string>(std::string_view name)> program;
    };
    // The session bus and the folders of PATH.
    static Finders SystemFinders();

    static constexpr std::string_view kTitle = "Choose a picture";

    explicit DesktopFileChooser(Finders finders);
    ~DesktopFileChooser();
    DesktopFileChooser(const DesktopFileChooser&) = delete;
    DesktopFileChooser& operator=(const DesktopFileChooser&) = delete;

    // The first way this desktop has, in the order above.
    Way FirstWay() const;
    static std::string_view WayName(Way way);
    // The arguments of zenity's or kdialog's picture dialog.
    static std::vector<std::string> Arguments(Way way);
    // Reads a dialog's output and exit status: a path (its last line feed dropped) on 0, a cancel on
    // 1, an error on anything else.
    static ChooserAnswer AnswerOf(Way way, int exitStatus, const std::string& output);

    // Opens the dialog; `answered` comes from a later Poll(). False when there is no way to ask, or
    // when a dialog is open already (the earlier one keeps its answer).
    bool Ask(std::function<void(ChooserAnswer)> answered);
    bool Busy() const { return static_cast<bool>(answered); }
    // The way of the dialog open now.
    Way OpenWay() const { return openWay; }
    void Poll();

  private:
    bool StartPortal();
    bool StartProgram();
    void PollPortal();
    void Answer(ChooserAnswer answer);

    Finders finders;
    std::function<void(ChooserAnswer)> answered;
    Way openWay = Way::None;
    std::unique_ptr<ChildProcess> process;
    std::unique_ptr<PortalFileChooser> portal;
};
