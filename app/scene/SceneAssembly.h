#pragma once
// SceneAssembly: what the editor scene's sections share while they build it: the engine, the editor's
// root and the components that one section makes and later sections connect to. Each section
// (square and tools, tab view, export overlay, menu and slots, unlock and game, ads and banners,
// consent and launch) has a file of its own and fills in the references it owns.

#include <functional>
#include <memory>
#include <string>

class AdsController;
class AvatarHistory;
class ColorPicker;
class GDPR;
class Engine;
class Layers;
class LocalizationUI;
class MenuController;
class OfflineBanners;
class SceneObject;
class Sprite;
class TabViewController;
class TableViewController;
class ScreenStack;
class Theme;
class UnlockController;

struct SceneAssembly {
    Engine& engine;
    SceneObject& root; // the editor's canvas

    // Made by the root section: the order of the layers on screen, and the banner's height in
    // screen pixels that the overlays leave free.
    ScreenStack* stack = nullptr;
    std::function<float()> bannerHeight = nullptr;
    Theme* theme = nullptr;
    LocalizationUI* labels = nullptr;
    // The interface language runs from right to left: the layout is mirrored (rows start at the
    // right, a control's glyph or box and a card's text stand at its right, lying the square is at
    // the left); pictures are not.
    bool rightToLeft = false;
    // Made by the square section.
    Layers* layers = nullptr;
    AvatarHistory* history = nullptr;
    SceneObject* templates = nullptr;
    // Made by the tab view section.
    TabViewController* bar = nullptr;
    TableViewController* grid = nullptr;
    ColorPicker* picker = nullptr;
    // Made by the export overlay section.
    SceneObject* exporter = nullptr;
    // Made by the unlock section: the unlock panel and the memory game.
    UnlockController* unlock = nullptr;
    SceneObject* unlockPanel = nullptr;
    SceneObject* miniGame = nullptr;
    // Made by the menu section.
    MenuController* menu = nullptr;
    SceneObject* menuPanel = nullptr;
    // The menu panel's column of entries (Save, Load, then room for more below them).
    SceneObject* menuEntries = nullptr;
    // Made before the editor, so that its components wake first; the ads section fills it.
    SceneObject* adsObject = nullptr;
    // Made by the advertising sections.
    AdsController* ads = nullptr;
    OfflineBanners* offlineBanners = nullptr;
    // Made by the consent section.
    GDPR* gdpr = nullptr;

    // A sprite of the app's resources, or none.
    std::shared_ptr<Sprite> LoadSprite(const std::string& path) const;
};
