#pragma once
// ChooserAnswerWait: asks a file chooser and polls it as frames would, for at most 10 seconds, for
// the tests whose dialog is a real process or a service on a private bus.

#include "platform/native/desktop/DesktopFileChooser.h"

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

// The answer, or none when the chooser could not ask or nothing came in time.
inline std::optional<ChooserAnswer> AskAndWait(DesktopFileChooser& chooser) {
    std::optional<ChooserAnswer> got;
    if (!chooser.Ask([&](ChooserAnswer answer) { got = std::move(answer); })) {
        return std::nullopt;
    }
    for (int i = 0; i < 1000 && !got; ++i) {
        chooser.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
}
