#pragma once
// UiButton: a tappable widget. It tints its target graphic by its state (normal, highlighted under the
// mouse, pressed while a pointer is down on it, selected after a click until the next press elsewhere,
// disabled when not interactable), fading between the state colours on the frame clock, and calls its
// click listeners when a press is released over it. A press that turns into a drag (a scroll) is
// cancelled and does not click.

#include "platform/scene/Component.h"
#include "platform/ui/ButtonColors.h"
#include "platform/ui/PointerHandler.h"

#include <functional>
#include <memory>
#include <vector>

class Graphic;

enum class ButtonState { Normal, Highlighted, Pressed, Selected, Disabled };

class UiButton : public Component, public PointerHandler {
  public:
    UiButton() = default;
    // Copies the settings, not the listeners (a clone is wired by whoever makes it) nor the state.
    UiButton(const UiButton& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<UiButton>(*this); }

    // The graphic whose state tint the button drives; the object's own graphic when none is set at
    // creation.
    Graphic* targetGraphic() const { return target; }
    void SetTargetGraphic(Graphic* graphic);
    const ButtonColors& colors() const { return colorSet; }
    // Takes effect at once (no fade).
    void SetColors(const ButtonColors& colors);
    bool interactable() const { return interactableValue; }
    void SetInteractable(bool value);

    void AddClickListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    // Called once a press has been held kLongPressSeconds on the button; that press then clicks no
    // more. A button without long-press listeners clicks on release however long it was held.
    static constexpr float kLongPressSeconds = 0.5f;
    void AddLongPressListener(std::function<void()> listener) {
        longPressListeners.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners.clear(); }
    // Calls the listeners in the order added, as a tap does (whatever the state).
    void Click();

    ButtonState state() const { return stateValue; }
    // The tint of a state: its colour times the multiplier.
    RgbaColor StateColor(ButtonState state) const;

    unsigned PointerKinds() const override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    ButtonState Evaluate() const;
    void FollowHeldPress();
    // Moves to the state the flags give; `instant` skips the fade.
    void Refresh(bool instant);

    Graphic* target = nullptr;
    ButtonColors colorSet;
    bool interactableValue = true;
    std::vector<std::function<void()>> listeners;
    std::vector<std::function<void()>> longPressListeners;

    ButtonState stateValue = ButtonState::Normal;
    bool pointerInside = false;
    bool pointerDown = false;
    bool selected = false;
    bool fading = false;
    // The press being held: how long, and whether it already counted as a long press.
    float heldTime = 0;
    bool longPressed = false;
    float fadeTime = 0;
    RgbaColor fadeFrom = RgbaColor::white;
    RgbaColor fadeTo = RgbaColor::white;
};
