#include "editor_ui/EditorShortcuts.h"

#include "avatar/AvatarHistory.h"
#include "avatar/Layers.h"
#include "editor_ui/Tab.h"
#include "editor_ui/TabIcon.h"
#include "editor_ui/TabViewController.h"

#include "platform/input/Input.h"
#include "platform/native/NativeDialogs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"

#include <algorithm>

void EditorShortcuts::Update() {
    const Input* input = GetEngine().FindService<Input>();
    if (!input || !layers || Covered()) {
        return;
    }
    if (input->GetKey(Key::Ctrl)) {
        HandleCtrl(*input);
        return;
    }
    const bool shift = input->GetKey(Key::Shift);
    if (shift && Nudge(*input)) {
        return;
    }
    // The arrow towards the grid's next tile: the left one where the rows run from the right.
    const int forward = bar && bar->rightToLeft ? -1 : 1;
    if (input->GetKeyDown(Key::Left)) {
        StepPart(-forward);
    } else if (input->GetKeyDown(Key::Right)) {
        StepPart(forward);
    } else if (input->GetKeyDown(Key::Tab)) {
        StepTab(shift ? -1 : 1);
    } else if (input->GetKeyDown(Key::R) && !shift) {
        layers->RandomAvatar();
    }
}

bool EditorShortcuts::Covered() const {
    const NativeDialogs* dialogs = GetEngine().FindService<NativeDialogs>();
    return (dialogs && dialogs->OpenCount() > 0) ||
           std::any_of(covers.begin(), covers.end(),
                       [](const SceneObject* cover) { return cover && cover->ActiveInHierarchy(); });
}

bool EditorShortcuts::HandleCtrl(const Input& input) {
    const bool shift = input.GetKey(Key::Shift);
    if (input.GetKeyDown(Key::Z) && history) {
        shift ? history->Redo() : history->Undo();
    } else if (input.GetKeyDown(Key::Y) && history) {
        history->Redo();
    } else if (input.GetKeyDown(Key::S) && openSaveSlots) {
        openSaveSlots();
    } else if (input.GetKeyDown(Key::O) && openLoadSlots) {
        openLoadSlots();
    } else if (input.GetKeyDown(Key::E)) {
        layers->ExportAvatar();
    } else if (input.GetKeyDown(Key::Up)) {
        layers->NudgePart(0, 0, 1);
    } else if (input.GetKeyDown(Key::Down)) {
        layers->NudgePart(0, 0, -1);
    } else {
        return false;
    }
    return true;
}

// Shift with an arrow moves the current tab's part a step; true when an arrow went down.
bool EditorShortcuts::Nudge(const Input& input) {
    static constexpr struct {
        Key key;
        int dx, dy;
    } kArrows[] = {{Key::Left, -1, 0}, {Key::Right, 1, 0}, {Key::Up, 0, 1}, {Key::Down, 0, -1}};
    for (const auto& arrow : kArrows) {
        if (input.GetKeyDown(arrow.key)) {
            layers->NudgePart(arrow.dx, arrow.dy, 0);
            return true;
        }
    }
    return false;
}

// The part next to the chosen one, as a tap on its tile would choose it (a locked one opens the
// unlock offer). A layer without a part goes to its first or last one.
void EditorShortcuts::StepPart(int direction) {
    const Layer* layer = layers->currentLayer();
    if (!layer || layer->Size() <= 0 || !bar || bar->currentTab < 0 ||
        bar->tabs[static_cast<std::size_t>(bar->currentTab)]->isPalette()) {
        return;
    }
    const std::vector<std::int32_t> parts = layer->GetCurrentParts();
    const bool background = layer->GetTitle() == Layers::kBackground;
    const bool chosen = !parts.empty() && parts.back() >= 0;
    const std::int32_t last = layer->Size() - 1;
    const std::int32_t next =
        chosen ? std::clamp(parts.back() + direction, 0, last) : (direction > 0 ? 0 : last);
    if (chosen && next == parts.back()) {
        return;
    }
    const std::int32_t offset = background ? 1 : 0; // the background's first tile is the gallery
    if (chosen && layer->isMultiselect()) {
        layers->ChangePart(parts.back() + offset); // a multi-select layer moves its last part
    }
    layers->ChangePart(next + offset);
    bar->updateSelected();
}

// Through the tab's own button, so the layer changes exactly as with a tap.
void EditorShortcuts::StepTab(int direction) {
    if (!bar || bar->tabs.empty()) {
        return;
    }
    const auto count = static_cast<std::int32_t>(bar->tabs.size());
    const std::int32_t next = ((bar->currentTab + direction) % count + count) % count;
    Tab& tab = *bar->tabs[static_cast<std::size_t>(next)];
    if (tab.tabIcon && tab.tabIcon->Button) {
        tab.tabIcon->Button->Click();
    }
}
