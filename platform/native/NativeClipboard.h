#pragma once
// NativeClipboard: the system clipboard, for text the user copies to paste elsewhere (a link).
// platform/native/desktop has the desktop one, platform/native/web the browser's.

#include "platform/base/Result.h"

#include <functional>
#include <string>

class NativeClipboard {
  public:
    using Done = std::function<void(Status)>;

    virtual ~NativeClipboard() = default;
    // Puts the text on the clipboard; `done` hears whether it is there: at once where the system
    // answers at once, later where it answers later (a browser asks for its permission first).
    virtual void SetText(const std::string& text, Done done) = 0;
};
