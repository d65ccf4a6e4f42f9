#pragma once
// RecordingDialogs: an alert dialog service that keeps every dialog it is asked to show, open until
// the test presses a button.

#include "platform/native/NativeDialogs.h"

#include <cstddef>
#include <utility>
#include <vector>

class RecordingDialogs : public NativeDialogs {
  public:
    void Show(AlertDialog dialog) override {
        shown.push_back(dialog);
        open.push_back(std::move(dialog));
    }
    std::size_t OpenCount() const override { return open.size(); }
    // Presses the first button of the topmost dialog.
    void PressFirst() {
        AlertDialog dialog = std::move(open.back());
        open.pop_back();
        if (!dialog.buttons.empty() && dialog.buttons.front().pressed) {
            dialog.buttons.front().pressed();
        }
    }

    std::vector<AlertDialog> shown;
    std::vector<AlertDialog> open;
};
