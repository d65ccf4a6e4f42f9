#pragma once
// NativeDialogs: the native-services SDK's alert dialogs: a title, a message and buttons in the
// default style. Pressing a button closes the dialog and then runs that button's callback, on the
// frame loop's thread. The app hands the implementation to the engine
// (engine.Provide<NativeDialogs>(&dialogs)); platform/native/desktop draws them in the app.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct AlertButton {
    std::string label;
    std::function<void()> pressed;
};

// A dialog as it is put together before it is shown.
struct AlertDialog {
    std::string title;
    std::string message;
    std::vector<AlertButton> buttons;

    void AddButton(std::string label, std::function<void()> pressed) {
        buttons.push_back({std::move(label), std::move(pressed)});
    }
};

class NativeDialogs {
  public:
    virtual ~NativeDialogs() = default;
    // Shows the dialog above everything, above earlier dialogs too. A dialog without buttons gets
    // an "OK" that only closes it, so that none can stay open for good.
    virtual void Show(AlertDialog dialog) = 0;
    // The dialogs on screen now.
    virtual std::size_t OpenCount() const = 0;
};
