#include "menu/tests/support/MenuScene.h"

#include "localisation/Local.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::optional<std::string> ReadShippedTable(const std::string& path) {
    std::ifstream file(std::string(AM_SOURCE_DIR) + "/content/" + path + ".xml", std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The single table of the test program: the English one, made once.
void UseEnglishTable() {
    static const bool given = [] {
        Local::UseSources({ReadShippedTable, "English"});
        return true;
    }();
    (void)given;
}

SceneObject& Inactive(SceneObject& object) {
    object.SetActive(false);
    return object;
}

SceneObject& WithLabel(SceneObject& object) {
    object.CreateChild("Label").AddComponent<UiText>();
    return object;
}

template <class T> T& Need(T* found, const std::string& what) {
    if (!found) {
        throw std::runtime_error("the menu scene has no " + what);
    }
    return *found;
}

} // namespace

std::string EnglishText(Keys key) {
    UseEnglishTable();
    return Local::getInstance().getText(key);
}

MenuScene::MenuScene() {
    UseEnglishTable();
    avatar.configure = [this](Layers& layers) { Build(layers); };
}

void MenuScene::Build(Layers& layers) {
    Engine& engine = layers.GetEngine();
    engine.Provide(&input);
    engine.Provide<NativeDialogs>(&dialogs);
    if (platform) {
        engine.Provide(&*platform);
    }
    SceneObject& slotTemplate = Inactive(WithLabel(engine.CreateObject("SlotTemplate")));
    slotTemplate.AddComponent<UiImage>();
    slotTemplate.AddComponent<UiButton>();
    SceneObject& window = Inactive(engine.CreateObject("SlotWindow"));
    SceneObject& slots = window.CreateChild("Slots");
    SceneObject& more = WithLabel(window.CreateChild("More"));
    UiButton& moreButton = more.AddComponent<UiButton>();

    SceneObject& host = engine.CreateObject("Menu");
    menu = &host.AddComponent<MenuController>();
    menu->layers = &layers;
    menu->slotTemplate = &slotTemplate;
    menu->buttons = &Inactive(engine.CreateObject("MenuPanel"));
    menu->saveLoadSlots = &slots;
    menu->saveLoadWindow = &window;
    menu->exporter = layers.exporter;
    menu->unlockPanel = layers.UnlockPanel;
    menu->miniGame = &Inactive(engine.CreateObject("MiniGame"));
    menu->unlockNotice = &Inactive(engine.CreateObject("UnlockNotice"));
    menu->moreButton = &more;
    menu->ads = &ads;

    unlocker = &more.AddComponent<SlotsUnlocker>();
    unlocker->MoreSlots = &moreButton;
    unlocker->MoreSlotsText = more.GetComponentInChildren<UiText>(true);
    unlocker->Layers = &layers;
    unlocker->MenuController = menu;
    unlocker->ads = &ads;
    moreButton.AddClickListener([u = unlocker] { u->OnClick(); });
}

void MenuScene::PressKey(Key key) {
    input.Inject(InputEvent::KeyEvent(InputEventType::KeyDown, key));
    input.BeginFrame();
    GetEngine().Step();
    input.Inject(InputEvent::KeyEvent(InputEventType::KeyUp, key));
    input.BeginFrame();
}

UiButton& MenuScene::SlotButton(int n) {
    return Need(Slots().Child(n - 1).GetComponent<UiButton>(), "button on slot " + std::to_string(n));
}

UiText& MenuScene::SlotLabel(int n) {
    return Need(Slots().Child(n - 1).GetComponentInChildren<UiText>(true),
                "label on slot " + std::to_string(n));
}

UiImage& MenuScene::SlotImage(int n) {
    return Need(Slots().Child(n - 1).GetComponent<UiImage>(), "image on slot " + std::to_string(n));
}

UiButton& MenuScene::MoreButton() {
    return Need(Object("SlotWindow/More").GetComponent<UiButton>(), "more-slots button");
}

UiText& MenuScene::MoreLabel() {
    return Need(Object("SlotWindow/More").GetComponentInChildren<UiText>(true), "more-slots label");
}
