#include "platform/ui/UiButton.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiColor.h"

UiButton::UiButton(const UiButton& other)
    : Component(other), PointerHandler(other), target(other.target), colorSet(other.colorSet),
      interactableValue(other.interactableValue) {}

void UiButton::SetTargetGraphic(Graphic* graphic) {
    target = graphic;
    Refresh(true);
}

void UiButton::SetColors(const ButtonColors& colors) {
    colorSet = colors;
    Refresh(true);
}

void UiButton::SetInteractable(bool value) {
    if (value == interactableValue) {
        return;
    }
    interactableValue = value;
    if (!value) {
        pointerDown = false;
        selected = false;
    }
    Refresh(false);
}

void UiButton::Click() {
    // A listener may rewire the button (RemoveAllListeners) or destroy it: call a snapshot.
    const std::vector<std::function<void()>> calls = listeners;
    for (const auto& call : calls) {
        call();
    }
}

RgbaColor UiButton::StateColor(ButtonState state) const {
    RgbaColor color = colorSet.normalColor;
    switch (state) {
    case ButtonState::Normal:
        break;
    case ButtonState::Highlighted:
        color = colorSet.highlightedColor;
        break;
    case ButtonState::Pressed:
        color = colorSet.pressedColor;
        break;
    case ButtonState::Selected:
        color = colorSet.selectedColor;
        break;
    case ButtonState::Disabled:
        color = colorSet.disabledColor;
        break;
    }
    return UiColor::Scale(color, colorSet.colorMultiplier);
}

unsigned UiButton::PointerKinds() const {
    // A disabled button still takes its presses, so they do not fall through to what lies under it.
    return kPress | kHover | (interactableValue ? kSelect : 0u);
}

void UiButton::OnPointerEnter(const PointerEvent&) {
    pointerInside = true;
    Refresh(false);
}

void UiButton::OnPointerExit(const PointerEvent&) {
    pointerInside = false;
    Refresh(false);
}

void UiButton::OnPointerDown(const PointerEvent&) {
    pointerDown = interactableValue;
    heldTime = 0;
    longPressed = false;
    Refresh(false);
}

void UiButton::OnPointerUp(const PointerEvent&) {
    pointerDown = false;
    Refresh(false);
}

void UiButton::OnPointerClick(const PointerEvent&) {
    if (interactableValue && IsActiveAndEnabled() && !longPressed) {
        Click();
    }
}

void UiButton::OnSelect() {
    selected = interactableValue;
    Refresh(false);
}

void UiButton::OnDeselect() {
    selected = false;
    Refresh(false);
}

void UiButton::Awake() {
    if (!target) {
        target = GetComponent<Graphic>();
    }
}

void UiButton::OnEnable() {
    Refresh(true);
}

void UiButton::OnDisable() {
    pointerInside = false;
    pointerDown = false;
    selected = false;
    Refresh(true);
}

void UiButton::Update() {
    FollowHeldPress();
    if (!fading) {
        return;
    }
    fadeTime += GetEngine().Time().DeltaTime();
    const float t = fadeTime >= colorSet.fadeDuration ? 1.0f : fadeTime / colorSet.fadeDuration;
    fading = t < 1;
    if (target) {
        target->SetStateTint(UiColor::Lerp(fadeFrom, fadeTo, t));
    }
}

void UiButton::FollowHeldPress() {
    if (!pointerDown || longPressed || longPressListeners.empty()) {
        return;
    }
    heldTime += GetEngine().Time().DeltaTime();
    if (heldTime < kLongPressSeconds) {
        return;
    }
    longPressed = true;
    const std::vector<std::function<void()>> calls = longPressListeners;
    for (const auto& call : calls) {
        call();
    }
}

void UiButton::RemapReferences(const CloneMap& map) {
    map.Remap(target);
}

ButtonState UiButton::Evaluate() const {
    if (!interactableValue) {
        return ButtonState::Disabled;
    }
    if (pointerDown && pointerInside) {
        return ButtonState::Pressed;
    }
    if (selected) {
        return ButtonState::Selected;
    }
    return pointerInside ? ButtonState::Highlighted : ButtonState::Normal;
}

void UiButton::Refresh(bool instant) {
    const ButtonState next = Evaluate();
    if (next == stateValue && !instant) {
        return;
    }
    stateValue = next;
    fadeTo = StateColor(next);
    if (!target) {
        fading = false;
        return;
    }
    if (instant || !(colorSet.fadeDuration > 0)) {
        target->SetStateTint(fadeTo);
        fading = false;
        return;
    }
    fadeFrom = target->stateTint();
    fadeTime = 0;
    fading = true;
}
