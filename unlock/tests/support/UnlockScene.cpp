/*
 * Builds the object tree the unlock tests act on and gives them helpers to read and drive it.
 * Constructing a scene only registers Build as the avatar scene's configure callback; the objects
 * come into being when that callback runs, so the accessors need a started scene. Build joins the
 * layers, the unlock controller and the memory game by plain pointers and keeps some of them for
 * the helpers, which therefore speak of the latest build.
 */
#include "unlock/tests/support/UnlockScene.h"

#include "localisation/Local.h"

#include "platform/files/PreferenceStore.h"
#include "platform/pictures/Sprite.h"
#include "platform/pictures/Texture.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The single text table of the test program, made once.
void UseTestTexts() {
    static bool given = false;
    if (given) {
        return;
    }
    given = true;
    const std::string table = std::string("<resources>") + "<string name=\"unlockall\">" +
                              UnlockScene::kUnlockAll + "</string><string name=\"unlocknew\">" +
                              UnlockScene::kUnlockNew + "</string><string name=\"unlockads\">" +
                              UnlockScene::kUnlockAds + "</string><string name=\"unlockgame\">" +
                              UnlockScene::kUnlockGame + "</string></resources>";
    // The lambda keeps its own copy of the table because it outlives this function, and it returns
    // that table whatever name it is asked for.
    Local::UseSources(
        {[table](const std::string&) -> std::optional<std::string> { return table; }, "English"});
}

std::shared_ptr<Sprite> Picture(const std::string& name) {
    return Sprite::Create(std::make_shared<Texture>(2, 2, TextureFormat::RGBA32, name));
}

UiText& Label(SceneObject& object) {
    return object.AddComponent<UiText>();
}

std::string TextOf(const UiText* label) {
    return label ? label->text() : std::string();
}

} // namespace

UnlockScene::UnlockScene() {
    UseTestTexts();
    // The callback holds the this pointer, so the scene must stay at its address while the avatar
    // scene can call it.
    avatar.configure = [this](Layers& layers) { Build(layers); };
}

void UnlockScene::Build(Layers& layers) {
    Engine& engine = layers.GetEngine();
    platform = std::make_unique<PlatformInfo>(RunningPlatform::Desktop, "English", "US", developmentHost);
    engine.Provide<PlatformInfo>(platform.get());

    SceneObject& root = engine.CreateObject("Unlock");
    unlock = &root.AddComponent<UnlockController>();
    unlock->Layers = &layers;
    unlock->Ads = &ads;
    SceneObject& button = root.CreateChild("Button");
    button.SetActive(false);
    unlock->Button = &button;
    unlock->ButtonText = &Label(button.CreateChild("Label"));
    SceneObject& panel = root.CreateChild("UnlockPanel");
    panel.SetActive(false);
    unlock->UnlockPanel = &panel;
    unlock->UnlockText = &Label(panel.CreateChild("Text"));
    layers.UnlockPanel = &panel;
    unlock->FailNote = &panel.CreateChild("FailNote");
    unlock->FailNote->SetActive(false);
    // A root object and not a child of Unlock, so the message can stay visible when the Unlock
    // object is switched off.
    unlock->SuccessNotice = &engine.CreateObject("SuccessNotice");
    unlock->SuccessNotice->SetActive(false);

    SceneObject& gameObject = engine.CreateObject("MiniGame");
    gameObject.SetActive(false);
    unlock->MiniGame = &gameObject;
    game = &gameObject.AddComponent<MemoryGameController>();
    game->UnlockController = unlock;
    game->Ads = &ads;
    game->Timer = &Label(gameObject.CreateChild("Timer"));
    // 20 pictures for 12 cards: a deal of pairs needs 6, which leaves the choice open.
    for (int i = 0; i < kPictures; ++i) {
        game->Sprites.push_back(Picture("card_" + std::to_string(i)));
    }
    const auto back = Picture("card_back"), face = Picture("card_face");
    // Drops the pointers of an earlier build; otherwise index 0 would still name an old card.
    cards.clear();
    for (int i = 0; i < kCards; ++i) {
        SceneObject& object = gameObject.CreateChild("Card " + std::to_string(i));
        MemoryGameCard& card = object.AddComponent<MemoryGameCard>();
        card.Background = &object.AddComponent<UiImage>();
        card.Button = &object.AddComponent<UiButton>();
        card.Image = &object.CreateChild("Image").AddComponent<UiImage>();
        card.CardBack = back;
        card.CardWhite = face;
        game->GameField.push_back(&card);
        cards.push_back(&card);
    }
}

std::string UnlockScene::ButtonText() const {
    return TextOf(unlock->ButtonText);
}

std::string UnlockScene::PanelText() const {
    return TextOf(unlock->UnlockText);
}

std::string UnlockScene::TimerText() const {
    return TextOf(game->Timer);
}

void UnlockScene::OpenGame() {
    Panel().SetActive(true);
    unlock->StartUnlockProcess();
}

void UnlockScene::SkipPreview() {
    // Gives up after 600 frames, so a preview that never ends fails the check below instead of
    // hanging the test.
    for (int frame = 0; frame < 60 * 10 && !game->GameStarted(); ++frame) {
        GetEngine().Step();
    }
    ASSERT_TRUE(game->GameStarted()) << "the preview did not end";
}

std::vector<int> UnlockScene::FieldsOf(int chosenIndex) {
    std::vector<int> fields;
    // Sprites are compared by address, not by name: a picture lying on fields 3 and 9 gives {3,
    // 9}, in ascending order.
    const Sprite* picture = game->Chosen().at(size_t(chosenIndex)).get();
    for (int k = 0; k < kCards; ++k) {
        if (cards[size_t(k)]->Picture() == picture) {
            fields.push_back(k);
        }
    }
    return fields;
}

void UnlockScene::Tap(int field) {
    Card(field).Button->Click();
}

bool UnlockScene::EverythingUnlocked() {
    for (const auto& layer : avatar.GetLayers().layersDictionary()) {
        // A missing entry reads as 0, so a layer with images counts as locked until its full count
        // is stored: 3 stored of 5 images gives false.
        const int stored = avatar.Preferences().GetInt("unlocks-" + layer->GetTitle(), 0);
        if (stored != layer->GetImagesCount()) {
            return false;
        }
    }
    return true;
}
