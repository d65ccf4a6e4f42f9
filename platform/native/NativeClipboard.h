#pragma once
// NativeClipboard: the system clipboard, for text the user copies to paste elsewhere (a link).
// platform/native/desktop has the desktop one.

#include "platform/base/Result.h"

#include <string>

class NativeClipboard {
  public:
    virtual ~NativeClipboard() = default;
    virtual Status SetText(const std::string& text) = 0;
};
