#include "app/scene/UnlockSection.h"

#include "app/scene/EditorScene.h"
#include "app/scene/SceneAssembly.h"
#include "app/scene/SceneWidgets.h"
#include "app/scene/SquareBandLayout.h"
#include "app/scene/StandIn.h"
#include "app/scene/UiBuilder.h"

#include "avatar/Layers.h"
#include "editor_ui/Theme.h"
#include "localisation/LocalizationUI.h"
#include "unlock/MemoryGameCard.h"
#include "unlock/MemoryGameController.h"
#include "unlock/MemoryGameLayout.h"
#include "unlock/UnlockController.h"

#include "platform/pictures/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CardFit.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <string>

namespace {

// Canvas units.
constexpr float kPillHeight = 104;
constexpr float kOfferWidth = 460;
constexpr float kTextSize = 46;
constexpr float kTimerHeight = 150;
constexpr int kCards = 12;
// The panel's picture of the game's cards: its band under the text, a card's width for its height
// (the card pictures are 256 x 320), the gap between cards and the motif the pair shows.
constexpr float kPictureTop = 586;
constexpr float kPictureHeight = 176;
constexpr float kCardAspect = 256.0f / 320.0f;
constexpr float kPictureGap = 28;
constexpr int kPictureCard = 1;
// The built-in card pictures are "memory/card_0" … as far as they go.
constexpr int kMostPictures = 100;

// A rounded button in the theme's colours with a caption; `key` names it for the text table.
UiButton& PillButton(SceneAssembly& a, SceneObject& parent, const std::string& name, UiText** caption) {
    SceneObject& object = parent.CreateChild(name);
    // A corner radius of half the height, 104 / 2 = 52, rounds the ends completely.
    UiImage& face = UiBuilder::Panel(object, RgbaColor::white, kPillHeight / 2);
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& label = object.CreateChild("Caption");
    UiBuilder::Fill(label, 16);
    // The object's name doubles as the caption's first text. Callers that want the text table to
    // fill it push the object into goArray themselves.
    UiText& text = UiBuilder::Label(label, name, 40, Theme::ButtonText(), HAlign::Center, true);
    a.theme->Buttons.push_back(&button);
    a.theme->Texts.push_back(&text);
    // Callers pass null when they have no need to change the caption later.
    if (caption) {
        *caption = &text;
    }
    return button;
}

// Makes a wrapping text that starts empty. The caller either keeps the returned reference to fill
// it later, as with UnlockText, or registers the object under its text key.
UiText& Paragraph(SceneAssembly& a, SceneObject& object, float size) {
    UiText& text = UiBuilder::Label(object, "", size, Theme::ButtonText(), HAlign::Center, false);
    text.SetWrap(true);
    a.theme->Texts.push_back(&text);
    return text;
}

void BuildOffer(SceneAssembly& a, UnlockController& unlock) {
    // Centred at the top of the avatar's square, which is the canvas's top-right corner either way.
    UiButton& button = PillButton(a, unlock.Object(), "UnlockButton", &unlock.ButtonText);
    const float centre = -EditorScene::kSquare / 2, top = -SceneWidgets::kMargin;
    UiBuilder::Span(button.Object(), {1, 1}, {1, 1}, {centre - kOfferWidth / 2, top - kPillHeight},
                    {centre + kOfferWidth / 2, top});
    button.Object().SetActive(false);
    unlock.Button = &button.Object();
    // Where the square has room beside or below it, the offer goes there, off the avatar.
    if (SquareBandLayout* band =
            a.layers->square ? a.layers->square->GetComponent<SquareBandLayout>() : nullptr) {
        band->offer = &button.Object();
        band->offerSize = {kOfferWidth, kPillHeight};
        band->Arrange();
    }
    a.layers->overSquare.push_back(&button.Object());
    UnlockController* controller = &unlock;
    button.AddClickListener([controller] { controller->UnlockPanel->SetActive(true); });
}

// The game's own cards: a pair face up beside a card face down, as the game deals them.
SceneObject& BuildCardsPicture(SceneAssembly& a, SceneObject& card) {
    SceneObject& pairs = card.CreateChild("Cards");
    UiBuilder::TopBand(pairs, kPictureTop, kPictureHeight);
    const std::shared_ptr<Sprite> back = a.LoadSprite("memory/card_back"),
                                  face = a.LoadSprite("memory/card_face"),
                                  picture = a.LoadSprite("memory/card_" + std::to_string(kPictureCard));
    const float width = kPictureHeight * kCardAspect, span = 3 * width + 2 * kPictureGap;
    for (int i = 0; i < 3; ++i) {
        const bool faceUp = i != 1;
        SceneObject& shown = pairs.CreateChild("Card" + std::to_string(i));
        const float left = -span / 2 + static_cast<float>(i) * (width + kPictureGap);
        UiBuilder::Span(shown, {0.5f, 0}, {0.5f, 1}, {left, 0}, {left + width, 0});
        UiBuilder::Picture(shown, faceUp ? face : back);
        if (faceUp) {
            SceneObject& motif = shown.CreateChild("Image");
            UiBuilder::Span(motif, {0.1f, 0.1f}, {0.9f, 0.9f});
            UiBuilder::Picture(motif, picture);
        }
    }
    return pairs;
}

void BuildPanel(SceneAssembly& a, UnlockController& unlock) {
    SceneObject& panel = SceneWidgets::ClosablePanel(a, "UnlockPanel");
    panel.SetParent(unlock.Object());
    a.unlockPanel = &panel;
    a.layers->UnlockPanel = &panel;
    unlock.UnlockPanel = &panel;
    SceneObject& card = *panel.Find("Card");
    // A title and the padlock of the locked tiles say what the panel is for at a glance.
    SceneObject& title = card.CreateChild("unlocktitle");
    UiBuilder::TopBand(title, 60, 100, 140, 140);
    UiText& heading = UiBuilder::Label(title, "unlocktitle", 52, Theme::ButtonText(), HAlign::Center, true);
    heading.SetBestFit(true, 30, 52);
    a.labels->goArray.push_back(&title);
    SceneObject& padlock = card.CreateChild("Padlock");
    UiBuilder::TopBand(padlock, 190, 150);
    UiBuilder::Picture(padlock, a.LoadSprite("ui/lock")).SetPreserveAspect(true);
    SceneObject& text = card.CreateChild("Text");
    UiBuilder::TopBand(text, 360, 220, 70, 70);
    unlock.UnlockText = &Paragraph(a, text, kTextSize);
    SceneObject& pairs = BuildCardsPicture(a, card);
    // The note of a failed attempt takes the picture's place.
    SceneObject& note = card.CreateChild("unlockfail");
    UiBuilder::TopBand(note, kPictureTop, kPictureHeight, 70, 70);
    Paragraph(a, note, 36);
    note.SetActive(false);
    note.AddComponent<StandIn>().replaced = &pairs;
    unlock.FailNote = &note;
    a.labels->goArray.push_back(&note);
    UiButton& start = SceneWidgets::FilledButton(card, "unlockall", kPillHeight, 40);
    UiBuilder::Span(start.Object(), {0.5f, 0}, {0.5f, 0}, {-kOfferWidth / 2, 70},
                    {kOfferWidth / 2, 70 + kPillHeight});
    a.labels->goArray.push_back(&start.Object());
    UnlockController* controller = &unlock;
    start.AddClickListener([controller] { controller->StartUnlockProcess(); });
    // Closing the panel clears the note of an earlier attempt.
    panel.Find("Card/Close")->GetComponent<UiButton>()->AddClickListener([&note] { note.SetActive(false); });
}

void BuildNotice(SceneAssembly& a, UnlockController& unlock) {
    SceneObject& notice = SceneWidgets::Overlay(a.root, "UnlockNotice");
    SceneObject& card = SceneWidgets::Card(a, notice, 760, 460);
    SceneObject& text = card.CreateChild("unlocksuccess");
    UiBuilder::TopBand(text, 60, 200, 60, 60);
    Paragraph(a, text, kTextSize);
    a.labels->goArray.push_back(&text);
    UiButton& ok = PillButton(a, card, "okbutton", nullptr);
    UiBuilder::Span(ok.Object(), {0.5f, 0}, {0.5f, 0}, {-180, 60}, {180, 60 + kPillHeight});
    a.labels->goArray.push_back(&ok.Object());
    ok.AddClickListener([&notice] { notice.SetActive(false); });
    unlock.SuccessNotice = &notice;
}

MemoryGameCard& BuildCard(SceneObject& field, int k, const std::shared_ptr<Sprite>& back,
                          const std::shared_ptr<Sprite>& face) {
    SceneObject& object = field.CreateChild("Card " + std::to_string(k));
    MemoryGameCard& card = object.AddComponent<MemoryGameCard>();
    card.Background = &UiBuilder::Picture(object, back);
    card.Background->SetPreserveAspect(false);
    card.Background->SetRaycastTarget(true);
    // Without a back picture the card still shows, as a plain area in the theme's colour.
    if (!back) {
        card.Background->SetColor(Theme::IconBackground());
    }
    card.Button = &object.AddComponent<UiButton>();
    card.Button->SetTargetGraphic(card.Background);
    SceneObject& picture = object.CreateChild("Image");
    UiBuilder::Span(picture, {0.1f, 0.1f}, {0.9f, 0.9f});
    card.Image = &UiBuilder::Picture(picture, nullptr);
    card.Image->SetColor(RgbaColor::white);
    // The inner picture takes no raycasts, so a tap on it reaches the background, which is the
    // button's target graphic.
    card.Image->SetRaycastTarget(false);
    card.CardBack = back;
    card.CardWhite = face;
    return card;
}

void BuildGame(SceneAssembly& a, UnlockController& unlock) {
    SceneObject& overlay = SceneWidgets::Overlay(a.root, "MiniGame");
    // The board fills the screen above the banner: no card lies under it.
    SceneObject& board = overlay.CreateChild("Board");
    UiBuilder::Fill(board, 36);
    UiBuilder::Panel(board, RgbaColor::white, SceneWidgets::kCardRadius);
    CardFit& fit = board.AddComponent<CardFit>();
    fit.fill = true;
    fit.margin = 36;
    fit.bannerHeight = a.bannerHeight;
    MemoryGameController& game = overlay.AddComponent<MemoryGameController>();
    game.UnlockController = &unlock;
    for (int i = 0; i < kMostPictures; ++i) {
        std::shared_ptr<Sprite> picture = a.LoadSprite("memory/card_" + std::to_string(i));
        if (!picture) {
            break;
        }
        game.Sprites.push_back(std::move(picture));
    }
    SceneObject& timer = board.CreateChild("Timer");
    UiBuilder::TopBand(timer, 20, kTimerHeight - 20, 200, 200);
    game.Timer = &UiBuilder::Label(timer, "60", 96, Theme::ButtonText(), HAlign::Center, true);
    // The Escape key's twin on a phone without one: the game ends with no result.
    UiButton& close = SceneWidgets::CloseButton(a, board);
    close.AddClickListener([&overlay] { overlay.SetActive(false); });
    SceneObject& field = board.CreateChild("Field");
    UiBuilder::Span(field, {0, 0}, {1, 1}, {36, 36}, {-36, -kTimerHeight - 20});
    MemoryGameLayout& layout = field.AddComponent<MemoryGameLayout>();
    const auto back = a.LoadSprite("memory/card_back"), face = a.LoadSprite("memory/card_face");
    for (int k = 0; k < kCards; ++k) {
        MemoryGameCard& card = BuildCard(field, k, back, face);
        game.GameField.push_back(&card);
        layout.cards.push_back(&card);
    }
    if (back) {
        layout.cardAspect = back->rect().width / back->rect().height;
    }
    unlock.MiniGame = &overlay;
    a.miniGame = &overlay;
}

} // namespace

void UnlockSection::Build(SceneAssembly& a) {
    // The controller's object holds the whole offer: removing it removes the button and the panel.
    SceneObject& root = a.root.CreateChild("Unlock");
    UiBuilder::Fill(root);
    UnlockController& unlock = root.AddComponent<UnlockController>();
    unlock.Layers = a.layers;
    a.unlock = &unlock;
    // The panel after the button, so that it draws over it.
    BuildOffer(a, unlock);
    BuildPanel(a, unlock);
    BuildGame(a, unlock);
    // Made after the game, so that the notice draws over the game's overlay.
    BuildNotice(a, unlock);
}
