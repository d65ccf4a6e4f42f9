#pragma once
// WebClipboard: the browser's clipboard for the page with a window.
//   Implemented: the text written with the asynchronous clipboard API (navigator.clipboard), which
//   browsers allow shortly after the user's tap; its answer (written, or refused with the browser's
//   reason) comes back when the browser gives it, between frames.
//   Missing: a page that is neither served over https nor from the loopback has no such API: the
//   copy then fails and says so (no execCommand fallback). A clipboard gone before the browser
//   answers must not be used again: the app keeps it for the page's life.

#include "platform/native/NativeClipboard.h"

#include <map>

class WebClipboard : public NativeClipboard {
  public:
    void SetText(const std::string& text, Done done) override;
    // The browser's answer to write `id`.
    void Answered(int id, bool written, const std::string& reason);

  private:
    std::map<int, Done> waiting;
    int lastId = 0;
};
