#include "app/scene/SquareSection.h"

#include "app/scene/EditorScene.h"
#include "app/scene/SceneAssembly.h"
#include "app/scene/SceneWidgets.h"
#include "app/scene/SharedTextSize.h"
#include "app/scene/SquareBandLayout.h"
#include "app/scene/UiBuilder.h"

#include "avatar/AvatarHistory.h"
#include "avatar/Layers.h"
#include "editor_ui/Theme.h"
#include "export/TransparencyCapture.h"
#include "localisation/LocalizationUI.h"

#include "platform/pictures/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CachedPicture.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <functional>
#include <string>

namespace {

// Canvas units.
constexpr float kFrame = 1024;
constexpr float kActionHeight = 104;
constexpr float kActionGap = 20;
constexpr float kCaptionSize = 38;

void BuildTemplates(SceneAssembly& a) {
    a.templates = &a.root.CreateChild("Templates");
    SceneObject& part = a.templates->CreateChild("PartImage");
    part.SetActive(false);
    part.AddComponent<UiImage>().SetRaycastTarget(false);
    // Anchored and pivoted at the container's top-right corner: the sizes table's numbers are the
    // distances from the frame's right and top edges.
    part.Layout().SetAnchorMin({1, 1});
    part.Layout().SetAnchorMax({1, 1});
    part.Layout().SetPivot({1, 1});
    SceneObject& container = a.templates->CreateChild("LayerContainer");
    container.SetActive(false);
    UiBuilder::Fill(container);
    a.layers->spriteTemplate = &part;
    a.layers->containerTemplate = &container;
}

UiButton& ActionButton(SceneAssembly& a, SceneObject& parent, const std::string& key,
                       const std::string& glyph) {
    SceneObject& object = parent.CreateChild(key);
    UiImage& face = UiBuilder::Panel(object, RgbaColor::white, kActionHeight / 2);
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& icon = object.CreateChild("Glyph");
    // The glyph at the start of the button (mirrored with the button in a right-to-left language).
    UiBuilder::Span(icon, {0, 0}, {0, 1}, {18, 14}, {18 + kActionHeight - 28, -14});
    UiBuilder::Picture(icon, a.LoadSprite(glyph));
    SceneObject& caption = object.CreateChild("Caption");
    UiBuilder::Span(caption, {0, 0}, {1, 1}, {kActionHeight, 8}, {-22, -8});
    UiText& text = UiBuilder::Label(caption, key, kCaptionSize, Theme::ButtonText(), HAlign::Center, true);
    a.theme->Buttons.push_back(&button);
    a.theme->Texts.push_back(&text);
    a.labels->goArray.push_back(&object);
    return button;
}

void BuildAvatar(SceneAssembly& a, SceneObject& square) {
    SceneObject& avatar = square.CreateChild("Avatar");
    UiBuilder::Span(avatar, {0.5f, 0.5f}, {0.5f, 0.5f}, {-kFrame / 2, -kFrame / 2}, {kFrame / 2, kFrame / 2});
    // The 1024 frame fills the square whatever the screen: the square is always the short side.
    const float scale = EditorScene::kSquare / kFrame;
    avatar.Layout().SetLocalScale({scale, scale, 1});
    avatar.AddComponent<RectMask>();
    // The stack of part pictures is drawn once and kept until a part, a colour or the square changes.
    avatar.AddComponent<CachedPicture>();
    a.layers = &avatar.AddComponent<Layers>();
    a.history = &avatar.AddComponent<AvatarHistory>();
    a.history->layers = a.layers;
    a.layers->canvas = &a.root;
    a.layers->rightToLeft = a.rightToLeft;
    a.layers->pictureExport = &TransparencyCapture::Link();
}

void BuildTools(SceneAssembly& a, SceneObject& square, SquareBandLayout& band) {
    SceneObject& tools = square.CreateChild("Tools");
    UiBuilder::Fill(tools);
    UiButton& menu = SceneWidgets::RoundButton(a, tools, "Menu", "ui/menu");
    UiButton& share = SceneWidgets::RoundButton(a, tools, "Share", "ui/share");
    UiButton& exportButton = SceneWidgets::RoundButton(a, tools, "Export", "ui/export");
    // Undo and redo stand under the menu button, as share and export stand on the right.
    UiButton& undo = SceneWidgets::RoundButton(a, tools, "Undo", "ui/undo");
    UiButton& redo = SceneWidgets::RoundButton(a, tools, "Redo", "ui/redo");
    AvatarHistory* history = a.history;
    undo.AddClickListener([history] { history->Undo(); });
    redo.AddClickListener([history] { history->Redo(); });
    history->changed = [history, &undo, &redo] {
        undo.SetInteractable(history->CanUndo());
        redo.SetInteractable(history->CanRedo());
    };
    history->changed();
    band.menu = &menu.Object();
    band.share = &share.Object();
    band.exportButton = &exportButton.Object();
    band.undo = &undo.Object();
    band.redo = &redo.Object();
    a.layers->menuButton = &menu.Object();
    a.layers->shareButton = &share.Object();
    // The menu button carries the theme's accent (its "more" button).
    a.theme->MoreButton = &menu;
    Layers* layers = a.layers;
    exportButton.AddClickListener([layers] { layers->ExportAvatar(); });
    // Held, the export button opens the export's choices (ExportChoicesSection).
    share.AddClickListener([layers] { layers->ShareAvatar(); });
}

void BuildActions(SceneAssembly& a, SceneObject& square, SquareBandLayout& band) {
    SceneObject& row = square.CreateChild("Actions");
    UiBuilder::Fill(row);
    struct Action {
        const char* key;
        const char* glyph;
        std::function<void(Layers&)> run;
    };
    const Action actions[] = {
        {"randombutton", "ui/random", [](Layers& l) { l.RandomAvatar(); }},
        {"clearlayerbutton", "ui/clear_layer", [](Layers& l) { l.ResetLayer(); }},
        {"clearbutton", "ui/clear", [](Layers& l) { l.ClearAvatar(); }},
    };
    // One text size for the row's captions, whichever is longest in the language shown.
    SharedTextSize& sizes = row.AddComponent<SharedTextSize>();
    for (const Action& action : actions) {
        UiButton& button = ActionButton(a, row, action.key, action.glyph);
        sizes.labels.push_back(button.Object().GetComponentInChildren<UiText>(true));
        band.actions.push_back(&button.Object());
        Layers* layers = a.layers;
        button.AddClickListener([layers, run = action.run] { run(*layers); });
    }
    band.captions = &sizes;
    band.captionSize = kCaptionSize;
    sizes.tooSmall = [&band] { band.PutCaptionsUnder(); };
}

} // namespace

void SquareSection::Build(SceneAssembly& a) {
    // The free square at the top-right corner: the top of an upright screen, the right of a lying one.
    // The avatar controller's layout check turns it into the band the square needs on any shape.
    SceneObject& square = a.root.CreateChild("Square");
    UiBuilder::Span(square, {1, 1}, {1, 1}, {-EditorScene::kSquare, -EditorScene::kSquare}, {0, 0});
    BuildAvatar(a, square);
    a.layers->square = &square;
    BuildTemplates(a);
    SquareBandLayout& band = square.AddComponent<SquareBandLayout>();
    band.margin = SceneWidgets::kMargin;
    band.toolSide = SceneWidgets::kToolSide;
    band.gap = kActionGap;
    band.actionHeight = kActionHeight;
    band.rightToLeft = a.rightToLeft;
    BuildTools(a, square, band);
    BuildActions(a, square, band);
    band.Arrange();
    // Not in a slot's picture of the avatar.
    a.layers->overSquare = {square.Find("Tools"), square.Find("Actions")};
}
