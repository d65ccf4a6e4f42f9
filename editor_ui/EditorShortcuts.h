#pragma once
// EditorShortcuts: the keyboard in a desktop window. Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo;
// Left and Right choose the previous or next part of the current layer (the other way round where the
// tab bar runs right to left, so the arrow points at the tile it picks); Tab and Shift+Tab go to the
// next or previous tab; R asks for a random avatar; Ctrl+S and Ctrl+O open the slot window for
// saving and for loading; Ctrl+E exports. Shift with an arrow moves the current tab's part a step,
// Ctrl+Up and Ctrl+Down scale it. Nothing fires while a panel, a dialog or the game covers
// the editor (Escape is the menu's, not handled here).

#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <vector>

class AvatarHistory;
class Input;
class Layers;
class SceneObject;
class TabViewController;

class EditorShortcuts : public Component {
  public:
    // Scene references.
    Layers* layers = nullptr;
    AvatarHistory* history = nullptr;
    TabViewController* bar = nullptr;
    // While one of these is active, the keys do nothing.
    std::vector<SceneObject*> covers;
    // The slot window, for saving and for loading; unset, those keys do nothing.
    std::function<void()> openSaveSlots;
    std::function<void()> openLoadSlots;

  protected:
    void Update() override;

  private:
    bool Covered() const;
    bool HandleCtrl(const Input& input);
    bool Nudge(const Input& input);
    void StepPart(int direction);
    void StepTab(int direction);
};
