#pragma once
// TabIcon: one icon of the tab bar, on a copy of the bar's icon template. It holds the icon's parts
// and paints them with the theme when it is created.

#include "platform/scene/Component.h"

class LayoutRect;
class UiButton;
class UiImage;

class TabIcon : public ComponentOf<TabIcon> {
  public:
    TabIcon() = default;
    TabIcon(const TabIcon& other);

    // The tab's picture, the icon's frame and its background.
    UiImage* Icon = nullptr;
    UiImage* Border = nullptr;
    UiImage* BG = nullptr;
    // The icon's rectangle, scaled to mark the selected tab: its own object's unless set otherwise.
    LayoutRect* Transform = nullptr;
    // Marker shown only on palette tabs.
    SceneObject* Palette = nullptr;
    // Receives the taps on the icon.
    UiButton* Button = nullptr;
    // Badge shown while the tab's layer is kept by the random button.
    SceneObject* Kept = nullptr;

  protected:
    void Awake() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    // Whether Transform is the object's own rectangle, so that a copy takes its own.
    bool ownTransform = true;
};
