#include "avatar/AvatarHistory.h"

#include "avatar/Layers.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

#include <algorithm>

void AvatarHistory::LateUpdate() {
    if (!layers || !layers->IsLoaded() || seenRevision == layers->Revision() || PointerHeld()) {
        return;
    }
    seenRevision = layers->Revision();
    Record();
}

bool AvatarHistory::PointerHeld() const {
    const Input* input = GetEngine().FindService<Input>();
    return input && std::any_of(input->Pointers().begin(), input->Pointers().end(),
                                [](const PointerState& pointer) { return pointer.pressed; });
}

void AvatarHistory::Record() {
    Step step{layers->AvatarText(), layers->CustomBackground()};
    if (!steps.empty() && steps[current].text == step.text && steps[current].background == step.background) {
        return;
    }
    if (!steps.empty()) {
        steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(current) + 1, steps.end());
    }
    steps.push_back(std::move(step));
    if (steps.size() > kCapacity) {
        steps.erase(steps.begin());
    }
    current = steps.size() - 1;
    if (changed) {
        changed();
    }
}

void AvatarHistory::Undo() {
    if (CanUndo()) {
        MoveTo(current - 1);
    }
}

void AvatarHistory::Redo() {
    if (CanRedo()) {
        MoveTo(current + 1);
    }
}

void AvatarHistory::MoveTo(std::size_t index) {
    current = index;
    layers->RestoreAvatar(steps[index].text, steps[index].background);
    // The restore is no change of the user's: nothing to record for it.
    seenRevision = layers->Revision();
    if (changed) {
        changed();
    }
}
