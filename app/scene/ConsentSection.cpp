#include "app/scene/ConsentSection.h"

#include "app/scene/SceneAssembly.h"
#include "app/scene/SceneWidgets.h"
#include "app/scene/ScreenStack.h"
#include "app/scene/UiBuilder.h"

#include "ads/GDPR.h"
#include "ads/InternetChecker.h"
#include "ads/PostSplashController.h"
#include "ads/Rater.h"
#include "ads/VKButton.h"
#include "avatar/Layers.h"
#include "editor_ui/Rotator.h"
#include "editor_ui/Theme.h"
#include "localisation/LocalizationUI.h"
#include "menu/MenuController.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <functional>
#include <string>

namespace {

// Canvas units.
constexpr float kCardWidth = 900;
constexpr float kConsentHeight = 1500;
// The consent card's title band and its band of answers, which never scroll away.
constexpr float kConsentHeader = 220;
constexpr float kConsentFooter = 360;
constexpr float kAgeHeight = 720;
constexpr float kInset = 56;
constexpr float kTitleSize = 54;
constexpr float kTextSize = 36;
constexpr float kSmallSize = 30;
constexpr float kButtonHeight = 120;
constexpr float kBoxSide = 72;
// The menu's column of entries: the privacy entry goes below Save and Load.
constexpr float kEntryHeight = 120;
constexpr float kEntryGap = 28;
constexpr int kPrivacyEntryIndex = 2;
constexpr int kRateEntryIndex = 3;
constexpr float kStarsSide = 170;
constexpr float kStarsInset = 28;
constexpr float kMoreAppsSide = 96;
constexpr int kVKEntryIndex = 4;
constexpr float kRateHeight = 640;
constexpr int kLoadingFrames = 8;
constexpr float kLoadingSide = 200;
// The launch interstitial's own unit of the display network.
constexpr const char* kLaunchInterstitialAndroid = "korvel-test/launch-interstitial-android";
constexpr const char* kLaunchInterstitialIos = "korvel-test/launch-interstitial-ios";
const RgbaColor kTipColor = UiBuilder::Hex(0x555555);

// A text of the table that wraps inside its band and shrinks to fit it in long languages.
UiText& Paragraph(SceneAssembly& a, SceneObject& card, const std::string& key, float top, float height,
                  float size, RgbaColor color, bool bold = false) {
    // The key does double duty as object name and text key, and the object is listed with the
    // labels. Best fit may shrink the text to 55 percent of its size, so 36 can drop to 19.8
    // before the band is too small.
    SceneObject& object = card.CreateChild(key);
    UiBuilder::TopBand(object, top, height, kInset, kInset);
    UiText& text = UiBuilder::Label(object, key, size, color, HAlign::Center, bold);
    text.SetWrap(true);
    text.SetBestFit(true, size * 0.55f, size);
    a.labels->goArray.push_back(&object);
    return text;
}

// Makes a button with a centred caption but leaves its placement to the caller, who must position
// the returned button's object. A filled button hands its face and text to the theme lists; an
// unfilled one gets fixed greys and stays out of them, so a caller can recolour it afterwards.
UiButton& WideButton(SceneAssembly& a, SceneObject& parent, const std::string& key, bool filled) {
    SceneObject& object = parent.CreateChild(key);
    UiImage& face = UiBuilder::Panel(object, RgbaColor::white, kButtonHeight / 2);
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& caption = object.CreateChild("Label");
    UiBuilder::Fill(caption, 16);
    UiText& text = UiBuilder::Label(caption, key, kTextSize, Theme::ButtonText(), HAlign::Center, true);
    if (filled) {
        a.theme->Buttons.push_back(&button);
        a.theme->Texts.push_back(&text);
    } else {
        face.SetColor(UiBuilder::Hex(0xEEEEEE));
        text.SetColor(UiBuilder::Hex(0x333333));
    }
    // The button's object is listed here, not the caption child that carries the text; Paragraph
    // lists the object that holds the text itself.
    a.labels->goArray.push_back(&object);
    return button;
}

// The under-16 check box with its label; returns the check mark, shown while the box is ticked.
SceneObject& ChildQuestion(SceneAssembly& a, SceneObject& card, float top, GDPR& gdpr) {
    SceneObject& row = card.CreateChild("gdprchild");
    UiBuilder::TopBand(row, top, kBoxSide, kInset, kInset);
    UiImage& rowFace = UiBuilder::Panel(row, {1, 1, 1, 0.01f});
    UiButton& toggle = row.AddComponent<UiButton>();
    toggle.SetTargetGraphic(&rowFace);
    toggle.AddClickListener([&gdpr] { gdpr.ClickChild(); });
    // The box stands at the start of its line (mirrored with the card in a right-to-left language).
    SceneObject& box = row.CreateChild("Box");
    UiBuilder::FromTopLeft(box, 0, 0, kBoxSide, kBoxSide);
    UiBuilder::Panel(box, UiBuilder::Hex(0x777777), 14);
    SceneObject& inner = box.CreateChild("Inner");
    UiBuilder::Fill(inner, 6);
    UiBuilder::Panel(inner, RgbaColor::white, 10);
    SceneObject& mark = box.CreateChild("Mark");
    UiBuilder::Fill(mark, 14);
    UiBuilder::Panel(mark, Theme::ButtonText(), 6);
    mark.SetActive(false);
    SceneObject& caption = row.CreateChild("Label");
    UiBuilder::Span(caption, {0, 0}, {1, 1}, {kBoxSide + 24, 0}, {0, 0});
    UiBuilder::Label(caption, "gdprchild", kTextSize, UiBuilder::Hex(0x222222));
    a.labels->goArray.push_back(&row);
    return mark;
}

// The title stays at the top and the answers at the bottom; the explanation between them scrolls
// on a screen too short for the whole card.
SceneObject& BuildConsentPanel(SceneAssembly& a, GDPR& gdpr) {
    SceneObject& panel = SceneWidgets::Overlay(a.root, "GDPRPanel");
    SceneObject& body =
        SceneWidgets::ScrollingCard(a, panel, kCardWidth, kConsentHeight, kConsentHeader, kConsentFooter);
    SceneObject& card = *body.Parent();
    Paragraph(a, card, "gdpr", 60, 150, kTitleSize, UiBuilder::Hex(0x111111), true);
    Paragraph(a, body, "gdprtip", 230, 300, kTextSize, UiBuilder::Hex(0x333333));
    Paragraph(a, body, "gdprtip2", 550, 220, kTextSize, UiBuilder::Hex(0x333333));
    UiButton& link = WideButton(a, body, "gdprlink", false);
    UiBuilder::TopBand(link.Object(), 790, 80, kInset * 3, kInset * 3);
    link.Object().GetComponentInChildren<UiText>(true)->SetColor(Theme::ButtonText());
    link.AddClickListener([&gdpr] { gdpr.ClickURL(); });
    gdpr.childMark = &ChildQuestion(a, body, 910, gdpr);
    Paragraph(a, body, "gdprchildnpa", 1000, 120, kSmallSize, kTipColor);
    // Measured from the card's lower edge: "No, thanks" 90 above it, "Yes, I agree" over that.
    constexpr float noBottom = 90, yesBottom = noBottom + kButtonHeight - 20 + 30;
    UiButton& yes = WideButton(a, card, "gdpryes", true);
    UiBuilder::BottomBand(yes.Object(), yesBottom, kButtonHeight, kInset, kInset);
    yes.AddClickListener([&gdpr] { gdpr.ClickYes(); });
    UiButton& no = WideButton(a, card, "gdprno", false);
    UiBuilder::BottomBand(no.Object(), noBottom, kButtonHeight - 20, kInset * 2, kInset * 2);
    no.AddClickListener([&gdpr] { gdpr.ClickNo(); });
    return panel;
}

SceneObject& BuildAgePanel(SceneAssembly& a, GDPR& gdpr) {
    SceneObject& panel = SceneWidgets::Overlay(a.root, "AgePanel");
    SceneObject& card = SceneWidgets::Card(a, panel, kCardWidth, kAgeHeight);
    // The question's heading, then the box and its explanation, then the answer.
    Paragraph(a, card, "agetitle", 50, 100, kTitleSize * 0.8f, UiBuilder::Hex(0x111111), true);
    gdpr.ageChildMark = &ChildQuestion(a, card, 180, gdpr);
    Paragraph(a, card, "gdprchildtip", 270, 180, kTextSize, kTipColor);
    // The answer is the card's one action: filled, where the box above it is a secondary control.
    UiButton& ok = SceneWidgets::FilledButton(card, "okbutton", kButtonHeight, kTextSize);
    a.labels->goArray.push_back(&ok.Object());
    UiBuilder::TopBand(ok.Object(), 490, kButtonHeight, kInset * 2, kInset * 2);
    ok.AddClickListener([&gdpr] { gdpr.ClickAgeOK(); });
    return panel;
}

SceneObject& BuildPrivacyEntry(SceneAssembly& a, GDPR& gdpr) {
    UiButton& entry = WideButton(a, *a.menuEntries, "gdprbutton", true);
    UiBuilder::TopBand(entry.Object(), kPrivacyEntryIndex * (kEntryHeight + kEntryGap), kEntryHeight);
    entry.AddClickListener([&gdpr] { gdpr.OpenPanel(); });
    return entry.Object();
}

SceneObject& BuildRatePanel(SceneAssembly& a, Rater& rater) {
    SceneObject& panel = SceneWidgets::Overlay(a.root, "RatePanel");
    SceneObject& card = SceneWidgets::Card(a, panel, kCardWidth, kRateHeight);
    Paragraph(a, card, "reminder", 70, 220, kTitleSize * 0.8f, UiBuilder::Hex(0x111111), true);
    UiButton& ok = WideButton(a, card, "okbutton", true);
    UiBuilder::TopBand(ok.Object(), 330, kButtonHeight, kInset * 2, kInset * 2);
    ok.AddClickListener([&rater] { rater.ClickOK(); });
    UiButton& cancel = WideButton(a, card, "cancelbutton", false);
    UiBuilder::TopBand(cancel.Object(), 330 + kButtonHeight + 30, kButtonHeight - 20, kInset * 3, kInset * 3);
    cancel.AddClickListener([&rater] { rater.ClickCancel(); });
    // The maker's other apps, under the glyph of a grid of apps.
    UiButton& more = SceneWidgets::RoundButton(a, card, "DeveloperPage", "ui/slots");
    UiBuilder::Span(more.Object(), {0, 1}, {0, 1}, {20, -kMoreAppsSide - 20}, {20 + kMoreAppsSide, -20});
    more.AddClickListener([&rater] { rater.OpenDeveloperPage(); });
    return panel;
}

// The rating prompt from the menu: a row of stars at the start of the entry and its words after them.
void BuildRateEntry(SceneAssembly& a, Rater& rater) {
    SceneObject& object = a.menuEntries->CreateChild("RateButton");
    UiBuilder::TopBand(object, kRateEntryIndex * (kEntryHeight + kEntryGap), kEntryHeight);
    UiImage& face = UiBuilder::Panel(object, RgbaColor::white, kEntryHeight / 2);
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    a.theme->Buttons.push_back(&button);
    // The glyph's square is wider than the entry is tall: the row of stars runs through its middle.
    SceneObject& stars = object.CreateChild("Glyph");
    UiBuilder::Span(stars, {0, 0.5f}, {0, 0.5f}, {kStarsInset, -kStarsSide / 2},
                    {kStarsInset + kStarsSide, kStarsSide / 2});
    UiBuilder::Picture(stars, a.LoadSprite("ui/rate"));
    // Named after its text key, as the table fills labels by their object's name.
    SceneObject& caption = object.CreateChild("ratebutton");
    UiBuilder::Span(caption, {0, 0}, {1, 1}, {kStarsInset + kStarsSide + 8, 8}, {-kStarsInset, -8});
    UiText& text =
        UiBuilder::Label(caption, "ratebutton", kTextSize, Theme::ButtonText(), HAlign::Center, true);
    a.theme->Texts.push_back(&text);
    a.labels->goArray.push_back(&caption);
    // The prompt never opens over the menu: the menu closes and the prompt follows.
    MenuController* menu = a.menu;
    SceneObject* menuPanel = a.menuPanel;
    button.AddClickListener([&rater, menu, menuPanel] {
        if (menu && menuPanel && menuPanel->ActiveSelf()) {
            menu->ClickMenuButton();
        }
        rater.Open();
    });
}

// The maker's VK page: a brand name, the same in every language, so not a text of the table.
void BuildVKEntry(SceneAssembly& a) {
    // Neither the face nor the caption joins the theme lists, so both keep the colours given here.
    SceneObject& object = a.menuEntries->CreateChild("VKButton");
    UiBuilder::TopBand(object, kVKEntryIndex * (kEntryHeight + kEntryGap), kEntryHeight);
    UiImage& face = UiBuilder::Panel(object, UiBuilder::Hex(0x0077FF), kEntryHeight / 2);
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& caption = object.CreateChild("Label");
    UiBuilder::Fill(caption, 16);
    UiBuilder::Label(caption, "VK", kTextSize, RgbaColor::white, HAlign::Center, true);
    VKButton& vk = object.AddComponent<VKButton>();
    button.AddClickListener([&vk] { vk.Click(); });
}

// The screen shown for the second before the launch interstitial: the loading animation on a dim
// layer that takes the taps.
SceneObject& BuildLoadingScreen(SceneAssembly& a) {
    SceneObject& screen = SceneWidgets::Overlay(a.root, "LaunchLoading");
    SceneObject& loading = screen.CreateChild("Loading");
    UiBuilder::Span(loading, {0.5f, 0.5f}, {0.5f, 0.5f}, {-kLoadingSide / 2, -kLoadingSide / 2},
                    {kLoadingSide / 2, kLoadingSide / 2});
    Rotator& rotator = loading.AddComponent<Rotator>();
    // Shows the first frame at once; the loop then gives the rotator the full set, with frame 0
    // included again.
    UiBuilder::Picture(loading, a.LoadSprite("loading/frame_0"));
    for (int i = 0; i < kLoadingFrames; ++i) {
        rotator.cadrs.push_back(a.LoadSprite("loading/frame_" + std::to_string(i)));
    }
    return screen;
}

} // namespace

void ConsentSection::Build(SceneAssembly& a) {
    GDPR& gdpr = a.root.AddComponent<GDPR>();
    gdpr.GDPRLink = "https://avatarmaker.app/privacy";
    gdpr.panel = &BuildConsentPanel(a, gdpr);
    gdpr.agePanel = &BuildAgePanel(a, gdpr);
    gdpr.gdprButton = &BuildPrivacyEntry(a, gdpr);
    MenuController* menu = a.menu;
    gdpr.onAge = [menu](int age) {
        if (menu) {
            menu->UpdateAge(age);
        }
    };
    a.gdpr = &gdpr;
    Rater& rater = a.root.AddComponent<Rater>();
    rater.panel = &BuildRatePanel(a, rater);
    ScreenStack* stack = a.stack;
    SceneObject* ratePanel = rater.panel;
    rater.otherPanelOpen = [stack, ratePanel] { return stack->IsOpenFrom(ScreenLayer::Panels, ratePanel); };
    BuildRateEntry(a, rater);
    a.layers->pictureSaved = [&rater] { rater.OnPictureSaved(); };
    BuildVKEntry(a);
    a.root.AddComponent<InternetChecker>();
    PostSplashController& splash = a.root.AddComponent<PostSplashController>();
    splash.LoadingScreen = &BuildLoadingScreen(a);
    splash.ANDROIDinterstitialId = kLaunchInterstitialAndroid;
    splash.IOSinterstitialId = kLaunchInterstitialIos;
}
