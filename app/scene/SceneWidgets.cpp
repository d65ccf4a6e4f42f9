#include "app/scene/SceneWidgets.h"

#include "app/scene/SceneAssembly.h"
#include "app/scene/UiBuilder.h"

#include "editor_ui/Theme.h"

#include "platform/pictures/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CardFit.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

// The glyph's inset as a share of the button's side, so that a button shrunk to fit keeps its glyph.
constexpr float kGlyphInset = 22.0f / SceneWidgets::kToolSide;
constexpr float kDim = 0.45f;

} // namespace

SceneObject& SceneWidgets::Overlay(SceneObject& parent, const std::string& name) {
    SceneObject& overlay = parent.CreateChild(name);
    UiBuilder::Fill(overlay);
    UiBuilder::Panel(overlay, {0.13f, 0.04f, 0.08f, kDim}); // takes the taps behind it
    overlay.SetActive(false);
    return overlay;
}

SceneObject& SceneWidgets::Card(SceneAssembly& a, SceneObject& overlay, float width, float height) {
    SceneObject& card = overlay.CreateChild("Card");
    UiBuilder::Span(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {-width / 2, -height / 2}, {width / 2, height / 2});
    UiBuilder::Panel(card, RgbaColor::white, kCardRadius);
    CardFit& fit = card.AddComponent<CardFit>();
    fit.designSize = {width, height};
    fit.bannerHeight = a.bannerHeight;
    return card;
}

SceneObject& SceneWidgets::ScrollingCard(SceneAssembly& a, SceneObject& overlay, float width, float height,
                                         float header, float footer) {
    SceneObject& card = Card(a, overlay, width, height);
    card.AddComponent<RectMask>();
    ScrollView& scroll = card.AddComponent<ScrollView>();
    scroll.SetAxes(false, true);
    scroll.SetMovementType(ScrollMovement::Clamped);
    SceneObject& body = card.CreateChild("Body");
    LayoutRect& layout = body.Layout();
    layout.SetAnchorMin({0, 1});
    layout.SetAnchorMax({1, 1});
    layout.SetPivot({0, 1});
    layout.SetSizeDelta({0, height});
    layout.SetAnchoredPosition({0, 0});
    scroll.SetContent(&body);
    // The bands hide the body that scrolls under them and take its taps there.
    SceneObject& top = card.CreateChild("HeaderBand");
    UiBuilder::TopBand(top, 0, header);
    UiBuilder::Panel(top, RgbaColor::white, kCardRadius);
    SceneObject& bottom = card.CreateChild("FooterBand");
    UiBuilder::BottomBand(bottom, 0, footer);
    UiBuilder::Panel(bottom, RgbaColor::white, kCardRadius);
    CardFit& fit = *card.GetComponent<CardFit>();
    fit.header = header;
    fit.footer = footer;
    fit.bodyScrolls = true;
    fit.body = &scroll;
    return body;
}

UiButton& SceneWidgets::CloseButton(SceneAssembly& a, SceneObject& card) {
    UiButton& close = RoundButton(a, card, "Close", "ui/close");
    UiBuilder::Span(close.Object(), {1, 1}, {1, 1}, {-kToolSide - 24, -kToolSide - 24}, {-24, -24});
    return close;
}

UiButton& SceneWidgets::RoundButton(SceneAssembly& a, SceneObject& parent, const std::string& name,
                                    const std::string& glyph) {
    SceneObject& object = parent.CreateChild(name);
    UiImage& face = UiBuilder::Picture(object, a.LoadSprite("ui/button"));
    face.SetRaycastTarget(true);
    if (!face.sprite()) {
        face.SetColor(RgbaColor::white);
        face.SetCornerRadius(kToolSide / 2);
    }
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& icon = object.CreateChild("Glyph");
    UiBuilder::Span(icon, {kGlyphInset, kGlyphInset}, {1 - kGlyphInset, 1 - kGlyphInset});
    UiBuilder::Picture(icon, a.LoadSprite(glyph));
    a.theme->Buttons.push_back(&button);
    return button;
}

UiButton& SceneWidgets::FilledButton(SceneObject& parent, const std::string& name, float height,
                                     float fontSize) {
    SceneObject& object = parent.CreateChild(name);
    UiImage& face = UiBuilder::Panel(object, Theme::ButtonText(), height / 2);
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& label = object.CreateChild("Caption");
    UiBuilder::Fill(label, 16);
    UiBuilder::Label(label, name, fontSize, RgbaColor::white, HAlign::Center, true);
    return button;
}

SceneObject& SceneWidgets::ClosablePanel(SceneAssembly& a, const std::string& name, float height) {
    SceneObject& panel = Overlay(a.root, name);
    SceneObject& card = Card(a, panel, 860, height);
    UiButton& close = CloseButton(a, card);
    close.AddClickListener([&panel] { panel.SetActive(false); });
    return panel;
}
