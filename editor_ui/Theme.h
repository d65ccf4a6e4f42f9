#pragma once
// Theme: the interface's one colour scheme. The nine colours are shared read-only values (parsed from
// their HTML notation on every read); a Theme component in the scene paints its listed backgrounds,
// borders, labels and buttons with them when it is created.

#include "platform/base/RgbaColor.h"
#include "platform/scene/Component.h"

#include <vector>

class UiButton;
class UiImage;
class UiText;

class Theme : public Component {
  public:
    static RgbaColor Background();
    static RgbaColor Icon();
    static RgbaColor IconBackground();
    static RgbaColor PartSelected();
    static RgbaColor Border();
    static RgbaColor ButtonText();
    static RgbaColor ButtonNormal();
    static RgbaColor ButtonHighlighted();
    static RgbaColor ButtonPressed();

    // Scene lists; empty entries are skipped. MoreButton must be set.
    std::vector<UiImage*> Backgrounds;
    std::vector<UiButton*> Buttons;
    std::vector<UiImage*> Borders;
    std::vector<UiText*> Texts;
    UiButton* MoreButton = nullptr;
    std::vector<UiText*> MoreButtonText;

  protected:
    void Awake() override;
};
