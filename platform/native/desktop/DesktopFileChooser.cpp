/*
 * Asks for a picture file through one dialog at a time, and turns whatever that dialog reports
 * into a ChooserAnswer. Ask tries the portal, then zenity, then kdialog, and keeps the caller's
 * callback once one of them has started. Poll then watches the portal or the child process,
 * whichever is set, and ends in Answer, which clears the state and runs the callback. `answered`
 * doubles as the busy mark, so it stays set while a failed portal is replaced by a program.
 */
#include "platform/native/desktop/DesktopFileChooser.h"

#include "platform/base/Log.h"
#include "platform/native/desktop/PortalFileChooser.h"
#include "platform/native/desktop/SystemOpener.h"

#include <cstdlib>

namespace {

// What zenity and kdialog say on a cancel.
constexpr int kCancelled = 1;

} // namespace

DesktopFileChooser::Finders DesktopFileChooser::SystemFinders() {
    Finders finders;
    finders.portal = [] { return PortalFileChooser::SessionBusReachable(); };
    finders.program = [](std::string_view name) {
        // getenv gives null when PATH is not set, and a string must not be built from null.
        const char* path = std::getenv("PATH");
        return SystemOpener::FindProgram(name, path ? path : "");
    };
    return finders;
}

DesktopFileChooser::DesktopFileChooser(Finders finders) : finders(std::move(finders)) {}

// Defined here because the header only declares PortalFileChooser, and unique_ptr needs the
// complete type to delete it.
DesktopFileChooser::~DesktopFileChooser() = default;

DesktopFileChooser::Way DesktopFileChooser::FirstWay() const {
    if (finders.portal && finders.portal()) {
        return Way::Portal;
    }
    for (Way way : {Way::Zenity, Way::Kdialog}) {
        if (finders.program && finders.program(WayName(way))) {
            return way;
        }
    }
    return Way::None;
}

std::string_view DesktopFileChooser::WayName(Way way) {
    switch (way) {
    case Way::Portal:
        return "the desktop portal";
    case Way::Zenity:
        return "zenity";
    case Way::Kdialog:
        return "kdialog";
    case Way::None:
        break;
    }
    return "none";
}

std::vector<std::string> DesktopFileChooser::Arguments(Way way) {
    const std::string title(kTitle);
    if (way == Way::Zenity) {
        // The two programs write the filter the other way round: zenity takes the name before the
        // patterns, kdialog after them.
        return {"--file-selection", "--title=" + title,
                "--file-filter=Pictures | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"};
    }
    if (way == Way::Kdialog) {
        return {"--title", title, "--getopenfilename", ".", "*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG|Pictures"};
    }
    return {};
}

ChooserAnswer DesktopFileChooser::AnswerOf(Way way, int exitStatus, const std::string& output) {
    if (exitStatus == kCancelled) {
        return {};
    }
    std::string path = output;
    if (path.ends_with('\n')) {
        path.pop_back();
    }
    // A line feed still left means several lines, not one path: "/a/b.png\n" gives "/a/b.png", but
    // "/a\n/b\n" is an error. A child ended by a signal has status -1 and fails here too.
    if (exitStatus != 0 || path.empty() || path.find('\n') != std::string::npos) {
        return {std::nullopt,
                std::string(WayName(way)) + " failed (exit status " + std::to_string(exitStatus) + ")"};
    }
    return {path, ""};
}

bool DesktopFileChooser::Ask(std::function<void(ChooserAnswer)> done) {
    // Busy() comes first, so an open dialog is not replaced. The callback is stored only after a
    // start succeeds, so a failed Ask leaves the chooser free.
    if (Busy() || !(StartPortal() || StartProgram())) {
        return false;
    }
    answered = std::move(done);
    return true;
}

bool DesktopFileChooser::StartPortal() {
    if (!finders.portal || !finders.portal()) {
        return false;
    }
    auto opened = PortalFileChooser::Open(kTitle);
    if (!opened) {
        Log::Info("The desktop portal cannot be asked for a file: " + opened.error());
        return false;
    }
    portal = std::move(opened.value());
    openWay = Way::Portal;
    return true;
}

bool DesktopFileChooser::StartProgram() {
    for (Way way : {Way::Zenity, Way::Kdialog}) {
        std::optional<std::string> program = finders.program ? finders.program(WayName(way)) : std::nullopt;
        if (!program) {
            continue;
        }
        // A program that is found but does not start is logged, and the next one gets its turn.
        auto started = ChildProcess::Start(*program, Arguments(way));
        if (started) {
            process = std::move(started.value());
            openWay = way;
            return true;
        }
        Log::Info(started.error());
    }
    return false;
}

void DesktopFileChooser::Poll() {
    if (portal) {
        PollPortal();
    } else if (process && process->Poll()) {
        const ChooserAnswer answer = AnswerOf(openWay, process->ExitStatus(), process->Output());
        // Cleared before the callback runs, since the callback may call Ask and start a new
        // process that must not be reset.
        process.reset();
        Answer(answer);
    }
}

// A portal that is not there (or has no FileChooser) answers with an error: the programs are asked
// next, and only when none is there does the error go to the caller.
void DesktopFileChooser::PollPortal() {
    std::optional<ChooserAnswer> answer = portal->Poll();
    if (!answer) {
        return;
    }
    // Poll looks at `portal` first, so it has to be empty before a program can take over.
    portal.reset();
    if (!answer->error.empty()) {
        Log::Info("The desktop portal chose no file: " + answer->error);
        if (StartProgram()) {
            return;
        }
    }
    Answer(std::move(*answer));
}

void DesktopFileChooser::Answer(ChooserAnswer answer) {
    // Moved out and cleared before the call, so that Busy() is false inside the callback and it
    // may call Ask again.
    std::function<void(ChooserAnswer)> done = std::move(answered);
    answered = nullptr;
    openWay = Way::None;
    done(std::move(answer));
}
