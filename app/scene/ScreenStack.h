#pragma once
// ScreenStack: the one order of what lies on the screen, lowest first. The editor canvas keeps its
// top-level objects in this order (a banner view made later is moved into its place at once); the
// alert dialogs and the test ad screens draw on canvases of their own sorted above it. Every layer
// from the panels up spreads a dimmed layer over the whole screen that takes the taps, so the
// topmost open layer takes all input and the layers under it none.
//
//   Editor         the avatar's square with its buttons, the tab view (tab bar, grid, palette)
//   Banner         the offline banner view (a network banner is the ad network's own, on top)
//   UnlockOffer    the "Unlock all" button, with the unlock panel it opens just above it
//   Panels         menu, slot window, consent and age question, rate prompt
//   Game           the memory game
//   ExportOverlay  the export's progress
//   Dialogs        the unlock notice, the launch's loading screen, the alert dialogs (own canvas)
//   FullScreenAds  interstitials and rewarded videos (own canvas)

#include "platform/scene/Component.h"

#include <utility>
#include <vector>

class NativeDialogs;

enum class ScreenLayer { Editor, Banner, UnlockOffer, Panels, Game, ExportOverlay, Dialogs, FullScreenAds };

class ScreenStack : public Component {
  public:
    // The canvas sorting orders of the layers drawn on canvases of their own.
    static constexpr int kEditorOrder = 0;
    static constexpr int kDialogsOrder = 1000;
    static constexpr int kFullScreenAdsOrder = 2000;

    // Puts a top-level object of the editor into its layer; objects not placed are Editor, but a
    // banner view that the offline banners make later is Banner.
    void Place(SceneObject& object, ScreenLayer layer);
    ScreenLayer LayerOf(const SceneObject& object) const;
    // Reorders the editor's top-level objects by layer, keeping the order inside each layer.
    void Arrange();
    bool InOrder() const;
    // Whether anything of layer `lowest` or above is open: an active placed object (a panel inside
    // a top-level object may be placed too, for this question only) or an alert dialog. `except`
    // does not count (the asking panel itself).
    bool IsOpenFrom(ScreenLayer lowest, const SceneObject* except = nullptr) const;

  protected:
    void LateUpdate() override;

  private:
    std::vector<std::pair<const SceneObject*, ScreenLayer>> placed;
};
