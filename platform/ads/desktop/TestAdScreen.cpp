#include "platform/ads/desktop/TestAdScreen.h"

#include "platform/ads/desktop/TestAdNetwork.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

// Canvas units of a 1080 × 1920 reference.
constexpr float kInset = 60;
constexpr float kButtonWidth = 300;
constexpr float kButtonHeight = 110;
constexpr float kTitleSize = 64;
constexpr float kCaptionSize = 44;

void Span(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin = {}, Vec2 offsetMax = {}) {
    LayoutRect& layout = object.Layout();
    layout.SetAnchorMin(anchorMin);
    layout.SetAnchorMax(anchorMax);
    layout.SetPivot({0.5f, 0.5f});
    layout.SetOffsetMin(offsetMin);
    layout.SetOffsetMax(offsetMax);
}

UiImage& Panel(SceneObject& object, RgbaColor color, float radius = 0) {
    UiImage& image = object.AddComponent<UiImage>();
    image.SetColor(color);
    image.SetCornerRadius(radius);
    return image;
}

UiText& Label(SceneObject& object, std::string text, float size, RgbaColor color) {
    UiText& label = object.AddComponent<UiText>();
    label.SetText(std::move(text));
    label.SetColor(color);
    label.SetAlignment(HAlign::Center, VAlign::Middle);
    label.SetBold(true);
    label.SetWrap(false);
    label.SetBestFit(true, size / 2, size);
    label.SetFontSize(size);
    return label;
}

} // namespace

TestAdScreen& TestAdScreen::Build(SceneObject& sceneRoot, const TestAdStyle& style) {
    SceneObject& object = sceneRoot.CreateChild(std::string(ObjectName));
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.SetReferenceResolution({1080, 1920});
    canvas.SetSortingOrder(kSortingOrder);
    TestAdScreen& screen = object.AddComponent<TestAdScreen>();
    screen.BuildBanner(style);
    screen.BuildFullScreen(style);
    return screen;
}

void TestAdScreen::AddNetwork(TestAdNetwork& network) {
    networks.push_back(&network);
    network.Attach(this);
}

void TestAdScreen::RemoveNetwork(TestAdNetwork& network) {
    std::erase(networks, &network);
}

void TestAdScreen::Update() {
    const double now = GetEngine().Time().PreciseTime();
    for (TestAdNetwork* network : networks) {
        network->Tick(now);
    }
    if (current) {
        current->Tick(now);
    }
}

TestAdScreen::~TestAdScreen() {
    DetachNetworks();
}

void TestAdScreen::OnDestroy() {
    DetachNetworks();
}

void TestAdScreen::DetachNetworks() {
    for (TestAdNetwork* network : networks) {
        network->Attach(nullptr);
    }
    networks.clear();
    current = nullptr;
}

UiButton& TestAdScreen::AddButton(SceneObject& parent, const std::string& name, const std::string& text,
                                  const TestAdStyle& style) {
    SceneObject& object = parent.CreateChild(name);
    UiImage& face = Panel(object, style.accent, kButtonHeight / 2);
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& label = object.CreateChild("Caption");
    Span(label, {0, 0}, {1, 1}, {16, 8}, {-16, -8});
    Label(label, text, kCaptionSize, style.card).SetRaycastTarget(false);
    return button;
}

void TestAdScreen::BuildBanner(const TestAdStyle& style) {
    banner = &Object().CreateChild("Banner");
    Span(*banner, {0, 0}, {1, 0});
    Panel(*banner, style.accent);
    UiButton& tap = banner->AddComponent<UiButton>();
    tap.AddClickListener([this] { TapBanner(); });
    SceneObject& label = banner->CreateChild("Label");
    Span(label, {0, 0}, {1, 1}, {24, 4}, {-24, -4});
    Label(label, "Test ad \xC2\xB7 banner", kCaptionSize, style.card).SetRaycastTarget(false);
    banner->SetActive(false);
}

void TestAdScreen::BuildFullScreen(const TestAdStyle& style) {
    fullScreen = &Object().CreateChild("FullScreen");
    Span(*fullScreen, {0, 0}, {1, 1});
    Panel(*fullScreen, style.dim); // takes every tap behind it
    SceneObject& card = fullScreen->CreateChild("Card");
    Span(card, {0, 0}, {1, 1}, {kInset, kInset}, {-kInset, -kInset});
    Panel(card, style.card, 48);
    UiButton& body = card.AddComponent<UiButton>();
    body.AddClickListener([this] {
        if (current) {
            current->Tap();
        }
    });
    SceneObject& heading = card.CreateChild("Title");
    Span(heading, {0, 0.5f}, {1, 0.5f}, {kInset, 20}, {-kInset, 20 + 2 * kTitleSize});
    title = &Label(heading, "", kTitleSize, style.text);
    title->SetRaycastTarget(false);
    SceneObject& line = card.CreateChild("Caption");
    Span(line, {0, 0.5f}, {1, 0.5f}, {kInset, -20 - 2 * kCaptionSize}, {-kInset, -20});
    caption = &Label(line, "", kCaptionSize, style.text);
    caption->SetRaycastTarget(false);
    UiButton& skip = AddButton(card, "Skip", "Skip", style);
    Span(skip.Object(), {1, 0}, {1, 0}, {-kInset - kButtonWidth, kInset}, {-kInset, kInset + kButtonHeight});
    skip.AddClickListener([this] {
        if (current && current->CanSkip()) {
            current->Skip();
        }
    });
    UiButton& close = AddButton(card, "Close", "Close", style);
    Span(close.Object(), {1, 1}, {1, 1}, {-kInset - kButtonWidth, -kInset - kButtonHeight},
         {-kInset, -kInset});
    close.AddClickListener([this] {
        if (current && current->CanClose()) {
            current->Close();
        }
    });
    skipButton = &skip.Object();
    closeButton = &close.Object();
    fullScreen->SetActive(false);
}

void TestAdScreen::ShowBanner(const void* owner, float heightPixels, BannerEdge edge,
                              std::function<void()> onTap) {
    bannerOwner = owner;
    bannerTap = std::move(onTap);
    // Screen pixels to this canvas's units.
    const Canvas* canvas = GetComponent<Canvas>();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    const float height = heightPixels / scale;
    LayoutRect& layout = banner->Layout();
    const float width = height * kBannerAspect;
    layout.SetAnchorMin({edge == BannerEdge::Right ? 1.0f : 0.0f, 0});
    layout.SetAnchorMax({edge == BannerEdge::Left ? 0.0f : 1.0f, 0});
    layout.SetOffsetMin({edge == BannerEdge::Right ? -width : 0, 0});
    layout.SetOffsetMax({edge == BannerEdge::Left ? width : 0, height});
    banner->SetActive(true);
}

void TestAdScreen::HideBanner(const void* owner) {
    if (owner != bannerOwner) {
        return;
    }
    bannerOwner = nullptr;
    bannerTap = nullptr;
    banner->SetActive(false);
}

void TestAdScreen::TapBanner() {
    if (bannerTap) {
        std::function<void()> tap = bannerTap;
        tap();
    }
}

bool TestAdScreen::Open(TestFullScreenAd& ad, const std::string& heading) {
    if (current) {
        return false;
    }
    current = &ad;
    title->SetText(heading);
    caption->SetText("");
    Refresh();
    fullScreen->SetActive(true);
    return true;
}

void TestAdScreen::SetCaption(const std::string& text) {
    caption->SetText(text);
}

void TestAdScreen::Refresh() {
    skipButton->SetActive(current && current->CanSkip());
    closeButton->SetActive(current && current->CanClose());
}

void TestAdScreen::Dismiss(const TestFullScreenAd& ad) {
    if (current != &ad) {
        return;
    }
    current = nullptr;
    fullScreen->SetActive(false);
}

Status TestAdScreen::Act(std::string_view action) {
    if (action == "tap" && !current) {
        if (!bannerTap) {
            return MakeError("no test ad on screen to tap");
        }
        TapBanner();
        return {};
    }
    if (!current) {
        return MakeError("no full-screen test ad on screen");
    }
    TestFullScreenAd& ad = *current;
    if (action == "complete") {
        ad.Complete();
    } else if (action == "skip") {
        if (!ad.CanSkip()) {
            return MakeError("the test ad on screen cannot be skipped");
        }
        ad.Skip();
    } else if (action == "close") {
        if (!ad.CanClose()) {
            return MakeError("the test ad on screen cannot be closed yet");
        }
        ad.Close();
    } else if (action == "tap") {
        ad.Tap();
    } else {
        return MakeError("unknown ad action '" + std::string(action) + "'");
    }
    return {};
}
