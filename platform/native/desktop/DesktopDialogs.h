#pragma once
// DesktopDialogs: alert dialogs drawn in the app, in the app's theme: a pale rose card with a rose
// border over a shade that takes every tap behind it, the title and message in wine red, buttons in
// a row under them. Each dialog is a top-level object "AlertDialog" with its own canvas above the
// rest of the interface (objects "Panel/Title", "Panel/Message", "Panel/Button0" …, each button
// with its "Label"), so UI scripts and tests tap it like any widget.
//   Implemented: title, message and any number of buttons; stacked dialogs, the newest on top; a tap
//   on a button closes its dialog and then runs its callback; the shade swallows taps behind it.
//   Missing: the system's own look and its text sizes, keyboard focus and a key for the default
//   button, a back button that cancels, and screen readers; a phone backend shows the system alert.

#include "platform/native/NativeDialogs.h"

#include <cstddef>
#include <functional>
#include <vector>

class Engine;
class SceneObject;

class DesktopDialogs : public NativeDialogs {
  public:
    // Canvases of dialogs draw above every canvas of a lower order.
    static constexpr int kSortingOrder = 1000;

    explicit DesktopDialogs(Engine& engine) : engine(engine) {}

    // The screen pixels a banner holds at the bottom: a dialog fits the screen above it (shrunk
    // when it must, laid out again when the screen changes). Not set: the whole screen.
    std::function<float()> bannerHeight;
    // Whether the interface runs from right to left when a dialog opens: its buttons' row then starts
    // at the right (the first button rightmost). Not set: left to right.
    std::function<bool()> rightToLeft;

    void Show(AlertDialog dialog) override;

    // The dialogs open now, oldest first.
    std::size_t OpenCount() const override { return open.size(); }
    const AlertDialog& Dialog(std::size_t index) const { return open.at(index).dialog; }
    SceneObject& DialogObject(std::size_t index) const { return *open.at(index).object; }
    // Presses a button of the topmost dialog, as a tap on it does.
    void PressButton(std::size_t index) const;

  private:
    struct Open {
        SceneObject* object;
        AlertDialog dialog;
    };

    SceneObject& Build(const AlertDialog& dialog, int order);
    void Pressed(SceneObject* object, std::size_t button);

    Engine& engine;
    std::vector<Open> open;
    int shown = 0;
};
