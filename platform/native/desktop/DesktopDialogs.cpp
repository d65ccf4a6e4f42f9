#include "platform/native/desktop/DesktopDialogs.h"

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CardFit.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cassert>

namespace {

// The theme's colours, 8-bit levels.
constexpr RgbaColor Rgb(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}
constexpr RgbaColor kBackground = Rgb(0xFB, 0xEE, 0xF0);
constexpr RgbaColor kBorder = Rgb(0xFF, 0xAD, 0xBB);
constexpr RgbaColor kText = Rgb(0x82, 0x2A, 0x3B);
constexpr RgbaColor kButton = Rgb(0xFF, 0xF5, 0xF7);
constexpr RgbaColor kButtonHighlighted = Rgb(0xFF, 0xD3, 0xDC);
constexpr RgbaColor kButtonPressed = Rgb(0xEA, 0xBD, 0xC6);
constexpr RgbaColor kShade = Rgb(0x82, 0x2A, 0x3B, 0.35f);

// Canvas units of the 1080-unit-wide reference screen.
constexpr float kPanelWidth = 880;
constexpr float kPanelHeight = 640;
constexpr float kBorderWidth = 6;
constexpr float kMargin = 48;
constexpr float kTitleHeight = 96;
constexpr float kButtonHeight = 120;
constexpr float kButtonGap = 24;

SceneObject& Stretched(SceneObject& parent, std::string name, float inset = 0) {
    SceneObject& object = parent.CreateChild(std::move(name));
    object.Layout().SetStretchedInset(inset);
    return object;
}

// A box of the panel from its lower-left corner, in canvas units.
SceneObject& Box(SceneObject& parent, std::string name, Rect rect) {
    SceneObject& object = parent.CreateChild(std::move(name));
    object.Layout().SetBoxFromBottomLeft(rect);
    return object;
}

UiImage& Fill(SceneObject& object, RgbaColor color, float radius) {
    UiImage& image = object.AddComponent<UiImage>();
    image.SetColor(color);
    image.SetCornerRadius(radius);
    return image;
}

UiText& Label(SceneObject& object, const std::string& text, float size, bool bold) {
    UiText& label = object.AddComponent<UiText>();
    label.SetText(text);
    label.SetColor(kText);
    label.SetFontSize(size);
    label.SetBold(bold);
    label.SetBestFit(true, size * 0.5f, size);
    return label;
}

ButtonColors ThemeButtonColors() {
    ButtonColors colors;
    colors.normalColor = kButton;
    colors.highlightedColor = kButtonHighlighted;
    colors.pressedColor = kButtonPressed;
    colors.selectedColor = kButton;
    return colors;
}

} // namespace

void DesktopDialogs::Show(AlertDialog dialog) {
    if (dialog.buttons.empty()) {
        dialog.AddButton("OK", nullptr);
    }
    SceneObject& object = Build(dialog, kSortingOrder + shown++);
    open.push_back({&object, std::move(dialog)});
}

SceneObject& DesktopDialogs::Build(const AlertDialog& dialog, int order) {
    SceneObject& root = engine.CreateObject("AlertDialog");
    root.AddComponent<Canvas>().SetSortingOrder(order);
    Fill(Stretched(root, "Shade"), kShade, 0); // takes the taps meant for what lies behind
    SceneObject& panel = root.CreateChild("Panel");
    panel.Layout().SetSizeDelta({kPanelWidth, kPanelHeight});
    CardFit& fit = panel.AddComponent<CardFit>();
    fit.designSize = {kPanelWidth, kPanelHeight};
    fit.bannerHeight = bannerHeight;
    Fill(panel, kBorder, 36).SetRaycastTarget(true);
    Fill(Stretched(panel, "Face", kBorderWidth), kBackground, 30);
    float inner = kPanelWidth - 2 * kMargin;
    float titleY = kPanelHeight - kMargin - kTitleHeight;
    Label(Box(panel, "Title", {kMargin, titleY, inner, kTitleHeight}), dialog.title, 52, true);
    float messageY = kMargin + kButtonHeight + kMargin / 2;
    Label(Box(panel, "Message", {kMargin, messageY, inner, titleY - messageY - kMargin / 2}), dialog.message,
          40, false);
    std::size_t count = dialog.buttons.size();
    float width = (inner - kButtonGap * static_cast<float>(count - 1)) / static_cast<float>(count);
    const bool mirrored = rightToLeft && rightToLeft();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t slot = mirrored ? count - 1 - i : i;
        float x = kMargin + static_cast<float>(slot) * (width + kButtonGap);
        SceneObject& cell = Box(panel, "Button" + std::to_string(i), {x, kMargin, width, kButtonHeight});
        Fill(cell, RgbaColor::white, 24);
        UiButton& button = cell.AddComponent<UiButton>();
        button.SetColors(ThemeButtonColors());
        SceneObject* dialogObject = &root;
        button.AddClickListener([this, dialogObject, i] { Pressed(dialogObject, i); });
        Label(Stretched(cell, "Label", 8), dialog.buttons[i].label, 44, true);
    }
    return root;
}

void DesktopDialogs::PressButton(std::size_t index) const {
    assert(!open.empty() && "PressButton needs an open dialog");
    SceneObject* button = open.back().object->Find("Panel/Button" + std::to_string(index));
    assert(button && "the dialog has no button of that index");
    button->GetComponent<UiButton>()->Click();
}

// The dialog goes first, so a callback may open the next one.
void DesktopDialogs::Pressed(SceneObject* object, std::size_t button) {
    auto found =
        std::find_if(open.begin(), open.end(), [object](const Open& o) { return o.object == object; });
    if (found == open.end()) {
        return; // a second tap in the frame that closed it
    }
    std::function<void()> callback = std::move(found->dialog.buttons.at(button).pressed);
    open.erase(found);
    object->Destroy();
    if (callback) {
        callback();
    }
}
