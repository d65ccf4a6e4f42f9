#include "app/ShowcaseScene.h"

#include "app/scene/UiBuilder.h"
#include "platform/base/Log.h"
#include "platform/files/ResourceStore.h"
#include "platform/native/NativeGallery.h"
#include "platform/pictures/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// The theme: wine ink on white cards over a soft rose screen, as the app icon is drawn.
constexpr RgbaColor kInk = UiBuilder::Hex(0x5A2235);
constexpr RgbaColor kMuted = UiBuilder::Hex(0xA27483);
constexpr RgbaColor kAccent = UiBuilder::Hex(0xE0607E);
constexpr RgbaColor kAccentSoft = UiBuilder::Hex(0xFBD6E0);
constexpr RgbaColor kRow = UiBuilder::Hex(0xFDF0F3);
constexpr RgbaColor kShadow = UiBuilder::Hex(0x8C3A52, 0.12f);
constexpr RgbaColor kOnAccent = RgbaColor::white;
constexpr RgbaColor kSubtitle = UiBuilder::Hex(0xFFFFFF, 0.85f);

// Sizes in canvas units: 1080 across an upright phone.
constexpr float kMargin = 48;
constexpr float kGap = 32;
constexpr float kPad = 32;
constexpr float kCardRadius = 36;
constexpr float kShadowDrop = 8;
constexpr float kHeaderHeight = 200;
constexpr float kHeadingHeight = 60;
constexpr float kChipHeight = 96;
constexpr float kChipGap = 20;
constexpr float kGreetingsHeight = kPad + kHeadingHeight + 16 + 4 * kChipHeight + 3 * kChipGap + kPad;
constexpr float kRowHeight = 104;
constexpr float kRowPitch = 116;
constexpr float kMinListHeight = 360;
constexpr float kPictureSide = 208;
constexpr float kStatusHeight = 72;
constexpr float kButtonHeight = 120;
constexpr float kActionsHeight = kPad + kPictureSide + kPad;

struct Greeting {
    const char* script;
    const char* text;
    const char* language;
    RgbaColor color;
};

constexpr Greeting kGreetings[] = {
    {"Latin", "Hello", "en", UiBuilder::Hex(0xFFE3EB)},
    {"Cyrillic", "Привет", "ru", UiBuilder::Hex(0xFFEEDB)},
    {"Greek", "Γειά σου", "el", UiBuilder::Hex(0xFFF5D6)},
    {"Arabic", "مرحبا", "ar", UiBuilder::Hex(0xE3F5E9)},
    {"Thai", "สวัสดี", "th", UiBuilder::Hex(0xDDF2F5)},
    {"Japanese", "こんにちは", "ja", UiBuilder::Hex(0xE3ECFF)},
    {"Korean", "안녕하세요", "ko", UiBuilder::Hex(0xEEE6FF)},
    {"Chinese", "你好", "zh", UiBuilder::Hex(0xF8E2F3)},
};

struct LayerRow {
    const char* icon;
    const char* title;
};

constexpr LayerRow kLayers[] = {
    {"background", "Background"},
    {"body", "Body"},
    {"head", "Head"},
    {"ears", "Ears"},
    {"eyes", "Eyes"},
    {"brows", "Brows"},
    {"nose", "Nose"},
    {"mouth", "Mouth"},
    {"hair", "Hair"},
    {"facial_hair", "Facial hair"},
    {"clothes", "Clothes"},
    {"accessory", "Accessory"},
    {"details", "Details"},
};
constexpr int kLayerCount = int(std::size(kLayers));

std::shared_ptr<Sprite> LoadSprite(Engine& engine, const std::string& path) {
    ResourceStore* store = engine.FindService<ResourceStore>();
    return store ? store->LoadSprite(path) : nullptr;
}

// A card: a soft shadow under a rounded face, with room for its contents above both.
SceneObject& Card(SceneObject& root, std::string name, RgbaColor face) {
    SceneObject& card = root.CreateChild(std::move(name));
    SceneObject& shadow = card.CreateChild("Shadow");
    UiBuilder::Span(shadow, {0, 0}, {1, 1}, {0, -kShadowDrop}, {0, -kShadowDrop});
    UiBuilder::Panel(shadow, kShadow, kCardRadius).SetRaycastTarget(false);
    SceneObject& faceObject = card.CreateChild("Face");
    UiBuilder::Fill(faceObject);
    UiBuilder::Panel(faceObject, face, kCardRadius);
    return card;
}

void BuildHeader(Engine& engine, SceneObject& root) {
    SceneObject& header = Card(root, "Header", kAccent);
    SceneObject& icon = header.CreateChild("Icon");
    UiBuilder::FromTopLeft(icon, 28, 24, 152, 152);
    if (auto sprite = LoadSprite(engine, "app_icon")) {
        UiBuilder::Picture(icon, std::move(sprite));
    } else {
        UiBuilder::Panel(icon, kAccentSoft, 36).SetRaycastTarget(false);
    }
    SceneObject& title = header.CreateChild("Title");
    UiBuilder::TopBand(title, 36, 84, 208, kPad);
    UiBuilder::Label(title, "Avatar Maker", 68, kOnAccent, HAlign::Left, true);
    SceneObject& subtitle = header.CreateChild("Subtitle");
    UiBuilder::TopBand(subtitle, 118, 48, 208, kPad);
    UiBuilder::Label(subtitle, "Every widget on one screen", 38, kSubtitle);
}

void BuildGreetings(SceneObject& root) {
    SceneObject& card = Card(root, "Greetings", RgbaColor::white);
    SceneObject& heading = card.CreateChild("Heading");
    UiBuilder::TopBand(heading, kPad, kHeadingHeight, kPad + 8, kPad);
    UiBuilder::Label(heading, "Hello in eight scripts", 46, kInk, HAlign::Left, true);
    for (int i = 0; i < int(std::size(kGreetings)); ++i) {
        const Greeting& greeting = kGreetings[i];
        const float column = float(i % 2);
        const float top = kPad + kHeadingHeight + 16 + float(i / 2) * (kChipHeight + kChipGap);
        SceneObject& chip = card.CreateChild(greeting.script);
        UiBuilder::Span(chip, {0.5f * column, 1}, {0.5f * column + 0.5f, 1},
                        {column == 0 ? kPad : kChipGap / 2, -top - kChipHeight},
                        {column == 0 ? -kChipGap / 2 : -kPad, -top});
        UiBuilder::Panel(chip, greeting.color, kChipHeight / 2);
        // Taller than the chip: scripts with tall lines (Arabic, Thai) keep their size when fitted.
        SceneObject& label = chip.CreateChild("Label");
        UiBuilder::Span(label, {0, 0}, {1, 1}, {16, -kChipHeight / 4}, {-16, kChipHeight / 4});
        UiBuilder::Label(label, greeting.text, 46, kInk, HAlign::Center).SetLanguage(greeting.language);
    }
}

SceneObject& LayerListRow(Engine& engine, SceneObject& content, int index) {
    const LayerRow& layer = kLayers[index];
    SceneObject& row = content.CreateChild("Row" + std::to_string(index));
    UiBuilder::TopBand(row, float(index) * kRowPitch, kRowHeight, 8, 8);
    UiBuilder::Panel(row, kRow, 28).SetRaycastTarget(false);
    SceneObject& icon = row.CreateChild("Icon");
    UiBuilder::FromTopLeft(icon, 20, 12, 80, 80);
    if (auto sprite = LoadSprite(engine, std::string("icons/") + layer.icon)) {
        UiBuilder::Picture(icon, std::move(sprite));
    } else {
        UiBuilder::Panel(icon, kAccentSoft, 40).SetRaycastTarget(false);
    }
    SceneObject& name = row.CreateChild("Name");
    UiBuilder::Span(name, {0, 0}, {1, 1}, {128, 0}, {-24, 0});
    UiBuilder::Label(name, layer.title, 44, kInk);
    return row;
}

std::string ScrolledText(Vec2 normalised) {
    // 1 is the top; past an end (a rubber band) still reads as that end.
    const float scrolled = std::clamp(1 - normalised.y, 0.0f, 1.0f);
    return "Scrolled " + std::to_string(int(std::lround(scrolled * 100))) + " %";
}

void BuildLayers(Engine& engine, SceneObject& root) {
    SceneObject& card = Card(root, "Layers", RgbaColor::white);
    SceneObject& heading = card.CreateChild("Heading");
    UiBuilder::TopBand(heading, kPad, kHeadingHeight, kPad + 8, kPad);
    UiBuilder::Label(heading, "Layers", 46, kInk, HAlign::Left, true);
    SceneObject& position = card.CreateChild("Position");
    UiBuilder::TopBand(position, kPad, kHeadingHeight, kPad, kPad + 8);
    UiText& positionLabel = UiBuilder::Label(position, ScrolledText({0, 1}), 36, kMuted, HAlign::Right);

    SceneObject& view = card.CreateChild("View");
    UiBuilder::Span(view, {0, 0}, {1, 1}, {kPad - 8, 24}, {8 - kPad, -(kPad + kHeadingHeight + 16)});
    UiBuilder::Panel(view, RgbaColor::white); // takes the drags that start between rows
    view.AddComponent<RectMask>();
    SceneObject& content = view.CreateChild("Content");
    const float contentHeight = float(kLayerCount) * kRowPitch - (kRowPitch - kRowHeight);
    UiBuilder::Span(content, {0, 1}, {1, 1}, {0, -contentHeight}, {0, 0});
    content.Layout().SetPivot({0.5f, 1});
    for (int i = 0; i < kLayerCount; ++i) {
        LayerListRow(engine, content, i);
    }
    ScrollView& scroll = view.AddComponent<ScrollView>();
    scroll.SetContent(&content);
    scroll.AddValueChangedListener(
        [&positionLabel](Vec2 normalised) { positionLabel.SetText(ScrolledText(normalised)); });
}

void ShowPick(GalleryPick pick, UiText& status, UiImage& thumb) {
    if (!pick.Picked()) {
        status.SetText("No picture: " + pick.error);
        return;
    }
    if (!pick.picture) {
        Log::Warning("Showcase: " + pick.picture.error());
        status.SetText("Cannot show it: " + pick.picture.error());
        return;
    }
    auto texture = std::make_shared<Texture>(std::move(pick.picture.value()));
    status.SetText("Picked " + texture->name() + " (" + std::to_string(texture->width()) + " × " +
                   std::to_string(texture->height()) + ")");
    thumb.SetSprite(Sprite::Create(std::move(texture)));
    thumb.SetColor(RgbaColor::white);
}

void PickPicture(Engine& engine, UiText& status, UiImage& thumb) {
    NativeGallery* gallery = engine.FindService<NativeGallery>();
    if (!gallery) {
        status.SetText("No gallery on this device");
        return;
    }
    gallery->PickImage(false,
                       [&status, &thumb](GalleryPick pick) { ShowPick(std::move(pick), status, thumb); });
}

UiButton& Button(SceneObject& parent, std::string name, std::string text, RgbaColor face, RgbaColor ink) {
    SceneObject& object = parent.CreateChild(std::move(name));
    UiBuilder::Panel(object, face, kButtonHeight / 2);
    UiButton& button = object.AddComponent<UiButton>();
    SceneObject& label = object.CreateChild("Label");
    UiBuilder::Span(label, {0, 0}, {1, 1}, {24, 0}, {-24, 0});
    UiBuilder::Label(label, std::move(text), 44, ink, HAlign::Center, true);
    return button;
}

void BuildActions(Engine& engine, SceneObject& root) {
    SceneObject& card = Card(root, "Actions", RgbaColor::white);
    SceneObject& picture = card.CreateChild("Picture");
    UiBuilder::FromTopLeft(picture, kPad, kPad, kPictureSide, kPictureSide);
    UiBuilder::Panel(picture, kRow, 32).SetRaycastTarget(false);
    SceneObject& thumbObject = picture.CreateChild("Thumb");
    UiBuilder::Fill(thumbObject, 16);
    UiImage& thumb = UiBuilder::Picture(thumbObject, LoadSprite(engine, "MediaIcon"));

    const float left = kPad + kPictureSide + 28;
    SceneObject& statusObject = card.CreateChild("Status");
    UiBuilder::TopBand(statusObject, kPad + 4, kStatusHeight, left + 8, kPad);
    UiText& status = UiBuilder::Label(statusObject, "Not tapped yet", 42, kInk);

    SceneObject& buttons = card.CreateChild("Buttons");
    UiBuilder::TopBand(buttons, kPad + kPictureSide - kButtonHeight, kButtonHeight, left, kPad);
    UiButton& tap = Button(buttons, "Tap", "Tap me", kAccent, kOnAccent);
    UiBuilder::Span(tap.Object(), {0, 0}, {0.5f, 1}, {0, 0}, {-kChipGap / 2, 0});
    // Buttons call copies of their listeners, so the count lives outside the listener.
    tap.AddClickListener([&status, taps = std::make_shared<int>(0)] {
        ++*taps;
        status.SetText("Tapped " + std::to_string(*taps) + (*taps == 1 ? " time" : " times"));
    });
    UiButton& pick = Button(buttons, "Pick", "Pick a picture", kAccentSoft, kInk);
    UiBuilder::Span(pick.Object(), {0.5f, 0}, {1, 1}, {kChipGap / 2, 0}, {0, 0});
    pick.AddClickListener([&engine, &status, &thumb] { PickPicture(engine, status, thumb); });
}

// Places a card with its top-left corner at (x, y) below the canvas's top-left corner.
void Place(SceneObject& root, const char* card, float x, float y, float width, float height) {
    UiBuilder::FromTopLeft(*root.Find(card), x, y, width, height);
}

} // namespace

SceneObject& ShowcaseScene::Build(Engine& engine) {
    SceneObject& root = engine.CreateObject("Showcase");
    root.AddComponent<Canvas>();
    BuildHeader(engine, root);
    BuildGreetings(root);
    BuildLayers(engine, root);
    BuildActions(engine, root);
    Layout(root);
    return root;
}

void ShowcaseScene::Layout(SceneObject& root) {
    const Vec2 size = root.Layout().Size();
    const float top = kMargin + kHeaderHeight + kGap + kGreetingsHeight + kGap;
    if (size.x <= size.y) {
        // One column: the list takes what the other cards leave.
        const float width = size.x - 2 * kMargin;
        const float list = std::max(kMinListHeight, size.y - top - kGap - kActionsHeight - kMargin);
        Place(root, "Header", kMargin, kMargin, width, kHeaderHeight);
        Place(root, "Greetings", kMargin, kMargin + kHeaderHeight + kGap, width, kGreetingsHeight);
        Place(root, "Layers", kMargin, top, width, list);
        Place(root, "Actions", kMargin, top + list + kGap, width, kActionsHeight);
        return;
    }
    // Two columns: header and greetings at the left, the list and the actions at the right.
    const float width = (size.x - 3 * kMargin) / 2;
    const float right = 2 * kMargin + width;
    const float list = std::max(kMinListHeight, size.y - 2 * kMargin - kGap - kActionsHeight);
    Place(root, "Header", kMargin, kMargin, width, kHeaderHeight);
    Place(root, "Greetings", kMargin, kMargin + kHeaderHeight + kGap, width, kGreetingsHeight);
    Place(root, "Layers", right, kMargin, width, list);
    Place(root, "Actions", right, kMargin + list + kGap, width, kActionsHeight);
}
