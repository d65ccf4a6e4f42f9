#include "app/scene/EditorScene.h"
#include "app/scene/AvatarLinks.h"
#include "avatar/AvatarFile.h"

#include "ads/AdsController.h"
#include "ads/OfflineAds.h"
#include "ads/Rater.h"

#include "avatar/AvatarLink.h"
#include "avatar/Layers.h"
#include "editor_ui/PaletteTab.h"
#include "editor_ui/Tab.h"
#include "editor_ui/TabIcon.h"
#include "editor_ui/TabViewController.h"
#include "editor_ui/TableCell.h"
#include "editor_ui/TableViewController.h"
#include "editor_ui/Theme.h"
#include "localisation/Local.h"
#include "menu/MenuController.h"
#include "unlock/MemoryGameController.h"

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/driver/DeviceScreen.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/ResourceStore.h"
#include "platform/input/Input.h"
#include "platform/native/IncomingLinks.h"
#include "platform/native/NativeClipboard.h"
#include "platform/native/NativeDialogs.h"
#include "platform/native/desktop/DesktopClipboard.h"
#include "platform/native/desktop/DesktopGallery.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/scene/Engine.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/CachedPicture.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "platform/ui/picker/ColorPicker.h"

#include "platform/tests/support/AllocationCounter.h"

#include "app/tests/support/BuiltInResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The editor on a headless phone screen with the built-in catalogue, driven through injected
// pointer events, with a data directory that outlives a quit, as the app's does between launches.
class EditorSession {
  public:
    EditorSession() {
        std::string pattern = (std::filesystem::temp_directory_path() / "am-editor-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs the string's own
        // writable buffer, and `pattern` holds the real path afterwards.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Log::SetQuiet(true);
    }
    // Quit has to run before the folder is removed, because it saves the preferences there. A
    // session that was already quit, or whose Launch stopped before the engine existed, skips it.
    ~EditorSession() {
        if (engine) {
            Quit();
        }
        Log::SetQuiet(false);
        std::filesystem::remove_all(folder);
    }

    void Launch(int width = 1080, int height = 1920) {
        Result<DataDirectory> opened = DataDirectory::Open((folder / "data").string());
        ASSERT_TRUE(opened.ok()) << opened.error();
        data = std::make_unique<DataDirectory>(*opened);
        preferences = std::make_unique<PreferenceStore>(*data);
        // Written before the scene is built, so that the start-up code finds the answers already
        // stored.
        if (answered) {
            // As after the first launch: no consent or age panel covers the editor.
            preferences->SetInt("NPA", 0);
            preferences->SetInt("Under16", 1);
        }
        auto created = SdlRenderDevice::CreateHeadless(width, height);
        ASSERT_TRUE(created.ok()) << created.error();
        device = std::move(created.value());
        // The same 480 goes to the UI system below and again in Resize; the two must agree.
        screen = std::make_unique<DeviceScreen>(*device, 480);
        // Time moves by 1/60 s a frame whatever the machine's speed, so a count of frames is a
        // duration: 120 frames are two seconds.
        engine = std::make_unique<Engine>(Clock::Virtual(1.0 / 60.0));
        // The engine gets plain pointers from here on. The session keeps the ownership and must
        // outlast the engine.
        engine->SetResources(&BuiltIn());
        engine->SetPreferences(preferences.get());
        engine->SetDataDirectory(data.get());
        engine->SetScreen(screen.get());
        engine->SetRandom(&random);
        engine->Provide<NativeGallery>(&gallery);
        engine->Provide<Input>(&input);
        // PlatformInfo is provided just for the tests that set a region; the others run with none.
        if (region) {
            platform = std::make_unique<PlatformInfo>(RunningPlatform::Desktop, "English", *region, false);
            engine->Provide(platform.get());
        }
        ui = std::make_unique<UiSystem>(*engine, *device, Fonts());
        ui->SetScreen(width, height, 480);
        engine->SetRenderCallback([this] { ui->Draw(UiColor::ToDraw(EditorScene::kBackground)); });
        // Built last, after the services, the screen size and the UI system are in place. The
        // frames that follow give the layout time to settle before a test measures rectangles.
        root = &EditorScene::Build(*engine);
        Frames(3);
    }

    void Quit() {
        // The order matters. Shutdown comes while the services still exist, then the UI goes
        // before the engine and device it was built on. The preferences are saved after the engine
        // is gone, so they include what was written during the shutdown, and the screen goes
        // before the device it reads from.
        engine->Shutdown();
        ui.reset();
        engine.reset();
        ASSERT_TRUE(preferences->Save().ok());
        preferences.reset();
        data.reset();
        screen.reset();
        device.reset();
    }

    void Frame() {
        input.BeginFrame();
        ui->DispatchInput(input);
        engine->Step();
        device->EndFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // The keys pressed together for a frame (the last with the others held), then let go.
    void Press(const std::vector<Key>& keys) {
        for (Key key : keys) {
            input.Inject(InputEvent::KeyEvent(InputEventType::KeyDown, key));
        }
        Frame();
        for (Key key : keys) {
            input.Inject(InputEvent::KeyEvent(InputEventType::KeyUp, key));
        }
        Frame();
    }
    void Tap(Vec2 at) {
        input.Inject(InputEvent::Pointer(InputEventType::PointerDown, kMousePointer, at));
        Frame();
        input.Inject(InputEvent::Pointer(InputEventType::PointerUp, kMousePointer, at));
        Frame();
    }
    void Tap(const std::string& path) { Tap(Rect(path).center()); }
    void TapTile(int listIndex) {
        TableCell* cell = CellShowing(listIndex);
        ASSERT_NE(cell, nullptr) << "no tile shows " << listIndex;
        Tap(cell->GetTransform()->WorldRect().center());
    }
    void Resize(int width, int height) {
        device->Resize(width, height);
        ui->SetScreen(width, height, 480);
        Frames(3);
    }
    // The next frame's pixels, read before the frame is presented.
    Texture Capture() {
        input.BeginFrame();
        ui->DispatchInput(input);
        engine->Step();
        Result<Texture> shot =
            screen->ReadPixels(0, 0, screen->Width(), screen->Height(), TextureFormat::RGBA32);
        EXPECT_TRUE(shot.ok()) << shot.error();
        device->EndFrame();
        return std::move(*shot);
    }

    SceneObject& Object(const std::string& path) {
        SceneObject* object = engine->Find(path);
        EXPECT_NE(object, nullptr) << path;
        // For an unknown path the test is marked failed and the root stands in, so the caller
        // still gets a live object to work on.
        return object ? *object : *root;
    }
    ::Rect Rect(const std::string& path) { return Object(path).Layout().WorldRect(); }
    Layers& GetLayers() { return *Object("Editor/Square/Avatar").GetComponent<Layers>(); }
    TabViewController& Bar() { return *Object("Editor/TabView").GetComponent<TabViewController>(); }
    TableViewController& Grid() { return *Object("Editor/TabView/Grid").GetComponent<TableViewController>(); }
    // A cell counts when its number matches and its image is enabled, so a pooled cell with the
    // right number but nothing on show is passed over. Returns null if no cell fits.
    TableCell* CellShowing(int n) {
        for (TableCell* cell : Grid().Pool()) {
            if (cell->GetCurrentNumber() == n && cell->GetImage()->Enabled()) {
                return cell;
            }
        }
        return nullptr;
    }
    // Every top-level layer's chosen parts, by title.
    std::map<std::string, std::vector<int32_t>> Parts() {
        std::map<std::string, std::vector<int32_t>> parts;
        for (const auto& layer : GetLayers().layersDictionary()) {
            parts[layer->GetTitle()] = layer->GetCurrentParts();
            // Child layers go into the same map as their parents, one level deep. A child that
            // shares a title with another entry would replace it.
            for (const auto& child : layer->GetChilds()) {
                parts[child->GetTitle()] = child->GetCurrentParts();
            }
        }
        return parts;
    }
    // A title alone does not identify a tab: "head" has one tab for parts and another for colours,
    // and `palette` picks between them. An unknown tab fails the test and gives 0, which is still
    // a usable index.
    int TabIndex(const std::string& title, bool palette) {
        TabViewController& bar = Bar();
        for (size_t i = 0; i < bar.tabs.size(); ++i) {
            if (bar.tabs[i]->GetTitle() == title && bar.tabs[i]->isPalette() == palette) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no tab " << title;
        return 0;
    }
    void TapTab(const std::string& title, bool palette = false) {
        Tap(Bar()
                .tabs[static_cast<size_t>(TabIndex(title, palette))]
                ->tabIcon->Object()
                .Layout()
                .WorldRect()
                .center());
    }

    std::filesystem::path folder;
    // The fixed seed makes the random button's choices repeat from run to run. The generator
    // belongs to the session, so a relaunch carries on its sequence and does not start it again.
    Random random{7};
    DesktopGallery gallery;
    Input input;
    // Members are destroyed in reverse order, so if Quit stops early the UI and the engine still
    // go before the device, the preferences and the data directory.
    std::unique_ptr<DataDirectory> data;
    // Whether consent and age count as answered before the launch.
    bool answered = true;
    // The device's region code; without one the device names none.
    std::optional<std::string> region;
    std::unique_ptr<PlatformInfo> platform;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<SdlRenderDevice> device;
    std::unique_ptr<DeviceScreen> screen;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiSystem> ui;
    // Owned by the engine's scene, and set anew by each Launch.
    SceneObject* root = nullptr;
};

// Compares red, green and blue and ignores alpha. The default tolerance is three steps of an 8-bit
// channel: 128 against 130 passes, 128 against 132 does not.
bool Near(RgbaColor pixel, RgbaColor expected, float tolerance = 3.0f / 255) {
    return std::fabs(pixel.r - expected.r) <= tolerance && std::fabs(pixel.g - expected.g) <= tolerance &&
           std::fabs(pixel.b - expected.b) <= tolerance;
}

// Pixel at (x, y) from the top-left corner of the screen (the texture's rows run bottom up).
RgbaColor PixelFromTop(const Texture& shot, int x, int y) {
    // For a picture 1920 rows high, y = 0 reads row 1919 and y = 1919 reads row 0.
    return shot.GetPixel(x, shot.height() - 1 - y);
}

TEST(EditorSceneTest, StartsOnTheFirstTabWithTheBackgroundCurrent) {
    EditorSession session;
    session.Launch();
    Layers& layers = session.GetLayers();
    ASSERT_TRUE(layers.IsLoaded());
    EXPECT_EQ(session.Bar().currentTab, 0);
    ASSERT_NE(layers.currentLayer(), nullptr);
    EXPECT_EQ(layers.currentLayer()->GetTitle(), "background");
    EXPECT_EQ(session.Grid().ContentTitle(), "background");
    EXPECT_EQ(session.Grid().TilesNumInRow(), 5);
    // The pool of 40 cells makes eight rows of five.
    EXPECT_EQ(session.Grid().Pool().size(), 40u);
    // Labels come from the text table.
    EXPECT_EQ(session.Object("Editor/Square/Actions/randombutton").GetComponentInChildren<UiText>()->text(),
              Local::getInstance().getText(Keys::randombutton));
}

TEST(EditorSceneTest, TappingATabAndATileChangesTheAvatar) {
    EditorSession session;
    session.Launch();
    session.TapTab("head");
    EXPECT_EQ(session.GetLayers().currentLayer()->GetTitle(), "head");
    EXPECT_EQ(session.Grid().ContentTitle(), "head");
    session.TapTile(1);
    EXPECT_EQ(session.Parts()["head"], std::vector<int32_t>{1});
    // The head's one image now shows part 1 (a reused image keeps its first name).
    SceneObject& head = session.Object("Editor/Square/Avatar/head");
    std::vector<std::string> shown;
    for (size_t i = 0; i < head.ChildCount(); ++i) {
        // Images that are switched off or already marked destroyed can still be among the
        // children, so they are left out of the list.
        if (head.Child(i).ActiveSelf() && !head.Child(i).IsDestroyed()) {
            shown.push_back(head.Child(i).GetComponent<UiImage>()->sprite()->name());
        }
    }
    EXPECT_EQ(shown, std::vector<std::string>{"head_1"});
    EXPECT_TRUE(session.CellShowing(1)->GetSelecter()->Enabled());
}

TEST(EditorSceneTest, ALockedTileIsGreyAndOpensTheUnlockPanel) {
    EditorSession session;
    session.Launch();
    session.TapTab("head");
    // The stored number is how many head parts are open. Parts count from 0, so it is also the
    // index of the first locked tile: with 5 stored, tiles 0 to 4 are open and tile 5 is locked.
    const int32_t unlocked = session.preferences->GetInt("unlocks-head", 0);
    ASSERT_GT(unlocked, 0);
    TableCell* locked = session.CellShowing(unlocked);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->GetImage()->color(), (RgbaColor{0.5f, 0.5f, 0.5f, 1}));
    // Grey alone reads as a darker skin on the peach previews: the padlock badge says "locked".
    EXPECT_TRUE(locked->LockBadgeShown());
    ASSERT_NE(locked->lockBadge->GetComponent<UiImage>()->sprite(), nullptr);
    EXPECT_EQ(locked->lockBadge->GetComponent<UiImage>()->sprite()->name(), "lock");
    // The neighbour just below the limit is the last open tile, which pins the border between the
    // two from both sides.
    EXPECT_FALSE(session.CellShowing(unlocked - 1)->LockBadgeShown());
    const auto before = session.Parts()["head"];
    session.TapTile(unlocked);
    EXPECT_TRUE(session.Object("Editor/Unlock/UnlockPanel").ActiveSelf());
    // The tap on the locked tile opened the offer and left the chosen part as it was.
    EXPECT_EQ(session.Parts()["head"], before);
    session.Tap("Editor/Unlock/UnlockPanel/Card/Close");
    EXPECT_FALSE(session.Object("Editor/Unlock/UnlockPanel").ActiveSelf());
    session.GetLayers().UnlockAll();
    // The grid gets one frame to show the new state before its cells are read.
    session.Frames(1);
    for (TableCell* cell : session.Grid().Pool()) {
        EXPECT_FALSE(cell->LockBadgeShown()) << cell->GetCurrentNumber();
    }
}

TEST(EditorSceneTest, LyingScreenPutsTheSquareRightAndFourTilesInARow) {
    EditorSession session;
    session.Launch();
    session.Resize(1920, 1080);
    EXPECT_EQ(session.Grid().TilesNumInRow(), 4);
    const Rect square = session.Rect("Editor/Square");
    // The square takes the full height of 1080 at the right edge, so it starts at 1920 - 1080 =
    // 840, which is also where the tab view must end.
    EXPECT_NEAR(square.x, 840, 1);
    EXPECT_NEAR(square.width, 1080, 1);
    EXPECT_NEAR(square.height, 1080, 1);
    const Rect tabView = session.Rect("Editor/TabView");
    EXPECT_NEAR(tabView.x + tabView.width, 840, 1);
    // Four tiles fill a row of the narrower grid: tile 3 is in the first row, tile 4 starts the next.
    EXPECT_NEAR(session.CellShowing(3)->GetTransform()->WorldRect().y,
                session.CellShowing(0)->GetTransform()->WorldRect().y, 0.5f);
    // World y grows upwards, so a tile in the next row has the smaller value.
    EXPECT_LT(session.CellShowing(4)->GetTransform()->WorldRect().y,
              session.CellShowing(0)->GetTransform()->WorldRect().y);
    // And back upright.
    session.Resize(1080, 1920);
    EXPECT_EQ(session.Grid().TilesNumInRow(), 5);
    // Upright, the square sits at the top and its lower edge is again at 1920 - 1080 = 840,
    // measured from the bottom.
    EXPECT_NEAR(session.Rect("Editor/Square").y, 840, 1);
}

bool Overlap(const Rect& a, const Rect& b) {
    const float slack = 0.5f; // touching edges do not count
    // Two rectangles overlap when they do so on both axes. With one ending at x = 840 and the next
    // starting there, 840 + 0.5 < 840 is false, so they count as apart.
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

// Resized through phone, square and tablet shapes, the editor keeps the avatar a square, the tab bar
// and two rows of usable tiles in the tab view, and the avatar's buttons on the screen.
TEST(EditorSceneTest, EveryScreenShapeLeavesRoomForTheBarAndTwoRowsOfTiles) {
    EditorSession session;
    session.Launch();
    struct Shape {
        int width, height;
        bool shrunk;
    };
    const Shape shapes[] = {{1080, 1080, true}, {1200, 1000, true},  {1536, 2048, true},
                            {2048, 1536, true}, {1080, 1920, false}, {1920, 1080, false}};
    const char* buttons[] = {"Editor/Square/Tools/Menu",
                             "Editor/Square/Tools/Share",
                             "Editor/Square/Tools/Export",
                             "Editor/Square/Actions/randombutton",
                             "Editor/Square/Actions/clearlayerbutton",
                             "Editor/Square/Actions/clearbutton"};
    for (const Shape& shape : shapes) {
        session.Resize(shape.width, shape.height);
        const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        const float scale = static_cast<float>(std::min(shape.width, shape.height)) / 1080;
        const Rect avatar = session.Rect("Editor/Square/Avatar");
        EXPECT_NEAR(avatar.width, avatar.height, 1) << name;
        const ScreenSquare square = session.GetLayers().AvatarSquare(shape.width, shape.height);
        EXPECT_NEAR(avatar.x, square.x, 1) << name;
        EXPECT_NEAR(avatar.y, square.y, 1) << name;
        EXPECT_NEAR(avatar.width, square.size, 1) << name;
        EXPECT_EQ(avatar.width < static_cast<float>(std::min(shape.width, shape.height)) - 1, shape.shrunk)
            << name;
        // The tab view beside or below the square, and two rows of tiles below its bar.
        const Rect tabView = session.Rect("Editor/TabView");
        EXPECT_FALSE(Overlap(tabView, avatar)) << name;
        const Rect grid = session.Rect("Editor/TabView/Grid");
        TableViewController& table = session.Grid();
        const int tiles = shape.width > shape.height ? 4 : shape.width == shape.height ? 3 : 5;
        EXPECT_EQ(table.TilesNumInRow(), tiles) << name;
        EXPECT_GE(table.TileSize() * scale, 150 * scale - 1) << name;
        // The banner area below the tab view is counted with the grid: the split leaves the room for
        // two rows above the bottom of the screen.
        const float banner = AdsController::i ? AdsController::i->GetBannerHeight() : 0;
        EXPECT_GE(grid.height + banner, (table.padding + 2 * table.CellSize()) * scale - 1) << name;
        // Two rows of tiles show in full in the grid's view and the banner area.
        for (int index : {0, table.TilesNumInRow()}) {
            const Rect tile = session.CellShowing(index)->GetTransform()->WorldRect();
            EXPECT_GE(tile.y, grid.y - banner - 1) << name << " tile " << index;
            EXPECT_LE(tile.y + tile.height, grid.y + grid.height + 1) << name << " tile " << index;
        }
        // The buttons stay on the screen, off the tab view and off one another.
        const Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
        for (size_t i = 0; i < std::size(buttons); ++i) {
            const Rect button = session.Rect(buttons[i]);
            EXPECT_GE(button.x, screen.x) << name << " " << buttons[i];
            EXPECT_GE(button.y, screen.y) << name << " " << buttons[i];
            EXPECT_LE(button.x + button.width, screen.width + 0.5f) << name << " " << buttons[i];
            EXPECT_LE(button.y + button.height, screen.height + 0.5f) << name << " " << buttons[i];
            EXPECT_FALSE(Overlap(button, tabView)) << name << " " << buttons[i];
            for (size_t j = i + 1; j < std::size(buttons); ++j) {
                EXPECT_FALSE(Overlap(button, session.Rect(buttons[j])))
                    << name << " " << buttons[i] << " " << buttons[j];
            }
        }
        // A tap on a tile still reaches the grid.
        // (The body's tab: the head's lies past the end of the bar that rows of three leave.)
        session.TapTab("body");
        session.TapTile(1);
        EXPECT_EQ(session.Parts()["body"], std::vector<int32_t>{1}) << name;
        session.TapTile(0);
    }
}

TEST(EditorSceneTest, QuittingAndStartingAgainRestoresTheAvatar) {
    EditorSession session;
    session.Launch();
    session.Tap("Editor/Square/Actions/randombutton");
    // Both values are copies, so they outlive Quit, which destroys the layers they came from.
    const auto parts = session.Parts();
    const auto before = session.GetLayers().layersDictionary().Find("head")->GetColor("skin");
    session.Quit();
    // Builds a new scene on the same data folder. What it shows can come from nothing but the
    // files the first run left there.
    session.Launch();
    EXPECT_EQ(session.Parts(), parts);
    EXPECT_EQ(session.GetLayers().layersDictionary().Find("head")->GetColor("skin"), before);
}

TEST(EditorSceneTest, ThePaletteColoursTheRegion) {
    EditorSession session;
    session.Launch();
    session.Tap("Editor/Square/Actions/randombutton"); // the layers hold colours: swatches to show
    session.TapTab("head", true);
    session.Frames(2);
    EXPECT_TRUE(session.Object("Editor/TabView/Palette/Group/ColorPicker").ActiveInHierarchy());
    // The palette tab has to be open first: the expectation above checks that the picker is active
    // in the hierarchy, not merely present.
    ColorPicker* picker =
        session.Object("Editor/TabView/Palette/Group/ColorPicker").GetComponent<ColorPicker>();
    ASSERT_NE(picker, nullptr);
    // Every swatch shows its red, green and blue values, in a size that reads, inside the swatch.
    SceneObject& colors = session.Object("Editor/TabView/Palette/Group/ColorPicker/Colors");
    ASSERT_GT(colors.ChildCount(), 0u);
    for (size_t i = 0; i < colors.ChildCount(); ++i) {
        SceneObject& swatch = colors.Child(i);
        UiText* label = swatch.GetComponentInChildren<UiText>();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->Object().ActiveInHierarchy());
        const RgbaColor face = swatch.GetComponent<UiImage>()->color();
        EXPECT_EQ(label->text(), PaletteTab::SwatchLabel(face));
        EXPECT_GE(label->fontSize(), 20);
        EXPECT_EQ(label->color().a, 1);
        // A label in the colour of its own swatch could not be read.
        EXPECT_NE(label->color(), face);
        const Rect box = swatch.Layout().WorldRect(), text = label->Object().Layout().WorldRect();
        EXPECT_GE(text.x, box.x);
        EXPECT_LE(text.x + text.width, box.x + box.width);
    }
    // Set on the picker itself, without a tap, so this part covers the way from the picker to the
    // layer and not the touch handling.
    picker->SetColor({0.8f, 0.5f, 0.4f, 1});
    ASSERT_TRUE(session.GetLayers().PaletteTag().has_value());
    Layer* head = session.GetLayers().layersDictionary().Find("head");
    // The colours are compared as floats that never went through 8-bit pixels, hence a tolerance
    // tighter than Near's default.
    EXPECT_TRUE(Near(head->GetColor(*session.GetLayers().PaletteTag()), {0.8f, 0.5f, 0.4f, 1}, 1e-3f));
}

// The red, green and blue sliders start hidden; the palette's buttons show and hide them, upright and
// lying, and a shown slider changes the colour.
TEST(EditorSceneTest, ThePalettesButtonsShowAndHideTheSliders) {
    EditorSession session;
    session.Launch();
    const std::string picker = "Editor/TabView/Palette/Group/ColorPicker";
    // Both shapes run in one session. The second pass expects hidden sliders at its start, so the
    // first must end by hiding them again.
    for (auto [width, height] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
        session.Resize(width, height);
        session.TapTab("head", true);
        session.Frames(2);
        EXPECT_FALSE(session.Object(picker + "/Red").ActiveSelf()) << width;
        EXPECT_FALSE(session.Object(picker + "/HideRGB").ActiveSelf()) << width;
        // The button lies inside the palette's visible area.
        const Rect view = session.Rect("Editor/TabView/Palette");
        const Rect show = session.Rect(picker + "/ShowRGB");
        // The centre is what a tap aims at, so it is the point that has to lie in view.
        EXPECT_TRUE(view.Contains(show.center())) << width;
        session.Tap(picker + "/ShowRGB");
        for (const char* row : {"/Red", "/Green", "/Blue"}) {
            EXPECT_TRUE(session.Object(picker + row).ActiveInHierarchy()) << width << row;
            EXPECT_TRUE(view.Contains(session.Rect(picker + row).center())) << width << row;
        }
        EXPECT_TRUE(session.Object(picker + "/HideRGB").ActiveSelf()) << width;
        EXPECT_FALSE(session.Object(picker + "/ShowRGB").ActiveSelf()) << width;
        // A tap at the red track's left end takes the red channel to 0, and the region follows.
        ColorPicker* widget = session.Object(picker).GetComponent<ColorPicker>();
        // Red starts high at 0.9, so a value below 0.05 afterwards can come from nothing but the
        // tap.
        widget->SetColor({0.9f, 0.6f, 0.5f, 1});
        const Rect track = session.Rect(picker + "/Red/Track");
        // One pixel inside the left end, so that the tap surely lands on the track. The value may
        // then be slightly above 0, which the limit of 0.05 allows for.
        session.Tap(Vec2{track.x + 1, track.y + track.height / 2});
        EXPECT_LT(widget->CurrentColor().r, 0.05f) << width;
        ASSERT_TRUE(session.GetLayers().PaletteTag().has_value());
        EXPECT_LT(session.GetLayers()
                      .layersDictionary()
                      .Find("head")
                      ->GetColor(*session.GetLayers().PaletteTag())
                      .r,
                  0.05f)
            << width;
        session.Tap(picker + "/HideRGB");
        EXPECT_FALSE(session.Object(picker + "/Red").ActiveSelf()) << width;
        EXPECT_TRUE(session.Object(picker + "/ShowRGB").ActiveSelf()) << width;
    }
}

TEST(EditorSceneTest, ScreenshotShowsTheAvatarAndTheThemedTabBar) {
    EditorSession session;
    session.Launch();
    session.Tap("Editor/Square/Actions/randombutton");
    Texture shot = session.Capture();
    // The avatar's square holds a picture, not a blank: many different colours in its middle.
    std::set<uint32_t> colours;
    // Steps of 10 from 300 to 790 in both directions sample 50 by 50 = 2500 pixels.
    for (int y = 300; y < 800; y += 10) {
        for (int x = 300; x < 800; x += 10) {
            RgbaColor p = PixelFromTop(shot, x, y);
            // Packs the channels as 8 bits each into one number, so that the set counts distinct
            // colours.
            colours.insert(uint32_t(p.r * 255) << 16 | uint32_t(p.g * 255) << 8 | uint32_t(p.b * 255));
        }
    }
    EXPECT_GT(colours.size(), 20u);
    // The tab bar's strip, between the icons, has the theme's background colour.
    EXPECT_TRUE(Near(PixelFromTop(shot, 10, 1200), Theme::Background()));
}

} // namespace

TEST(EditorSceneTest, TheUndoAndRedoButtonsStepThroughTheChangesTapped) {
    EditorSession session;
    session.Launch();
    UiButton* undo = session.Object("Editor/Square/Tools/Undo").GetComponent<UiButton>();
    UiButton* redo = session.Object("Editor/Square/Tools/Redo").GetComponent<UiButton>();
    EXPECT_FALSE(undo->interactable()) << "nothing to undo at start-up";
    // The avatar's text form stands for its whole state, so one comparison of strings covers parts
    // and colours together.
    const std::string before = session.GetLayers().AvatarText();
    session.Tap("Editor/Square/Actions/randombutton");
    const std::string random = session.GetLayers().AvatarText();
    ASSERT_NE(random, before);
    ASSERT_TRUE(undo->interactable());
    session.Tap("Editor/Square/Tools/Undo");
    EXPECT_EQ(session.GetLayers().AvatarText(), before);
    // The random draw was the single change, so after one step back nothing is left to undo. It
    // also shows that a whole random draw is one step, not one for each layer.
    EXPECT_FALSE(undo->interactable());
    ASSERT_TRUE(redo->interactable());
    session.Tap("Editor/Square/Tools/Redo");
    EXPECT_EQ(session.GetLayers().AvatarText(), random);
    EXPECT_FALSE(redo->interactable());
}

TEST(EditorSceneTest, ALongPressOnATabKeepsItsLayerWithABadge) {
    EditorSession session;
    session.Launch();
    // Another layer is made current first. If the long press also acted as a tap, the current
    // layer would turn to "head" and the check below would catch it.
    session.TapTab("body");
    TabIcon* head = session.Bar().tabs[static_cast<size_t>(session.TabIndex("head", false))]->tabIcon;
    // Measured once and used for both presses, so the tab bar must not scroll in between.
    const Vec2 at = head->Object().Layout().WorldRect().center();
    auto longPress = [&] {
        session.input.Inject(InputEvent::Pointer(InputEventType::PointerDown, kMousePointer, at));
        // 40 frames are about 0.67 s of virtual time with the pointer held still.
        session.Frames(40);
        session.input.Inject(InputEvent::Pointer(InputEventType::PointerUp, kMousePointer, at));
        session.Frame();
    };
    session.TapTile(1);
    longPress();
    EXPECT_TRUE(session.GetLayers().IsKept("head"));
    EXPECT_TRUE(head->Kept->ActiveSelf());
    EXPECT_EQ(session.GetLayers().currentLayer()->GetTitle(), "body")
        << "the long press is no tap on the tab";
    bool othersChanged = false;
    const auto before = session.Parts();
    for (int i = 0; i < 5; ++i) {
        session.Tap("Editor/Square/Actions/randombutton");
        EXPECT_EQ(session.Parts()["head"], before.at("head"));
        // One draw may happen to pick the same background again, so a change in any of the five
        // rounds is enough. The kept head, by contrast, is checked after each round.
        othersChanged |= session.Parts()["background"] != before.at("background");
    }
    EXPECT_TRUE(othersChanged) << "the other layers are drawn anew";
    // The same gesture works as a switch: the second long press releases the layer.
    longPress();
    EXPECT_FALSE(session.GetLayers().IsKept("head"));
    EXPECT_FALSE(head->Kept->ActiveSelf());
}

TEST(EditorSceneTest, KeyboardShortcutsEditTheAvatarUnlessSomethingCoversTheEditor) {
    EditorSession session;
    session.Launch();
    Layers& layers = session.GetLayers();
    session.TapTab("head");
    session.preferences->SetInt("unlocks-head", 3);
    session.Press({Key::Right});
    EXPECT_EQ(session.Parts()["head"], std::vector<int32_t>{1});
    EXPECT_TRUE(session.CellShowing(1)->GetSelecter()->Enabled()) << "the grid marks the part chosen by key";
    session.Press({Key::Left});
    session.Press({Key::Left});
    EXPECT_EQ(session.Parts()["head"], std::vector<int32_t>{0}) << "no part before the first";

    const int headTab = session.TabIndex("head", false);
    session.Press({Key::Tab});
    EXPECT_EQ(session.Bar().currentTab, headTab + 1);
    session.Press({Key::Shift, Key::Tab});
    EXPECT_EQ(session.Bar().currentTab, headTab);
    EXPECT_EQ(layers.currentLayer()->GetTitle(), "head");

    const std::string before = layers.AvatarText();
    session.Press({Key::R});
    const std::string random = layers.AvatarText();
    ASSERT_NE(random, before);
    session.Press({Key::Ctrl, Key::Z});
    EXPECT_EQ(layers.AvatarText(), before);
    session.Press({Key::Ctrl, Key::Shift, Key::Z});
    EXPECT_EQ(layers.AvatarText(), random);
    session.Press({Key::Ctrl, Key::Z});
    session.Press({Key::Ctrl, Key::Y});
    EXPECT_EQ(layers.AvatarText(), random);

    // Right on the last unlocked part reaches a locked one: the unlock offer covers the editor.
    session.Press({Key::Right});
    session.Press({Key::Right});
    session.Press({Key::Right});
    ASSERT_TRUE(session.Object("Editor/Unlock/UnlockPanel").ActiveSelf());
    const std::string covered = layers.AvatarText();
    for (std::vector<Key> keys : {std::vector<Key>{Key::R}, {Key::Ctrl, Key::Z}, {Key::Left}, {Key::Tab}}) {
        session.Press(keys);
    }
    EXPECT_EQ(layers.AvatarText(), covered);
    EXPECT_EQ(session.Bar().currentTab, headTab);
    session.Tap("Editor/Unlock/UnlockPanel/Card/Close");
    session.Press({Key::Ctrl, Key::O});
    ASSERT_TRUE(session.Object("Editor/SlotWindow").ActiveSelf()) << "Ctrl+O opens the slots";
    session.Press({Key::R});
    EXPECT_EQ(layers.AvatarText(), covered) << "the slot window covers the editor";
    session.Tap("Editor/SlotWindow/Card/Close");
    session.Press({Key::Ctrl, Key::E});
    EXPECT_TRUE(session.Object("Editor/Exporter").ActiveSelf()) << "Ctrl+E starts an export";
}

TEST(EditorSceneTest, FiftySlotsScrollIntoReachAndTakeASave) {
    EditorSession session;
    session.Launch();
    session.preferences->SetInt("SlotsCount", 50);
    // The restart makes the new count take effect: it is saved on the way out, and the next scene
    // is built with it.
    session.Quit();
    session.Launch();
    session.Tap("Editor/Square/Tools/Menu");
    session.Tap("Editor/MenuPanel/Card/Buttons/savebutton");
    session.Frames(2);
    ASSERT_EQ(session.Object("Editor/SlotWindow/Card/Scroll/Slots").ChildCount(), 50u);
    const std::string last = "Editor/SlotWindow/Card/Scroll/Slots/slot50";
    const ::Rect view = session.Rect("Editor/SlotWindow/Card/Scroll");
    EXPECT_FALSE(view.Contains(session.Rect(last).center())) << "the last slot starts below the window";
    // One wheel notch a frame until the slot's centre is in view. The limit of 120 ends the loop
    // if the list does not scroll.
    for (int i = 0; i < 120 && !view.Contains(session.Rect(last).center()); ++i) {
        InputEvent wheel = InputEvent::Pointer(InputEventType::Wheel, kMousePointer, view.center());
        wheel.wheel = {0, -1};
        session.input.Inject(wheel);
        session.Frame();
    }
    // Lets the scrolling come to rest, so that the tap lands where the slot was measured.
    session.Frames(30);
    ASSERT_TRUE(view.Contains(session.Rect(last).center())) << "the grid scrolls down to the last slot";
    session.Tap(last);
    EXPECT_TRUE(session.data->Exists("slot50.avatar"));
    EXPECT_FALSE(session.Object("Editor/SlotWindow").ActiveSelf());
}

// The slot preview hides what the scene draws over the avatar's square: the corner buttons, the
// action row and the unlock offer.
TEST(EditorSceneTest, TheControlsOverTheSquareAreLeftOutOfASlotPreview) {
    EditorSession session;
    session.Launch();
    const std::vector<SceneObject*> expected{&session.Object("Editor/Square/Tools"),
                                             &session.Object("Editor/Square/Actions"),
                                             &session.Object("Editor/Unlock/UnlockButton")};
    EXPECT_EQ(session.GetLayers().overSquare, expected);
}

namespace {

// An editor left alone keeps running its frames but draws none of them; a tap draws again, and the
// picture kept on screen is the one a full redraw gives.
TEST(EditorSceneTest, AnIdleEditorDrawsNothingUntilTheScreenChanges) {
    EditorSession session;
    session.Launch();
    session.Frames(120); // the start's fades and first tasks settle
    // The counter is read after the settling frames; from here on an idle frame must not raise it.
    const uint64_t drawn = session.device->FramesDrawn();
    const double clockBefore = session.engine->Time().PreciseTime();
    session.Frames(120);
    EXPECT_EQ(session.device->FramesDrawn(), drawn);
    // 120 frames at 1/60 s are two seconds, so 1.9 leaves room for rounding.
    EXPECT_GT(session.engine->Time().PreciseTime(), clockBefore + 1.9); // the frames' logic still ran

    session.TapTab("head");
    session.TapTile(1);
    EXPECT_GT(session.device->FramesDrawn(), drawn);
    session.Frames(120);
    // This capture comes from a frame that drew nothing, so it shows what the device kept from
    // earlier ones.
    const Texture kept = session.Capture();
    EXPECT_TRUE(session.device->LastFrameSkipped());
    // Forces the next frame to be drawn although nothing changed, which gives the picture to
    // compare against.
    session.device->SetSkipUnchangedFrames(false);
    const Texture redrawn = session.Capture();
    EXPECT_FALSE(session.device->LastFrameSkipped());
    ASSERT_EQ(kept.width(), redrawn.width());
    // Every seventh pixel in both directions, to keep the comparison short.
    for (int y = 0; y < kept.height(); y += 7) {
        for (int x = 0; x < kept.width(); x += 7) {
            ASSERT_EQ(kept.GetPixel(x, y), redrawn.GetPixel(x, y)) << x << "," << y;
        }
    }
}

} // namespace

// A finger dragging the grid redraws the grid's region only; the picture kept on screen is the one
// a whole redraw gives, pixel for pixel.
TEST(EditorSceneTest, DraggingTheGridRedrawsOnlyTheGridAndKeepsTheWholePicture) {
    EditorSession session;
    session.Launch();
    session.Frames(120);
    const ::Rect grid = session.Rect("Editor/TabView/Grid");
    const float contentStart = session.Rect("Editor/TabView/Grid/Content").y;
    const Vec2 start = grid.center();
    session.input.Inject(InputEvent::Pointer(InputEventType::PointerDown, kMousePointer, start));
    session.Frame();
    int partial = 0;
    // Twenty moves of 12 pixels, 240 upwards in total, with the pointer held down throughout.
    for (int i = 1; i <= 20; ++i) {
        session.input.Inject(
            InputEvent::Pointer(InputEventType::PointerMove, kMousePointer, {start.x, start.y + 12.0f * i}));
        session.Frame();
        const DeviceRect drawn = session.device->LastDrawnArea();
        // Frames that drew nothing or the whole screen say nothing about the region, so they are
        // left out here and limited by the count after the loop.
        if (session.device->LastFrameSkipped() || drawn == DeviceRect{0, 0, 1080, 1920}) {
            continue;
        }
        ++partial;
        // Device rows count from the top; the grid's rectangle from the bottom.
        EXPECT_GE(drawn.x, int(std::floor(grid.x)));
        EXPECT_LE(drawn.Right(), int(std::ceil(grid.x + grid.width)));
        // Turns device rows into heights above the bottom. An area from row 1800 to row 1900 lies
        // between 20 and 120. Floor and ceil allow for a grid edge that falls inside a pixel.
        EXPECT_GE(1920 - drawn.Bottom(), int(std::floor(grid.y)));
        EXPECT_LE(1920 - drawn.y, int(std::ceil(grid.y + grid.height)));
    }
    EXPECT_GT(session.Rect("Editor/TabView/Grid/Content").y, contentStart + 100) << "the grid scrolled";
    EXPECT_GE(partial, 15) << "the drag's frames drew the grid's region only";

    // Ten pixels beyond the last move, at 240, so that the captured frame still has a change to
    // draw.
    session.input.Inject(
        InputEvent::Pointer(InputEventType::PointerMove, kMousePointer, {start.x, start.y + 250.0f}));
    const Texture kept = session.Capture();
    EXPECT_NE(session.device->LastDrawnArea(), (DeviceRect{0, 0, 1080, 1920}));
    session.device->SetRedrawChangedRegionOnly(false);
    // Nothing moved since the last frame, so without this the device could keep its picture and
    // the comparison would prove nothing.
    session.device->Invalidate();
    const Texture redrawn = session.Capture();
    EXPECT_EQ(session.device->LastDrawnArea(), (DeviceRect{0, 0, 1080, 1920}));
    ASSERT_EQ(kept.height(), redrawn.height());
    // Equal height and stride make both buffers the same size, which the comparison of raw bytes
    // relies on.
    ASSERT_EQ(kept.RowStride(), redrawn.RowStride());
    EXPECT_EQ(std::memcmp(kept.Data(), redrawn.Data(), kept.RowStride() * size_t(kept.height())), 0);
}

// The avatar's stack of part pictures is drawn once and kept: a drag of the grid (drawn in its region
// or whole) leaves it alone, while a part, a colour, a cleared layer or a new square size draw it
// afresh. The screen with the kept picture is the one drawn without it.
TEST(EditorSceneTest, TheAvatarIsKeptAsOnePictureUntilAPartAColourOrTheSquareChanges) {
    EditorSession session;
    session.Launch();
    session.Tap("Editor/Square/Actions/randombutton"); // a whole avatar with its colours
    session.Frames(60);
    CachedPicture* cached = session.Object("Editor/Square/Avatar").GetComponent<CachedPicture>();
    ASSERT_NE(cached, nullptr);
    // Asks the device how many times it has composed this picture. The tests below look at the
    // difference, not at the count itself.
    const auto compositions = [&] { return session.device->KeptPictureCompositions(cached->PictureId()); };
    ASSERT_GE(compositions(), 1);

    const auto dragGrid = [&] {
        const Vec2 start = session.Rect("Editor/TabView/Grid").center();
        session.input.Inject(InputEvent::Pointer(InputEventType::PointerDown, kMousePointer, start));
        session.Frame();
        for (int i = 1; i <= 15; ++i) {
            session.input.Inject(InputEvent::Pointer(InputEventType::PointerMove, kMousePointer,
                                                     {start.x, start.y + 12.0f * float(i)}));
            session.Frame();
        }
        session.input.Inject(InputEvent::Pointer(InputEventType::PointerUp, kMousePointer, start));
        // The long wait lets the grid come to rest, so that no scrolling left over from one drag
        // runs into the next measurement.
        session.Frames(60);
    };
    int before = compositions();
    dragGrid();
    // The same drag again with whole-screen drawing, where the avatar's area is painted each time
    // but its kept picture must still be reused.
    session.device->SetRedrawChangedRegionOnly(false);
    dragGrid();
    session.device->SetRedrawChangedRegionOnly(true);
    EXPECT_EQ(compositions(), before) << "a drag of the grid";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a part", [&] { session.TapTab("head"), session.TapTile(2); }},
        {"a colour",
         [&] {
             session.TapTab("head", true);
             session.Frames(2);
             session.Object("Editor/TabView/Palette/Group/ColorPicker")
                 .GetComponent<ColorPicker>()
                 ->SetColor({0.8f, 0.5f, 0.4f, 1});
         }},
        {"a cleared layer",
         [&] { session.TapTab("hair"), session.Tap("Editor/Square/Actions/clearlayerbutton"); }},
        {"the square's size", [&] { session.Resize(1920, 1080); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        session.Frames(30);
        // Read after a pause, so that late work from the previous change is not counted for this
        // one. The idle frames that follow must leave it unchanged.
        before = compositions();
        session.Frames(30);
        EXPECT_EQ(compositions(), before) << "nothing changed";
        change.make();
        session.Frames(30);
        // A change may take more than one composition, for example while something fades, so the
        // check asks for an increase and not for exactly one.
        EXPECT_GT(compositions(), before);
    }

    const Texture kept = session.Capture();
    // With the cached picture off and a full redraw forced, the part images are drawn straight to
    // the screen, as the reference.
    cached->SetEnabled(false);
    session.device->SetRedrawChangedRegionOnly(false);
    session.device->Invalidate();
    const Texture plain = session.Capture();
    ASSERT_EQ(kept.height(), plain.height());
    ASSERT_EQ(kept.RowStride(), plain.RowStride());
    EXPECT_EQ(std::memcmp(kept.Data(), plain.Data(), kept.RowStride() * size_t(kept.height())), 0);
}

// The same session of taps and drags anywhere on the editor, run twice on the virtual clock: drawn as
// changed regions with the kept avatar, and drawn whole without it. After each touch both screens
// are the same, pixel for pixel.
TEST(EditorSceneTest, TheScreenDrawnAsChangedRegionsWithTheKeptAvatarEqualsOneDrawnWhole) {
    // Both sessions start from the same random seed and run on virtual clocks, so equal steps must
    // give equal states. Their data folders are separate.
    EditorSession kept, whole;
    kept.Launch();
    whole.Launch();
    CachedPicture* cached = whole.Object("Editor/Square/Avatar").GetComponent<CachedPicture>();
    ASSERT_NE(cached, nullptr);
    cached->SetEnabled(false);
    whole.device->SetRedrawChangedRegionOnly(false);
    // Steps go through here to keep the two in lockstep: one frame more on either side would set
    // their animations apart.
    const auto both = [&](const std::function<void(EditorSession&)>& step) {
        step(kept);
        step(whole);
    };
    Random touches{11};
    int drawnInPart = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Drawn once a round and shared by both sessions. Braces evaluate from left to right, so x
        // takes the first number and y the second.
        const Vec2 at{touches.Range(40.0f, 1040.0f), touches.Range(40.0f, 1880.0f)};
        // Some rounds have a drag of 0: a press held in place and released, which acts as a tap.
        // The others move up or down by up to 300 pixels.
        const float drag = touches.Range(0, 2) == 0 ? 0.0f : touches.Range(-300.0f, 300.0f);
        both([&](EditorSession& s) {
            s.input.Inject(InputEvent::Pointer(InputEventType::PointerDown, kMousePointer, at));
            s.Frame();
        });
        for (int i = 1; i <= 10; ++i) {
            both([&](EditorSession& s) {
                // Ten equal steps: a drag of -300 moves the pointer down by 30 pixels a frame.
                s.input.Inject(InputEvent::Pointer(InputEventType::PointerMove, kMousePointer,
                                                   {at.x, at.y + drag * float(i) / 10}));
                s.Frame();
            });
            const DeviceRect drawn = kept.device->LastDrawnArea();
            // Counts the frames that drew something, but less than the whole screen.
            drawnInPart += !drawn.Empty() && drawn != DeviceRect{0, 0, 1080, 1920} ? 1 : 0;
        }
        both([&](EditorSession& s) {
            s.input.Inject(
                InputEvent::Pointer(InputEventType::PointerUp, kMousePointer, {at.x, at.y + drag}));
            s.Frames(20);
        });
        const Texture a = kept.Capture(), b = whole.Capture();
        ASSERT_EQ(a.RowStride() * size_t(a.height()), b.RowStride() * size_t(b.height()));
        EXPECT_EQ(std::memcmp(a.Data(), b.Data(), a.RowStride() * size_t(a.height())), 0);
    }
    // Without these last two checks the test would also pass if the first session drew everything
    // whole, since both would then work alike.
    EXPECT_GT(drawnInPart, 0);
    EXPECT_GT(kept.device->KeptPictureCompositions(
                  kept.Object("Editor/Square/Avatar").GetComponent<CachedPicture>()->PictureId()),
              0);
}

TEST(EditorSceneTest, FirstLaunchInAConsentCountryAsksAndTheUnderSixteenAnswerHoldsAcrossARestart) {
    EditorSession session;
    session.answered = false;
    session.region = "DE";
    session.Launch();
    ASSERT_TRUE(session.Object("Editor/GDPRPanel").ActiveSelf());
    EXPECT_FALSE(session.Object("Editor/AgePanel").ActiveSelf());
    EXPECT_EQ(session.Object("Editor/GDPRPanel/Card/gdpryes/Label").GetComponent<UiText>()->text(),
              "Yes, I agree");
    // The panel takes the taps: the menu button behind it does nothing.
    session.Tap("Editor/Square/Tools/Menu");
    session.Frames(30);
    EXPECT_FALSE(session.Object("Editor/MenuPanel").ActiveSelf());
    session.Tap("Editor/GDPRPanel/Card/Body/gdprchild");
    EXPECT_TRUE(session.Object("Editor/GDPRPanel/Card/Body/gdprchild/Box/Mark").ActiveSelf());
    session.Tap("Editor/GDPRPanel/Card/gdpryes");
    EXPECT_FALSE(session.Object("Editor/GDPRPanel").ActiveSelf());
    EXPECT_EQ(session.preferences->GetInt("NPA", -1), 1) << "under 16 the yes cannot stand alone";
    EXPECT_EQ(session.preferences->GetInt("Under16", -1), 1);
    EXPECT_FALSE(session.Object("Editor/SlotWindow/Card/MoreSlots").ActiveSelf());
    session.Quit();

    session.Launch();
    EXPECT_FALSE(session.Object("Editor/GDPRPanel").ActiveSelf());
    EXPECT_FALSE(session.Object("Editor/SlotWindow/Card/MoreSlots").ActiveSelf());
    // The privacy entry of the menu reopens the panel; an adult's answer shows the more-slots button.
    session.Tap("Editor/Square/Tools/Menu");
    session.Frames(30);
    ASSERT_TRUE(session.Object("Editor/MenuPanel/Card/Buttons/gdprbutton").ActiveSelf());
    session.Tap("Editor/MenuPanel/Card/Buttons/gdprbutton");
    ASSERT_TRUE(session.Object("Editor/GDPRPanel").ActiveSelf());
    session.Tap("Editor/GDPRPanel/Card/Body/gdprchild");
    session.Tap("Editor/GDPRPanel/Card/gdprno");
    EXPECT_EQ(session.preferences->GetInt("NPA", -1), 1);
    EXPECT_TRUE(session.Object("Editor/SlotWindow/Card/MoreSlots").ActiveSelf());
}

TEST(EditorSceneTest, FirstLaunchOutsideTheConsentCountriesAsksOnlyTheAgeOnce) {
    EditorSession session;
    session.answered = false;
    session.region = "US";
    session.Launch();
    EXPECT_FALSE(session.Object("Editor/GDPRPanel").ActiveSelf());
    ASSERT_TRUE(session.Object("Editor/AgePanel").ActiveSelf());
    EXPECT_FALSE(session.Object("Editor/MenuPanel/Card/Buttons/gdprbutton").ActiveSelf());
    // Confirmed with no age box touched, which counts as an adult's answer and so shows the
    // more-slots button.
    session.Tap("Editor/AgePanel/Card/okbutton");
    EXPECT_FALSE(session.Object("Editor/AgePanel").ActiveSelf());
    EXPECT_TRUE(session.Object("Editor/SlotWindow/Card/MoreSlots").ActiveSelf());
    // The consent question was not asked, so no answer to it may be stored, not even a default.
    EXPECT_FALSE(session.preferences->HasKey("NPA"));
    session.Quit();
    // The age answer has to come from the saved preferences here, since `answered` is still false.
    session.Launch();
    EXPECT_FALSE(session.Object("Editor/AgePanel").ActiveSelf());
    EXPECT_TRUE(session.Object("Editor/SlotWindow/Card/MoreSlots").ActiveSelf());
}

namespace {

// The part of an object's rectangle that shows: clipped by the masks of its ancestors.
std::optional<Rect> VisibleRect(const SceneObject& object) {
    Rect visible = const_cast<SceneObject&>(object).Layout().WorldRect();
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) {
        if (o->GetComponent<RectMask>()) {
            const Rect mask = const_cast<SceneObject*>(o)->Layout().WorldRect();
            const float x0 = std::max(visible.x, mask.x), y0 = std::max(visible.y, mask.y);
            const float x1 = std::min(visible.xMax(), mask.xMax()),
                        y1 = std::min(visible.yMax(), mask.yMax());
            if (x1 <= x0 || y1 <= y0) {
                return std::nullopt;
            }
            visible = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    return visible;
}

std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* o = object.Parent(); o && !o->IsSceneRoot(); o = o->Parent()) {
        path = o->Name() + "/" + path;
    }
    return path;
}

// The active buttons under `surface` whose visible part reaches into the banner's band.
std::vector<std::string> ButtonsUnderTheBanner(const SceneObject& surface, float bannerHeight) {
    std::vector<std::string> found;
    for (const UiButton* button : surface.GetComponentsInChildren<UiButton>()) {
        const std::optional<Rect> visible = VisibleRect(button->Object());
        if (visible && visible->y < bannerHeight - 0.5f) {
            found.push_back(PathOf(button->Object()));
        }
    }
    return found;
}

} // namespace

// The banner's band belongs to the banner: at every screen shape no button of the tab view, the
// palette, the game or the slot window shows in it (the grid's and palette's scroll views clip
// what scrolls under their lower edge).
TEST(EditorSceneTest, NoControlOfTheEditorOrItsWindowsLiesUnderTheBanner) {
    EditorSession session;
    session.Launch();
    const std::pair<int, int> shapes[] = {{540, 960},  {720, 1280},  {1080, 2400}, {480, 800},  {1920, 1080},
                                          {1280, 720}, {1200, 1200}, {1536, 2048}, {2048, 1536}};
    TabViewController& bar = session.Bar();
    int palette = -1;
    for (std::size_t i = 0; i < bar.tabs.size() && palette < 0; ++i) {
        palette = bar.tabs[i]->isPalette() ? static_cast<int>(i) : -1;
    }
    ASSERT_GE(palette, 0);
    auto* menu = session.Object("Editor").GetComponent<MenuController>();
    ASSERT_NE(menu, nullptr);
    for (const auto& [width, height] : shapes) {
        session.Resize(width, height);
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        ASSERT_NE(AdsController::i, nullptr);
        const float banner = AdsController::i->GetBannerHeight();
        ASSERT_GT(banner, 0) << name;
        bar.ChangeTab(0);
        session.Frames(2);
        EXPECT_EQ(ButtonsUnderTheBanner(session.Object("Editor/TabView"), banner), std::vector<std::string>{})
            << name << ", grid";
        bar.ChangeTab(palette);
        session.Frames(2);
        EXPECT_EQ(ButtonsUnderTheBanner(session.Object("Editor/TabView"), banner), std::vector<std::string>{})
            << name << ", palette";
        menu->SaveSlots();
        session.Frames(2);
        EXPECT_EQ(ButtonsUnderTheBanner(session.Object("Editor/SlotWindow"), banner),
                  std::vector<std::string>{})
            << name << ", slots";
        menu->HideSlots();
        session.Object("Editor/MiniGame").SetActive(true);
        session.Frames(2);
        EXPECT_EQ(ButtonsUnderTheBanner(session.Object("Editor/MiniGame"), banner),
                  std::vector<std::string>{})
            << name << ", game";
        session.Object("Editor/MiniGame").SetActive(false);
        session.Frames(1);
    }
}

// Lying, the banner stands in the corner under the tab view and is never wider than it, so it covers
// none of the square's buttons beside it, however wide the banner's picture would have it at its height.
TEST(EditorSceneTest, ALyingScreensBannerStaysUnderTheTabView) {
    EditorSession session;
    session.Launch();
    OfflineAds* banners = session.Object("Ads/OfflineAds").GetComponent<OfflineAds>();
    ASSERT_NE(banners, nullptr);
    const std::pair<int, int> shapes[] = {{1920, 1080}, {1280, 720}, {2048, 1536}, {2560, 1600}, {480, 320}};
    for (const auto& [width, height] : shapes) {
        session.Resize(width, height);
        session.Frames(3);
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        ASSERT_NE(banners->bannerView, nullptr);
        ASSERT_TRUE(banners->bannerView->Object().ActiveInHierarchy()) << name;
        ASSERT_NE(banners->bannerView->sprite(), nullptr) << name;
        const Rect banner = banners->bannerView->Object().Layout().WorldRect();
        const Rect column = session.Rect("Editor/TabView");
        EXPECT_GE(banner.x, column.x - 0.5f) << name;
        EXPECT_LE(banner.xMax(), column.xMax() + 0.5f) << name;
        for (const UiButton* button : session.Object("Editor/Square").GetComponentsInChildren<UiButton>()) {
            const std::optional<Rect> visible = VisibleRect(button->Object());
            const bool overlaps = visible && visible->x < banner.xMax() - 0.5f &&
                                  banner.x < visible->xMax() - 0.5f && visible->y < banner.yMax() - 0.5f &&
                                  banner.y < visible->yMax() - 0.5f;
            EXPECT_FALSE(overlaps) << name << ": " << PathOf(button->Object());
        }
    }
}

// Where the band under the square is short (a lying tablet), the unlock offer shares it with the
// editing buttons rather than leave them a sliver: each stays a finger's height (64 units).
TEST(EditorSceneTest, TheUnlockOfferLeavesTheEditingButtonsAFingersHeight) {
    EditorSession session;
    session.Launch();
    session.Frames(70); // the offer shows a second after the start
    const std::pair<int, int> shapes[] = {
        {2048, 1536}, {1536, 2048}, {1920, 1080}, {1080, 1920}, {1200, 1200}};
    for (const auto& [width, height] : shapes) {
        session.Resize(width, height);
        session.Frames(3);
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        ASSERT_TRUE(session.Object("Editor/Unlock/UnlockButton").ActiveInHierarchy()) << name;
        const float unit = session.Object("Editor").Layout().WorldScale().y;
        for (const char* action : {"randombutton", "clearlayerbutton", "clearbutton"}) {
            const ::Rect button = session.Rect(std::string("Editor/Square/Actions/") + action);
            EXPECT_GE(button.height / unit, 64 - 0.5f) << name << ": " << action;
        }
    }
}

// One order on screen, lowest first: the editor, the banner, the unlock offer, the panels, the game,
// the export overlay, the dialogs; a banner view made later goes into its place at once.
TEST(EditorSceneTest, TheEditorsLayersKeepOneOrderOnScreen) {
    EditorSession session;
    session.Launch();
    SceneObject& editor = session.Object("Editor");
    auto index = [&](const char* name) {
        return session.Object(std::string("Editor/") + name).SiblingIndex();
    };
    EXPECT_LT(index("TabView"), index("Unlock"));
    EXPECT_LT(index("Unlock"), index("MenuPanel"));
    EXPECT_LT(index("SlotWindow"), index("MiniGame"));
    EXPECT_LT(index("GDPRPanel"), index("MiniGame"));
    EXPECT_LT(index("MiniGame"), index("Exporter"));
    EXPECT_LT(index("Exporter"), index("UnlockNotice"));
    SceneObject& banner = editor.CreateChild("Offline banner");
    session.Frames(1);
    EXPECT_GT(banner.SiblingIndex(), index("TabView"));
    EXPECT_LT(banner.SiblingIndex(), index("Unlock"));
}

// No timer runs while its field cannot be tapped: the export's overlay over the game stops its clock.
TEST(EditorSceneTest, TheGamesClockStandsStillWhileTheExportCoversIt) {
    EditorSession session;
    session.Launch();
    session.Object("Editor/MiniGame").SetActive(true);
    auto* game = session.Object("Editor/MiniGame").GetComponent<MemoryGameController>();
    ASSERT_NE(game, nullptr);
    session.Frames(6 * 60); // past the preview
    ASSERT_TRUE(game->GameStarted());
    const float before = game->PlayTime();
    EXPECT_GT(before, 0);
    session.Object("Editor/Exporter").SetActive(true);
    session.Frames(120);
    EXPECT_FLOAT_EQ(game->PlayTime(), before);
    session.Object("Editor/Exporter").SetActive(false);
    session.Frames(60);
    EXPECT_GT(game->PlayTime(), before + 0.5f);
}

// The rate prompt never opens over another panel: it waits for the menu to close.
TEST(EditorSceneTest, TheRatePromptWaitsForTheMenuToClose) {
    EditorSession session;
    session.Launch();
    auto* rater = session.Object("Editor").GetComponent<Rater>();
    ASSERT_NE(rater, nullptr);
    session.Object("Editor/MenuPanel").SetActive(true);
    rater->Open();
    session.Frames(2);
    EXPECT_TRUE(rater->IsWaiting());
    EXPECT_FALSE(session.Object("Editor/RatePanel").ActiveSelf());
    session.Object("Editor/MenuPanel").SetActive(false);
    session.Frames(2);
    EXPECT_FALSE(rater->IsWaiting());
    EXPECT_TRUE(session.Object("Editor/RatePanel").ActiveSelf());
}

#if AM_COUNT_ALLOCATIONS
// Idle frames allocate nothing, with the overlays' fitting and the layers' order checked on every
// one of them: the editor alone, the slot window over it, the unlock panel.
TEST(EditorSceneTest, IdleFramesWithAnOverlayOpenAllocateNothing) {
    EditorSession session;
    session.Launch(540, 960);
    session.Frames(120);
    EXPECT_EQ(AllocationCounter::During([&] { session.Frames(60); }), 0) << "the editor";
    session.Object("Editor").GetComponent<MenuController>()->SaveSlots();
    session.Frames(120);
    EXPECT_EQ(AllocationCounter::During([&] { session.Frames(60); }), 0) << "the slot window";
    session.Object("Editor").GetComponent<MenuController>()->HideSlots();
    session.Object("Editor/Unlock/UnlockPanel").SetActive(true);
    session.Frames(120);
    EXPECT_EQ(AllocationCounter::During([&] { session.Frames(60); }), 0) << "the unlock panel";
}
#endif

// A long press on export opens its choices; the picture the gallery gets has the size and frame
// chosen, and a tap on export still makes the plain 1024 picture.
TEST(EditorSceneTest, TheExportChoicesMakeThePictureInTheirSizeAndFrame) {
    EditorSession session;
    session.gallery.SetFolder((session.folder / "gallery").string());
    session.Launch();
    const Vec2 at = session.Rect("Editor/Square/Tools/Export").center();
    session.input.Inject(InputEvent::Pointer(InputEventType::PointerDown, kMousePointer, at));
    session.Frames(40);
    session.input.Inject(InputEvent::Pointer(InputEventType::PointerUp, kMousePointer, at));
    session.Frame();
    ASSERT_TRUE(session.Object("Editor/ExportChoices").ActiveSelf()) << "the long press opens the choices";
    EXPECT_FALSE(session.Object("Editor/Exporter").ActiveSelf()) << "and exports nothing by itself";
    const std::string card = "Editor/ExportChoices/Card/";
    EXPECT_TRUE(session.Object(card + "Sizes/Size1024/Chosen").ActiveSelf());
    EXPECT_TRUE(session.Object(card + "Frames/FrameSquare/Chosen").ActiveSelf());
    session.Tap(card + "Sizes/Size512");
    session.Tap(card + "Frames/FrameCircle");
    EXPECT_TRUE(session.Object(card + "Sizes/Size512/Chosen").ActiveSelf());
    EXPECT_FALSE(session.Object(card + "Sizes/Size1024/Chosen").ActiveSelf());
    EXPECT_TRUE(session.Object(card + "Frames/FrameCircle/Chosen").ActiveSelf());
    session.Tap(card + "Go/exportbutton");
    EXPECT_FALSE(session.Object("Editor/ExportChoices").ActiveSelf());
    EXPECT_TRUE(session.Object("Editor/Exporter").ActiveSelf());
    auto saved = [&] {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(session.folder / "gallery")) {
            for (const auto& entry : std::filesystem::directory_iterator(session.folder / "gallery")) {
                files.push_back(entry.path());
            }
        }
        return files;
    };
    for (int i = 0; i < 2000 && saved().empty(); ++i) {
        session.Frame();
    }
    ASSERT_EQ(saved().size(), 1u);
    std::ifstream in(saved()[0], std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Result<Texture> picture = ImageCodec::DecodeImage(bytes, "saved");
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->width(), 512);
    EXPECT_EQ(picture->height(), 512);
    EXPECT_EQ(picture->GetPixel(0, 0).a, 0.0f) << "clear outside the circle";
    EXPECT_EQ(picture->GetPixel(256, 256).a, 1.0f);
}

// A nudge moves or scales the current tab's part on screen and in the avatar's file text, one undo
// step each; the background tab shows no nudge buttons.
TEST(EditorSceneTest, ANudgeMovesThePartAndUndoesInOneStep) {
    EditorSession session;
    session.Launch();
    Layers& layers = session.GetLayers();
    session.TapTab("background");
    session.Frame();
    EXPECT_FALSE(session.Object("Editor/Square/Nudge/Buttons").ActiveSelf()) << "the background cannot move";
    session.TapTab("head");
    session.Frame();
    ASSERT_TRUE(session.Object("Editor/Square/Nudge/Buttons").ActiveSelf())
        << layers.currentLayer()->GetTitle();
    Layer* head = layers.layersDictionary().Find("head");
    ASSERT_NE(head, nullptr);
    ASSERT_FALSE(head->GetImages().empty());
    LayoutRect& image = head->GetImages().front()->Object().Layout();
    const Vec2 at = image.anchoredPosition();
    const float side = image.sizeDelta().x;
    const std::string plain = layers.AvatarText();
    ASSERT_EQ(plain.find("nudge"), std::string::npos);

    session.Tap("Editor/Square/Nudge/Buttons/Up");
    const PartNudge up{0, 1, 0};
    EXPECT_EQ(head->Nudge(), up);
    EXPECT_FLOAT_EQ(image.anchoredPosition().y,
                    at.y + static_cast<float>(up.OffsetY(static_cast<int>(side))));
    EXPECT_FLOAT_EQ(image.anchoredPosition().x, at.x);
    const std::string nudged = layers.AvatarText();
    const std::size_t line = nudged.find("{\"title\" : \"head\"");
    ASSERT_NE(line, std::string::npos);
    EXPECT_NE(nudged.substr(line, nudged.find('\n', line) - line).find(", \"nudge\" : [0, 1, 0]}"),
              std::string::npos)
        << nudged;
    session.Tap("Editor/Square/Nudge/Buttons/Larger");
    EXPECT_EQ(head->Nudge(), (PartNudge{0, 1, 1}));
    EXPECT_FLOAT_EQ(image.sizeDelta().x, static_cast<float>(PartNudge{0, 1, 1}.Side(static_cast<int>(side))));
    for (int i = 0; i < 4; ++i) {
        session.Tap("Editor/Square/Nudge/Buttons/Larger");
    }
    EXPECT_EQ(head->Nudge().scale, PartNudge::kMaxSteps) << "two steps at most";

    session.Tap("Editor/Square/Tools/Undo");
    EXPECT_EQ(head->Nudge(), (PartNudge{0, 1, 1})) << "one undo takes back one nudge";
    session.Tap("Editor/Square/Tools/Undo");
    EXPECT_EQ(head->Nudge(), (PartNudge{0, 1, 0})) << "steps that changed nothing made no undo step";
    session.Tap("Editor/Square/Tools/Undo");
    EXPECT_TRUE(head->Nudge().IsDefault());
    EXPECT_EQ(layers.AvatarText(), plain);
    EXPECT_EQ(image.anchoredPosition(), at);
    EXPECT_FLOAT_EQ(image.sizeDelta().x, side);

    // Shift with an arrow moves, Ctrl with Up or Down scales.
    const std::vector<int32_t> parts = session.Parts()["head"];
    session.Press({Key::Shift, Key::Left});
    session.Press({Key::Ctrl, Key::Down});
    EXPECT_EQ(head->Nudge(), (PartNudge{-1, 0, -1}));
    EXPECT_EQ(session.Parts()["head"], parts) << "Shift+Left is no step to another part";
}

// Of several accessories the nudge bar moves the one picked last, alone; the file carries each
// accessory's nudge; one undo takes one nudge back; an accessory taken off loses its nudge.
TEST(EditorSceneTest, ANudgeMovesOnlyTheAccessoryPickedLast) {
    EditorSession session;
    session.Launch();
    Layers& layers = session.GetLayers();
    for (int i = 0; i < 30 && layers.currentLayer()->GetTitle() != "accessory"; ++i) {
        session.Press({Key::Tab});
    }
    ASSERT_EQ(layers.currentLayer()->GetTitle(), "accessory");
    Layer* accessory = layers.layersDictionary().Find("accessory");
    ASSERT_NE(accessory, nullptr);
    session.TapTile(1);
    session.TapTile(2);
    const std::vector<std::int32_t> parts = accessory->GetCurrentParts();
    ASSERT_EQ(parts.size(), 2u);
    const std::map<std::int32_t, UiImage*> images = accessory->GetImagesLinks();
    ASSERT_EQ(images.size(), 2u);
    LayoutRect& first = images.at(parts[0])->Object().Layout();
    LayoutRect& last = images.at(parts[1])->Object().Layout();
    const Vec2 firstAt = first.anchoredPosition();
    const Vec2 lastAt = last.anchoredPosition();
    const int side = static_cast<int>(last.sizeDelta().x);
    const std::string plain = layers.AvatarText();

    session.Tap("Editor/Square/Nudge/Buttons/Up");
    EXPECT_EQ(accessory->NudgeOf(parts[1]), (PartNudge{0, 1, 0}));
    EXPECT_TRUE(accessory->NudgeOf(parts[0]).IsDefault());
    EXPECT_FLOAT_EQ(last.anchoredPosition().y,
                    lastAt.y + static_cast<float>(PartNudge{0, 1, 0}.OffsetY(side)));
    EXPECT_EQ(first.anchoredPosition(), firstAt) << "the other accessory stays";
    const std::string nudged = layers.AvatarText();
    EXPECT_NE(nudged.find("\"nudges\" : [[0, 0, 0], [0, 1, 0]]"), std::string::npos) << nudged;
    EXPECT_EQ(nudged.find("\"nudge\" :"), std::string::npos) << "no nudge of the whole layer";

    session.Tap("Editor/Square/Tools/Undo");
    EXPECT_EQ(layers.AvatarText(), plain);
    // The undo shows the avatar again: its images are new ones.
    ASSERT_EQ(accessory->GetImagesLinks().count(parts[1]), 1u);
    EXPECT_EQ(accessory->GetImagesLinks().at(parts[1])->Object().Layout().anchoredPosition(), lastAt);
    session.Tap("Editor/Square/Tools/Redo");
    EXPECT_EQ(layers.AvatarText(), nudged) << "redo brings the nudge back";

    session.TapTile(2); // taken off
    EXPECT_EQ(accessory->GetCurrentParts(), std::vector<std::int32_t>{parts[0]});
    EXPECT_TRUE(accessory->PartNudges().empty());
    session.TapTile(2); // on again, where the table puts it
    EXPECT_TRUE(accessory->NudgeOf(parts[1]).IsDefault());
    EXPECT_EQ(layers.AvatarText().find("nudges"), std::string::npos);
}

// A file from before the accessories moved one by one moved the whole layer: each accessory takes
// that nudge.
TEST(EditorSceneTest, AnOlderFilesLayerNudgeMovesEveryAccessory) {
    EditorSession session;
    session.Launch();
    Layers& layers = session.GetLayers();
    std::string text = AvatarFile::Compose({{"accessory", {1, 2}}}, {});
    const std::string line = "\"parts\" : [1, 2]";
    text.insert(text.find(line) + line.size(), ", \"nudge\" : [1, 0, 0]");
    layers.RestoreAvatar(text, nullptr);
    session.Frames(2);
    Layer* accessory = layers.layersDictionary().Find("accessory");
    ASSERT_NE(accessory, nullptr);
    ASSERT_EQ(accessory->GetCurrentParts(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(accessory->NudgeOf(1), (PartNudge{1, 0, 0}));
    EXPECT_EQ(accessory->NudgeOf(2), (PartNudge{1, 0, 0}));
    EXPECT_NE(layers.AvatarText().find("\"nudges\" : [[1, 0, 0], [1, 0, 0]]"), std::string::npos)
        << layers.AvatarText();
}

// Dialogs kept open until the test presses a button (by its place in the dialog).
class KeptDialogs : public NativeDialogs {
  public:
    void Show(AlertDialog dialog) override { open.push_back(std::move(dialog)); }
    std::size_t OpenCount() const override { return open.size(); }
    void Press(std::size_t button) {
        AlertDialog dialog = std::move(open.back());
        open.pop_back();
        dialog.buttons.at(button).pressed();
    }
    std::vector<AlertDialog> open;
};

// "Copy link" in the menu puts the avatar on the clipboard as a link; opened over another avatar
// that no slot holds, the link asks first (Cancel keeps the avatar, OK brings the linked one back
// byte for byte, as one undo step); a damaged link says so and changes nothing.
TEST(EditorSceneTest, AnAvatarLinkCopiedFromTheMenuOpensTheSameAvatar) {
    EditorSession session;
    session.Launch();
    DesktopClipboard clipboard;
    KeptDialogs dialogs;
    session.engine->Provide<NativeClipboard>(&clipboard);
    session.engine->Provide<NativeDialogs>(&dialogs);
    Layers& layers = session.GetLayers();
    session.TapTab("head");
    session.Tap("Editor/Square/Nudge/Buttons/Up");
    const std::string linked = layers.AvatarText();
    session.Tap("Editor/Square/Tools/Menu");
    session.Frames(10);
    session.Tap("Editor/MenuPanel/Card/Buttons/copylink");
    session.Frames(10);
    const std::string link = clipboard.LastText();
    ASSERT_EQ(link.rfind(std::string(AvatarLink::kDefaultPage), 0), 0u) << link;
    ASSERT_EQ(dialogs.open.size(), 1u);
    EXPECT_EQ(dialogs.open.back().message, Local::getInstance().getText(Keys::linkcopied));
    dialogs.Press(0);
    EXPECT_FALSE(session.Object("Editor/MenuPanel").ActiveSelf());

    session.Tap("Editor/Square/Actions/randombutton");
    const std::string other = layers.AvatarText();
    ASSERT_NE(other, linked);
    AvatarLinks& links = *session.Object("Editor/AvatarLinks").GetComponent<AvatarLinks>();

    std::string damaged = link;
    damaged[damaged.size() - 5] = damaged[damaged.size() - 5] == 'A' ? 'B' : 'A';
    for (const std::string& bad :
         {damaged, link.substr(0, link.size() / 2), std::string("https://example.com/")}) {
        EXPECT_FALSE(links.Open(bad));
        ASSERT_EQ(dialogs.open.size(), 1u);
        EXPECT_EQ(dialogs.open.back().message, Local::getInstance().getText(Keys::linkbroken));
        dialogs.Press(0);
        EXPECT_EQ(layers.AvatarText(), other) << "a damaged link changes nothing";
    }

    EXPECT_TRUE(links.Open(link));
    ASSERT_EQ(dialogs.open.size(), 1u) << "the avatar on screen is in no slot: the link asks first";
    dialogs.Press(1);
    EXPECT_EQ(layers.AvatarText(), other);
    EXPECT_TRUE(links.Open(link));
    dialogs.Press(0);
    session.Frames(2);
    EXPECT_EQ(layers.AvatarText(), linked);
    session.Tap("Editor/Square/Tools/Undo");
    EXPECT_EQ(layers.AvatarText(), other) << "the opened link is one undo step";
}

// Links as the web page hands them over: taken only once the editor has started, one a frame,
// oldest first; and the page's own address is the one the copied link carries.
class HandedLinks : public IncomingLinks {
  public:
    std::string OwnAddress() const override { return own; }
    std::optional<std::string> TakeLink() override {
        if (waiting.empty()) {
            return std::nullopt;
        }
        std::string link = waiting.front();
        waiting.erase(waiting.begin());
        return link;
    }
    std::string own;
    std::vector<std::string> waiting;
};

// The editor with links handed over, a clipboard and dialogs that wait for the test's answer.
struct LinkSession {
    LinkSession() {
        session.Launch();
        session.engine->Provide<NativeClipboard>(&clipboard);
        session.engine->Provide<NativeDialogs>(&dialogs);
        session.engine->Provide<IncomingLinks>(&handed);
    }
    AvatarLinks& Links() { return *session.Object("Editor/AvatarLinks").GetComponent<AvatarLinks>(); }

    HandedLinks handed;
    EditorSession session;
    DesktopClipboard clipboard;
    KeptDialogs dialogs;
};

// A link the system hands over opens as one given on the command line: a damaged one is refused and
// changes nothing, a good one over an avatar in no slot asks first. Copied links carry the address
// the app is reached at, unless a page is set for them.
TEST(EditorSceneTest, LinksHandedOverOpenAndCopiedLinksCarryTheAppsAddress) {
    LinkSession fixture;
    auto& [handed, session, clipboard, dialogs] = fixture;
    Layers& layers = session.GetLayers();
    AvatarLinks& links = fixture.Links();
    handed.own = "http://127.0.0.1:8080/app/index.html";

    session.Tap("Editor/Square/Actions/randombutton");
    const std::string linked = layers.AvatarText();
    links.CopyLink();
    const std::string link = clipboard.LastText();
    EXPECT_EQ(link.rfind(handed.own + "#avatar=1.", 0), 0u) << link;
    dialogs.Press(0);
    links.page = "https://avatars.example/open";
    links.CopyLink();
    dialogs.Press(0);
    EXPECT_EQ(clipboard.LastText(), "https://avatars.example/open" + link.substr(link.find('#')));

    session.Tap("Editor/Square/Actions/randombutton");
    const std::string other = layers.AvatarText();
    ASSERT_NE(other, linked);
    handed.waiting = {handed.own + "#avatar=1.AAAA",
                      "https://elsewhere.example/" + link.substr(link.find('#'))};
    session.Frames(1);
    ASSERT_EQ(dialogs.open.size(), 1u);
    EXPECT_EQ(dialogs.open.back().message, Local::getInstance().getText(Keys::linkbroken));
    EXPECT_EQ(handed.waiting.size(), 1u) << "one link a frame";
    dialogs.Press(0);
    EXPECT_EQ(layers.AvatarText(), other) << "a damaged link changes nothing";
    session.Frames(1);
    ASSERT_EQ(dialogs.open.size(), 1u);
    EXPECT_EQ(dialogs.open.back().message, Local::getInstance().getText(Keys::linkreplace));
    EXPECT_EQ(layers.AvatarText(), other) << "nothing changes before the answer";
    dialogs.Press(0);
    session.Frames(2);
    EXPECT_EQ(layers.AvatarText(), linked);
    EXPECT_TRUE(handed.waiting.empty());
}

// A link handed over while an alert is open waits until it is answered: a second question stacked
// over the first would be answered first, and the older link would then replace the newer one.
TEST(EditorSceneTest, AHandedLinkWaitsWhileAnAlertIsOpen) {
    LinkSession fixture;
    auto& [handed, session, clipboard, dialogs] = fixture;
    Layers& layers = session.GetLayers();
    AvatarLinks& links = fixture.Links();
    std::vector<std::string> avatars;
    std::vector<std::string> sent;
    for (int i = 0; i < 2; ++i) {
        session.Tap("Editor/Square/Actions/randombutton");
        avatars.push_back(layers.AvatarText());
        links.CopyLink();
        dialogs.Press(0);
        sent.push_back(clipboard.LastText());
    }
    session.Tap("Editor/Square/Actions/randombutton");
    const std::string shown = layers.AvatarText();
    ASSERT_NE(shown, avatars[0]);
    ASSERT_NE(shown, avatars[1]);

    handed.waiting = sent;
    session.Frames(3);
    ASSERT_EQ(dialogs.open.size(), 1u) << "one question at a time";
    EXPECT_EQ(handed.waiting.size(), 1u) << "the newer link waits";
    dialogs.Press(0);
    session.Frames(1);
    EXPECT_EQ(layers.AvatarText(), avatars[0]);
    EXPECT_TRUE(handed.waiting.empty());
    ASSERT_EQ(dialogs.open.size(), 1u);
    dialogs.Press(0);
    session.Frames(2);
    EXPECT_EQ(layers.AvatarText(), avatars[1]) << "the newer link is the one that stays";
}

// A clipboard that answers later, as a browser's does.
class LaterClipboard : public NativeClipboard {
  public:
    void SetText(const std::string& text, Done done) override {
        texts.push_back(text);
        answers.push_back(std::move(done));
    }
    std::vector<std::string> texts;
    std::vector<Done> answers;
};

// "Copy link" says the link is copied only once the clipboard says so, and a refusal says why.
TEST(EditorSceneTest, CopyLinkWaitsForTheClipboardsAnswer) {
    LaterClipboard clipboard;
    KeptDialogs dialogs;
    EditorSession session;
    session.Launch();
    session.engine->Provide<NativeClipboard>(&clipboard);
    session.engine->Provide<NativeDialogs>(&dialogs);
    AvatarLinks& links = *session.Object("Editor/AvatarLinks").GetComponent<AvatarLinks>();
    links.CopyLink();
    links.CopyLink();
    ASSERT_EQ(clipboard.answers.size(), 2u);
    EXPECT_EQ(clipboard.texts[0].rfind(std::string(AvatarLink::kDefaultPage) + "#avatar=1.", 0), 0u);
    session.Frames(3);
    EXPECT_TRUE(dialogs.open.empty()) << "nothing is said before the clipboard answers";
    clipboard.answers[1](MakeError("the browser refused the clipboard: NotAllowedError"));
    ASSERT_EQ(dialogs.open.size(), 1u);
    EXPECT_EQ(dialogs.open.back().message, "the browser refused the clipboard: NotAllowedError");
    dialogs.Press(0);
    clipboard.answers[0](Status::Ok());
    ASSERT_EQ(dialogs.open.size(), 1u);
    EXPECT_EQ(dialogs.open.back().message, Local::getInstance().getText(Keys::linkcopied));
}
