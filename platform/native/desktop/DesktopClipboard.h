#pragma once
// DesktopClipboard: the clipboard of a desktop window through SDL. Without a window (a headless
// run) there is no clipboard: the text is only kept, for the run's log and its tests.

#include "platform/native/NativeClipboard.h"

#include <string>

class DesktopClipboard : public NativeClipboard {
  public:
    // Answers at once.
    void SetText(const std::string& text, Done done) override;
    const std::string& LastText() const { return lastText; }

  private:
    Status Put(const std::string& text);

    std::string lastText;
};
