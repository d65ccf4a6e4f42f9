#pragma once
// TabIcon: one icon of the tab bar, on a copy of the bar's icon template. It holds the icon's parts
// and paints them with the theme when it is created. Three marks stay apart: the selected tab is
// enlarged and filled in the grid's selection colour, a mouse over an icon draws a faint outline and
// no fill, and a palette tab carries its own mark (a colour strip in the template).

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
    // The outline shown while a mouse rests on the icon, and the fill inside it, which keeps the
    // background's colour so that only the edge shows.
    SceneObject* Hover = nullptr;
    UiImage* HoverFill = nullptr;

    // Fills the background in the selection colour, or back in the icon background's.
    void MarkSelected(bool selected);

  protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    // Whether Transform is the object's own rectangle, so that a copy takes its own.
    bool ownTransform = true;
};
