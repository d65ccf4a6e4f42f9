#pragma once
// DesktopMessageBox: a message in the desktop's own box, for what the app must tell before it has a
// window of its own (it cannot start): started from a desktop menu, it has no terminal to say it on.

#include "platform/base/Result.h"

#include <string>

class DesktopMessageBox {
  public:
    // Shows an error box and returns once the user closed it; fails when no box can open (no
    // display, no SDL).
    static Status ShowError(const std::string& title, const std::string& message);
};
