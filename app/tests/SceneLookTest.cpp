#include "app/scene/EditorScene.h"

#include "ads/OfflineAds.h"
#include "app/scene/ExportChoices.h"
#include "app/scene/SquareBandLayout.h"

#include "avatar/Layers.h"
#include "editor_ui/Tab.h"
#include "editor_ui/TabIcon.h"
#include "editor_ui/TabViewController.h"
#include "editor_ui/TableCell.h"
#include "editor_ui/TableViewController.h"
#include "editor_ui/Theme.h"
#include "localisation/Local.h"

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/driver/DeviceScreen.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/ResourceStore.h"
#include "platform/input/Input.h"
#include "platform/native/desktop/DesktopGallery.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/scene/Engine.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "platform/ui/picker/ColorPicker.h"

#include "app/tests/support/BuiltInResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* o = object.Parent(); o && !o->IsSceneRoot(); o = o->Parent()) {
        path = o->Name() + "/" + path;
    }
    return path;
}

// A screen the walk runs on: its pixels and its density.
struct Shape {
    int width, height;
    float dpi;
};

// The editor on one headless screen, first launched in a region (a consent country or not), with a
// data directory of its own.
class Session {
  public:
    Session(Shape shape, const std::string& region, bool answered, const std::string& language = "English")
        : shape(shape) {
        BuiltIn(); // the table's sources
        Local::getInstance().UseDeviceLanguage(language);
        std::string pattern = (std::filesystem::temp_directory_path() / "am-touch-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Log::SetQuiet(true);
        Result<DataDirectory> opened = DataDirectory::Open((folder / "data").string());
        EXPECT_TRUE(opened.ok()) << opened.error();
        data = std::make_unique<DataDirectory>(*opened);
        preferences = std::make_unique<PreferenceStore>(*data);
        if (answered) {
            preferences->SetInt("NPA", 0);
            preferences->SetInt("Under16", 1);
        }
        auto created = SdlRenderDevice::CreateHeadless(shape.width, shape.height);
        EXPECT_TRUE(created.ok()) << created.error();
        device = std::move(created.value());
        screen = std::make_unique<DeviceScreen>(*device, shape.dpi);
        engine = std::make_unique<Engine>(Clock::Virtual(1.0 / 60.0));
        engine->SetResources(&BuiltIn());
        engine->SetPreferences(preferences.get());
        engine->SetDataDirectory(data.get());
        engine->SetScreen(screen.get());
        engine->SetRandom(&random);
        engine->Provide<NativeGallery>(&gallery);
        engine->Provide<Input>(&input);
        platform = std::make_unique<PlatformInfo>(RunningPlatform::Android, language, region, false);
        engine->Provide(platform.get());
        ui = std::make_unique<UiSystem>(*engine, *device, Fonts());
        ui->SetScreen(shape.width, shape.height, shape.dpi);
        engine->SetRenderCallback([this] { ui->Draw(UiColor::ToDraw(EditorScene::kBackground)); });
        EditorScene::Build(*engine);
        Frames(3);
    }
    ~Session() {
        engine->Shutdown();
        ui.reset();
        engine.reset();
        preferences.reset();
        Local::getInstance().UseDeviceLanguage("English");
        Log::SetQuiet(false);
        std::filesystem::remove_all(folder);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            input.BeginFrame();
            ui->DispatchInput(input);
            engine->Step();
            device->EndFrame();
        }
    }
    void Tap(const std::string& path) {
        SceneObject* object = engine->Find(path);
        ASSERT_NE(object, nullptr) << path;
        Tap(*object);
    }
    void Tap(const SceneObject& object) {
        const Vec2 at = object.Layout().WorldRect().center();
        input.Inject(InputEvent::Pointer(InputEventType::PointerDown, kMousePointer, at));
        Frames(1);
        input.Inject(InputEvent::Pointer(InputEventType::PointerUp, kMousePointer, at));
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

    // Every label on show whose letters stand out from what lies behind them less than `minimum` : 1,
    // measured on the drawn screen, described for the failure message.
    std::vector<std::string> FaintLabels(float minimum) {
        const Texture shot = Capture();
        NumberAll();
        std::vector<std::string> faint;
        for (const auto& [graphic, index] : order) {
            const auto* text = dynamic_cast<const UiText*>(graphic);
            if (text == nullptr || text->text().empty() || !text->Enabled() ||
                !text->Object().ActiveInHierarchy() || text->color().a <= 0) {
                continue;
            }
            const Rect shown = Intersect(text->ScreenRect(), Reach(text->Object()));
            if (shown.width < 2 || shown.height < 2 || CoveredLabel(*text)) {
                continue;
            }
            const float ratio = Contrast(shot, shown);
            if (ratio < minimum) {
                std::ostringstream what;
                what << PathOf(text->Object()) << " \"" << text->text() << "\": " << ratio << " : 1";
                faint.push_back(what.str());
            }
        }
        return faint;
    }

    // The screen turned or resized at the same density.
    void Resize(int width, int height) {
        device->Resize(width, height);
        ui->SetScreen(width, height, shape.dpi);
        shape.width = width;
        shape.height = height;
        Frames(3);
    }

    SceneObject* Find(const std::string& path) { return engine->Find(path); }
    ::Rect RectOf(const std::string& path) {
        SceneObject* object = engine->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->Layout().WorldRect() : ::Rect{};
    }
    const UiText* LabelOf(const std::string& path) {
        SceneObject* object = engine->Find(path);
        return object ? object->GetComponentInChildren<UiText>(true) : nullptr;
    }

    // A finger put down at the first point, slid one pixel a frame to the second (along x) and lifted;
    // `each` hears every frame of the slide.
    void Slide(Vec2 from, float toX, const std::function<void()>& each) {
        constexpr int kFinger = 1;
        input.Inject(InputEvent::Pointer(InputEventType::PointerDown, kFinger, from));
        Frames(1);
        each();
        const float step = toX > from.x ? 1.0f : -1.0f;
        Vec2 at = from;
        while ((toX - at.x) * step > 0) {
            at.x += step;
            input.Inject(InputEvent::Pointer(InputEventType::PointerMove, kFinger, at));
            Frames(1);
            each();
        }
        input.Inject(InputEvent::Pointer(InputEventType::PointerUp, kFinger, at));
        Frames(1);
    }
    SceneObject* HitAt(Vec2 at) { return ui->HitTest(at); }
    // The mouse held on an object for a second, then let go.
    void Hold(const std::string& path) {
        const Vec2 at = RectOf(path).center();
        input.Inject(InputEvent::Pointer(InputEventType::PointerDown, kMousePointer, at));
        Frames(60);
        input.Inject(InputEvent::Pointer(InputEventType::PointerUp, kMousePointer, at));
        Frames(2);
    }

    // The mouse moved to a point with no button held, for a frame.
    void Hover(Vec2 at) {
        input.Inject(InputEvent::Pointer(InputEventType::PointerMove, kMousePointer, at));
        Frames(2);
    }

    void Press(std::vector<Key> keys) {
        for (Key key : keys) {
            input.Inject(InputEvent::KeyEvent(InputEventType::KeyDown, key));
        }
        Frames(1);
        for (Key key : keys) {
            input.Inject(InputEvent::KeyEvent(InputEventType::KeyUp, key));
        }
        Frames(1);
    }
    TabViewController& Bar() { return *engine->Find("Editor/TabView")->GetComponent<TabViewController>(); }

    void OpenPalette(const std::string& title) {
        auto& bar = *engine->Find("Editor/TabView")->GetComponent<TabViewController>();
        for (const auto& tab : bar.tabs) {
            if (tab->GetTitle() == title && tab->isPalette()) {
                Tap(tab->tabIcon->Object());
                return;
            }
        }
        ADD_FAILURE() << "no palette tab " << title;
    }

    // Every control on the screen whose finger square (48 dp about its centre, cut by the screen and its
    // masks) sends a tap anywhere else than to it, described for the failure message.
    std::vector<std::string> SmallTargets() {
        std::vector<std::string> small;
        for (SceneObject* root : NumberAll()) {
            Walk(*root, small);
        }
        return small;
    }

    Shape shape;

  private:
    static const Component* PressHandler(const SceneObject* object) {
        for (; object && !object->IsSceneRoot(); object = object->Parent()) {
            for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
                const Component& component = object->ComponentAt(i);
                const auto* handler = dynamic_cast<const PointerHandler*>(&component);
                if (handler && component.Enabled() &&
                    (handler->PointerKinds() & PointerHandler::kPress) != 0) {
                    return &component;
                }
            }
        }
        return nullptr;
    }
    // Where taps on the control may land: the screen, cut by every mask above it.
    Rect Reach(const SceneObject& object) const {
        Rect reach{0, 0, float(shape.width), float(shape.height)};
        for (const SceneObject* o = &object; o && !o->IsSceneRoot(); o = o->Parent()) {
            if (const RectMask* mask = RectMask::On(*o)) {
                reach = Intersect(reach, mask->ScreenRect());
            }
        }
        return reach;
    }
    static Rect Intersect(Rect a, Rect b) {
        const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
        return {x, y, std::max(0.0f, std::min(a.xMax(), b.xMax()) - x),
                std::max(0.0f, std::min(a.yMax(), b.yMax()) - y)};
    }
    const Component* RoutedTo(Vec2 point) const { return PressHandler(ui->HitTest(point)); }
    static float Distance(Vec2 p, const Rect& r) {
        const float dx = std::max({r.x - p.x, 0.0f, p.x - r.xMax()});
        const float dy = std::max({r.y - p.y, 0.0f, p.y - r.yMax()});
        return std::hypot(dx, dy);
    }
    // A tap in the control's finger square goes to it, or to a neighbouring control drawn at least as
    // close to the tap (two controls closer than a finger share the room between them).
    bool Fair(Vec2 p, const Component* control, const Rect& drawn) const {
        SceneObject* hit = ui->HitTest(p);
        const Component* routed = PressHandler(hit);
        if (routed == control) {
            return true;
        }
        if (routed == nullptr) {
            return false;
        }
        return Distance(p, hit->Layout().WorldRect()) <= Distance(p, drawn);
    }

    std::vector<SceneObject*> NumberAll() {
        std::vector<SceneObject*> roots;
        Canvas::DrawOrder(engine->Root(), roots);
        order.clear();
        for (SceneObject* root : roots) {
            Number(*root);
        }
        return roots;
    }
    // Whether something not inside the label is drawn over its middle (a dimmed panel over the editor).
    bool CoveredLabel(const UiText& text) const {
        const Vec2 centre = Intersect(text.ScreenRect(), Reach(text.Object())).center();
        const int index = order.at(&text);
        for (const auto& [graphic, other] : order) {
            if (other <= index || dynamic_cast<const UiText*>(graphic) || !graphic->Enabled() ||
                !graphic->Object().ActiveInHierarchy() || graphic->color().a <= 0 ||
                Inside(graphic->Object(), text.Object())) {
                continue;
            }
            if (Intersect(graphic->ScreenRect(), Reach(graphic->Object())).Contains(centre)) {
                return true;
            }
        }
        return false;
    }
    static bool Inside(const SceneObject& object, const SceneObject& ancestor) {
        for (const SceneObject* o = &object; o; o = o->Parent()) {
            if (o == &ancestor) {
                return true;
            }
        }
        return false;
    }
    static float Luminance(RgbaColor c) {
        auto linear = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    }
    // The background is the colour most of the label's box shows; the letters are the pixel that
    // differs from it most. Edges of letters only blend toward the background, so this is the
    // contrast of the letters' own colour.
    static float Contrast(const Texture& shot, const Rect& box) {
        std::map<std::tuple<int, int, int>, int> counts;
        std::vector<RgbaColor> pixels;
        for (int y = int(box.y); y < int(box.yMax()); ++y) {
            for (int x = int(box.x); x < int(box.xMax()); ++x) {
                const RgbaColor c = shot.GetPixel(x, y);
                pixels.push_back(c);
                ++counts[{int(c.r * 31), int(c.g * 31), int(c.b * 31)}];
            }
        }
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        float background = 0;
        int n = 0;
        for (const RgbaColor& c : pixels) {
            if (std::tuple{int(c.r * 31), int(c.g * 31), int(c.b * 31)} == most->first) {
                background += Luminance(c);
                ++n;
            }
        }
        background /= float(n);
        float best = 1;
        for (const RgbaColor& c : pixels) {
            const float l = Luminance(c);
            best = std::max(best, (std::max(l, background) + 0.05f) / (std::min(l, background) + 0.05f));
        }
        return best;
    }

    // Drawing order of every graphic, to tell what is drawn over a control.
    void Number(const SceneObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            if (const auto* graphic = dynamic_cast<const Graphic*>(&object.ComponentAt(i))) {
                order[graphic] = int(order.size());
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            Number(object.Child(i));
        }
    }
    // Whether a graphic that takes no taps of its own is drawn over the control at the point (a band
    // over a scrolling body): the control is hidden there, so no finger reaches it.
    bool Covered(Vec2 p, const Graphic& control) const {
        const Graphic* top = UiRaycaster::Raycast(engine->Root(), p);
        return top && !UiRaycaster::IsControl(*top) && order.at(top) > order.at(&control);
    }

    void Walk(const SceneObject& object, std::vector<std::string>& small) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            const auto* graphic = dynamic_cast<const Graphic*>(&object.ComponentAt(i));
            if (graphic && graphic->Enabled() && graphic->raycastTarget()) {
                Check(*graphic, small);
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            Walk(object.Child(i), small);
        }
    }
    void Check(const Graphic& graphic, std::vector<std::string>& small) {
        const Component* control = PressHandler(&graphic.Object());
        const Rect drawn = graphic.ScreenRect();
        // Only what a finger can reach now: a control covered by a panel, scrolled away or off the
        // screen is no target.
        if (control == nullptr || drawn.width <= 0 || drawn.height <= 0 ||
            RoutedTo(drawn.center()) != control) {
            return;
        }
        const float side = 48 * shape.dpi / 160; // a finger, whatever the routing makes of it
        const Vec2 centre = drawn.center();
        const Rect square =
            Intersect({centre.x - side / 2, centre.y - side / 2, side, side}, Reach(graphic.Object()));
        constexpr int kSteps = 8;
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; j <= kSteps; ++j) {
                // Inside the square's edges (a rectangle holds its lower edges only).
                const Vec2 p{square.x + 0.5f + (square.width - 1) * float(i) / kSteps,
                             square.y + 0.5f + (square.height - 1) * float(j) / kSteps};
                if (!Covered(p, graphic) && !Fair(p, control, drawn)) {
                    std::ostringstream what;
                    what << PathOf(graphic.Object()) << " (" << drawn.width * 160 / shape.dpi << " x "
                         << drawn.height * 160 / shape.dpi << " dp): a tap at " << p.x << "," << p.y
                         << " goes to "
                         << (ui->HitTest(p) ? PathOf(*ui->HitTest(p)) : std::string("nothing"));
                    small.push_back(what.str());
                    return;
                }
            }
        }
    }

    std::filesystem::path folder;
    Random random{7};
    DesktopGallery gallery;
    Input input;
    std::unique_ptr<DataDirectory> data;
    std::unique_ptr<PlatformInfo> platform;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<SdlRenderDevice> device;
    std::unique_ptr<DeviceScreen> screen;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiSystem> ui;
    std::map<const Graphic*, int> order;
};

// One state of the app to walk: how to reach it from a launch.
struct Screenful {
    const char* name;
    const char* region;
    bool answered;
    std::function<void(Session&)> reach;
};

const std::vector<Screenful>& Screenfuls() {
    static const std::vector<Screenful> all = {
        {"consent", "DE", false, [](Session&) {}},
        {"age question", "US", false, [](Session&) {}},
        {"editor", "US", true, [](Session&) {}},
        {"palette with sliders", "US", true,
         [](Session& s) {
             s.OpenPalette("head");
             s.Tap("Editor/TabView/Palette/Group/ColorPicker/ShowRGB");
         }},
        {"menu", "US", true, [](Session& s) { s.Tap("Editor/Square/Tools/Menu"); }},
        {"slot window", "US", true,
         [](Session& s) {
             s.Tap("Editor/Square/Tools/Menu");
             s.Tap("Editor/MenuPanel/Card/Buttons/savebutton");
         }},
        {"unlock panel", "US", true,
         [](Session& s) {
             s.Frames(70); // the offer shows a second after the start
             s.Tap("Editor/Unlock/UnlockButton");
             EXPECT_TRUE(s.Find("Editor/Unlock/UnlockPanel")->ActiveSelf());
         }},
        {"export", "US", true, [](Session& s) { s.Tap("Editor/Square/Tools/Export"); }},
    };
    return all;
}

// Phones, a tablet, a square screen and a desktop window, upright and lying, at several densities.
const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {{1080, 1920, 480}, {720, 1280, 320},  {480, 800, 240},
                                              {1920, 1080, 480}, {1200, 1200, 240}, {1536, 2048, 320}};
    return shapes;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.xMax() <= outer.xMax() + 0.5f && inner.y >= outer.y - 0.5f &&
           inner.yMax() <= outer.yMax() + 0.5f;
}

// Every control a finger can reach answers over a square of 48 dp about its centre on every shape.
TEST(SceneLookTest, EveryReachableControlAnswersOverAFingerSizedSquare) {
    // Arabic's mirrored layout as well: its controls stand elsewhere and have other neighbours.
    for (const char* language : {"English", "Arabic"}) {
        for (const Shape& shape : Shapes()) {
            for (const Screenful& screenful : Screenfuls()) {
                Session session(shape, screenful.region, screenful.answered, language);
                screenful.reach(session);
                for (const std::string& small : session.SmallTargets()) {
                    ADD_FAILURE() << language << ", " << shape.width << "x" << shape.height << " at "
                                  << shape.dpi << " dpi, " << screenful.name << ": " << small;
                }
            }
        }
    }
}

// Every label on every screen reads at 4.5 : 1 against what is drawn behind it, in English and in the
// languages of other scripts.
TEST(SceneLookTest, EveryLabelStandsOutFromItsBackground) {
    for (const char* language : {"English", "Arabic", "Japanese"}) {
        for (const Screenful& screenful : Screenfuls()) {
            Session session({1080, 1920, 480}, screenful.region, screenful.answered, language);
            screenful.reach(session);
            for (const std::string& faint : session.FaintLabels(4.5f)) {
                ADD_FAILURE() << language << ", " << screenful.name << ": " << faint;
            }
        }
    }
}

// The menu's entries stand one under the other with the same gap, whichever of them a region shows: the
// Privacy entry hidden outside the consent countries leaves no hole, the card ends the same way below
// the last entry, and the stars entry says what it does.
TEST(SceneLookTest, TheMenuClosesUpAroundAHiddenEntryAndNamesTheRatingEntry) {
    struct Case {
        const char* region;
        std::vector<std::string> entries;
    };
    const Case cases[] = {{"US", {"savebutton", "loadbutton", "RateButton"}},
                          {"DE", {"savebutton", "loadbutton", "gdprbutton", "RateButton"}}};
    for (const Case& c : cases) {
        Session session({1080, 1920, 480}, c.region, true);
        session.Tap("Editor/Square/Tools/Menu");
        const std::string column = "Editor/MenuPanel/Card/Buttons/";
        const float gap =
            session.RectOf(column + c.entries[0]).y - session.RectOf(column + c.entries[1]).yMax();
        EXPECT_GT(gap, 0) << c.region;
        for (size_t i = 1; i + 1 < c.entries.size(); ++i) {
            EXPECT_NEAR(session.RectOf(column + c.entries[i]).y -
                            session.RectOf(column + c.entries[i + 1]).yMax(),
                        gap, 0.5f)
                << c.region << " under " << c.entries[i];
        }
        const UiText* rate = session.LabelOf(column + "RateButton/ratebutton");
        ASSERT_NE(rate, nullptr) << c.region;
        EXPECT_EQ(rate->text(), "Rate the app") << c.region;
        float lowest = session.RectOf(column + c.entries.back()).y;
        SceneObject& entries = *session.Find("Editor/MenuPanel/Card/Buttons");
        for (size_t i = 0; i < entries.ChildCount(); ++i) {
            if (entries.Child(i).ActiveInHierarchy()) {
                lowest = std::min(lowest, entries.Child(i).Layout().WorldRect().y);
            }
        }
        const float below = lowest - session.RectOf("Editor/MenuPanel/Card").y;
        EXPECT_GT(below, 0) << c.region;
        EXPECT_LT(below, session.RectOf(column + c.entries[0]).height)
            << c.region << ": no room for a hidden entry";
    }
}

// While the picture is composed the overlay says so in words, over the bar and its percentage.
TEST(SceneLookTest, TheExportOverlaySaysWhatItIsDoing) {
    Session session({1080, 1920, 480}, "US", true);
    session.Tap("Editor/Square/Tools/Export");
    SceneObject* overlay = session.Find("Editor/Exporter");
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->ActiveSelf());
    const UiText* words = session.LabelOf("Editor/Exporter/Card/savingavatar");
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text(), "Saving your avatar\u2026");
    bool percentShown = false;
    for (int frame = 0; frame < 120 && overlay->ActiveSelf(); ++frame) {
        const std::string percent = session.LabelOf("Editor/Exporter/Card/Percent")->text();
        percentShown = percentShown || (!percent.empty() && percent.back() == '%');
        session.Frames(1);
    }
    EXPECT_TRUE(percentShown);
}

// Whichever way a tab is chosen — Tab and Shift+Tab through the whole bar and round, a tap, a call at
// start-up — its icon is in the bar's view, upright and lying, in English and in Arabic's bar that
// starts at the right.
TEST(SceneLookTest, TheSelectedTabIsAlwaysInTheBarsView) {
    for (const auto& [language, rightToLeft] : {std::pair{"English", false}, std::pair{"Arabic", true}}) {
        for (const Shape shape : {Shape{1080, 1920, 480}, Shape{1920, 1080, 480}}) {
            Session session(shape, "US", true, language);
            TabViewController& bar = session.Bar();
            const int count = static_cast<int>(bar.tabs.size());
            ASSERT_GT(count, 6);
            const Rect view = session.RectOf("Editor/TabView/Tabs");
            // The icon's own place in the bar: the selected icon is drawn larger from its top corner at the
            // start side (left, or right in Arabic).
            auto inView = [&](const char* how) {
                const LayoutRect& layout =
                    bar.tabs[static_cast<size_t>(bar.currentTab)]->tabIcon->Object().Layout();
                const Rect icon = layout.WorldRect();
                const float width = icon.width / layout.localScale().x;
                const float left = rightToLeft ? icon.xMax() - width : icon.x;
                EXPECT_GE(left, view.x - 0.5f)
                    << language << " " << shape.width << " " << how << " tab " << bar.currentTab;
                EXPECT_LE(left + width, view.xMax() + 0.5f)
                    << language << " " << shape.width << " " << how << " tab " << bar.currentTab;
            };
            // The bar is wider than its view, or the check would be empty.
            const Rect last = bar.tabs.back()->tabIcon->Object().Layout().WorldRect();
            if (rightToLeft) {
                ASSERT_LT(last.x, view.x) << language << " " << shape.width;
            } else {
                ASSERT_GT(last.xMax(), view.xMax()) << language << " " << shape.width;
            }
            for (int i = 0; i < count; ++i) {
                session.Press({Key::Tab});
                inView("Tab");
            }
            for (int i = 0; i < count + 2; ++i) {
                session.Press({Key::Shift, Key::Tab});
                inView("Shift+Tab");
            }
            bar.ChangeTab(count - 1);
            session.Frames(1);
            inView("ChangeTab");
            bar.ChangeTab(0);
            session.Frames(1);
            inView("ChangeTab");
        }
    }
}

// The editing buttons' captions share one size on one line in every language, the longest caption
// deciding it; the shared size is the one that caption takes alone.
TEST(SceneLookTest, TheEditingButtonsCaptionsShareOneSize) {
    for (const char* language : {"English", "German", "Japanese", "Russian", "Arabic", "Thai"}) {
        Session session({1080, 1920, 480}, "US", true, language);
        session.Frames(3);
        std::vector<int> sizes;
        for (const char* key : {"randombutton", "clearlayerbutton", "clearbutton"}) {
            const UiText* caption = session.LabelOf(std::string("Editor/Square/Actions/") + key);
            ASSERT_NE(caption, nullptr) << language << " " << key;
            ASSERT_NE(caption->renderedLayout(), nullptr) << language << " " << key;
            EXPECT_EQ(caption->renderedLayout()->lines.size(), 1u) << language << " " << key;
            EXPECT_TRUE(caption->renderedLayout()->fits) << language << " " << key;
            sizes.push_back(caption->renderedLayout()->pixelSize);
        }
        // The captions are the language's own.
        EXPECT_EQ(session.LabelOf("Editor/Square/Actions/randombutton")->text() == "Random",
                  std::string(language) == "English")
            << language;
        EXPECT_EQ(sizes[0], sizes[1]) << language;
        EXPECT_EQ(sizes[1], sizes[2]) << language;
    }
}

// The screens of the app's shape tests (app_shapes_*): phones upright and lying, square screens and
// tablets, from 120 to 640 dpi.
const std::vector<Shape>& AppShapes() {
    static const std::vector<Shape> shapes = {
        {540, 960, 160},
        {720, 1280, 320},
        {1080, 2400, 420},
        {480, 800, 240},
        {1920, 1080, 160},
        {1280, 720, 120},
        {1200, 1200, 200},
        {1536, 2048, 320},
        {2048, 1536, 640},
        {320, 480, 120},
        {480, 320, 640},
        {2560, 1600, 320},
        {1600, 2560, 640},
        {640, 640, 480},
        // and the README's lying tablet, whose captions were cut beside their glyphs at their smallest
        // size, itself above the legible one
        {2048, 1536, 264}};
    return shapes;
}

// On every shape whose avatar band is at least 300 dp wide (every phone and tablet of the table) the
// editing buttons' shared caption size reads at 12 dp or more, on one line and whole, in English, in
// German's long words, in Japanese and in Arabic. The three shapes left (480x320 at 640 dpi,
// 640x640 at 480 dpi, 2048x1536 at 640 dpi: a band of 60 to 230 dp) have no room for three such
// captions abreast; there they keep to one line. Everywhere the buttons stay in the square's band,
// off the tab view and one another, and beside or around a shrunk square, off the avatar.
TEST(SceneLookTest, TheEditingButtonsCaptionsReadOnEveryShape) {
    constexpr float kLegibleDp = 12;
    constexpr float kRoomyBandDp = 300;
    const char* keys[] = {"randombutton", "clearlayerbutton", "clearbutton"};
    int roomy = 0;
    for (const char* language : {"English", "German", "Japanese", "Arabic"}) {
        for (const Shape& shape : AppShapes()) {
            Session session(shape, "US", true, language);
            session.Frames(3);
            std::ostringstream name;
            name << language << ", " << shape.width << "x" << shape.height << " at " << shape.dpi << " dpi";
            const Rect band = session.RectOf("Editor/Square");
            const Rect avatar = session.RectOf("Editor/Square/Avatar");
            const Rect tabView = session.RectOf("Editor/TabView");
            const auto mode = session.Find("Editor/Square")->GetComponent<SquareBandLayout>()->CurrentMode();
            const bool roomyBand = band.width * 160 / shape.dpi >= kRoomyBandDp;
            roomy += roomyBand ? 1 : 0;
            for (const char* key : keys) {
                const std::string path = std::string("Editor/Square/Actions/") + key;
                const UiText* caption = session.LabelOf(path);
                ASSERT_NE(caption, nullptr) << name.str() << " " << key;
                ASSERT_NE(caption->renderedLayout(), nullptr) << name.str() << " " << key;
                EXPECT_EQ(caption->renderedLayout()->lines.size(), 1u) << name.str() << " " << key;
                if (roomyBand) {
                    const float dp =
                        static_cast<float>(caption->renderedLayout()->pixelSize) * 160 / shape.dpi;
                    EXPECT_GE(dp, kLegibleDp) << name.str() << " " << key << ": " << caption->text();
                    EXPECT_TRUE(caption->renderedLayout()->fits) << name.str() << " " << key;
                }
                const Rect button = session.RectOf(path);
                EXPECT_TRUE(Within(button, band)) << name.str() << " " << key;
                EXPECT_FALSE(Overlap(button, tabView)) << name.str() << " " << key;
                if (mode != SquareBandLayout::Mode::Square) {
                    EXPECT_FALSE(Overlap(button, avatar)) << name.str() << " " << key;
                }
                for (const char* other : keys) {
                    if (other != key) {
                        EXPECT_FALSE(
                            Overlap(button, session.RectOf(std::string("Editor/Square/Actions/") + other)))
                            << name.str() << " " << key << " " << other;
                    }
                }
            }
        }
    }
    EXPECT_EQ(roomy, 4 * 12); // the table's shapes but three, in each language
}

// A tablet turned from upright, where the captions stand beside their glyphs, to lying, where there
// they would be cut: the row puts them under their glyphs, whole and legible.
TEST(SceneLookTest, TheEditingButtonsCaptionsReadAfterTheScreenTurns) {
    for (const char* language : {"English", "German"}) {
        Session session({1536, 2048, 264}, "US", true, language);
        session.Resize(2048, 1536);
        session.Frames(3);
        for (const char* key : {"randombutton", "clearlayerbutton", "clearbutton"}) {
            const UiText* caption = session.LabelOf(std::string("Editor/Square/Actions/") + key);
            ASSERT_NE(caption, nullptr) << language << " " << key;
            ASSERT_NE(caption->renderedLayout(), nullptr) << language << " " << key;
            EXPECT_TRUE(caption->renderedLayout()->fits) << language << " " << key;
            EXPECT_EQ(caption->renderedLayout()->lines.size(), 1u) << language << " " << key;
            EXPECT_GE(static_cast<float>(caption->renderedLayout()->pixelSize) * 160 / 264, 12)
                << language << " " << key;
        }
    }
}

// In Arabic the layout starts at the right: the slot grid's first slot is its rightmost, the slot
// window's title stands at the right, and each box or glyph stands at the right of its words (the
// under-16 box, the editing buttons' glyphs, the rating entry's stars). In English all of it is the
// other way round.
TEST(SceneLookTest, ArabicLaysRowsAndControlsOutFromTheRight) {
    struct Pair {
        const char* name;
        const char* start; // the object that comes first in reading order
        const char* next;
    };
    const Pair pairs[] = {
        {"glyph and caption", "Editor/Square/Actions/randombutton/Glyph",
         "Editor/Square/Actions/randombutton/Caption"},
        {"stars and words", "Editor/MenuPanel/Card/Buttons/RateButton/Glyph",
         "Editor/MenuPanel/Card/Buttons/RateButton/ratebutton"},
        {"first and second slot", "Editor/SlotWindow/Card/Scroll/Slots/slot1",
         "Editor/SlotWindow/Card/Scroll/Slots/slot2"},
        {"box and label", "Editor/AgePanel/Card/gdprchild/Box", "Editor/AgePanel/Card/gdprchild/Label"},
    };
    for (const auto& [language, rightToLeft] : {std::pair{"English", false}, std::pair{"Arabic", true}}) {
        Session session({1080, 1920, 480}, "US", false, language);
        const Rect box = session.RectOf(pairs[3].start), label = session.RectOf(pairs[3].next);
        EXPECT_EQ(box.center().x > label.center().x, rightToLeft) << language << " box and label";
        session.Tap("Editor/AgePanel/Card/okbutton");
        session.Tap("Editor/Square/Tools/Menu");
        session.Tap("Editor/MenuPanel/Card/Buttons/savebutton");
        for (const Pair& pair : pairs) {
            if (pair.start == pairs[3].start) {
                continue;
            }
            const float start = session.RectOf(pair.start).center().x,
                        next = session.RectOf(pair.next).center().x;
            EXPECT_EQ(start > next, rightToLeft)
                << language << " " << pair.name << ": " << start << " " << next;
        }
        const UiText* title = session.LabelOf("Editor/SlotWindow/Card/inputtitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->hAlign(), rightToLeft ? HAlign::Right : HAlign::Left) << language;
    }
}

// The unlock panel says what it is for: a title, the padlock of the locked tiles, and its one action
// filled in the theme's text colour (white words on it), where the pale buttons are the secondary ones.
TEST(SceneLookTest, TheUnlockPanelHasATitleAPictureAndAFilledAction) {
    Session session({1080, 1920, 480}, "US", true);
    session.Frames(70); // the offer shows a second after the start
    session.Tap("Editor/Unlock/UnlockButton");
    ASSERT_TRUE(session.Find("Editor/Unlock/UnlockPanel")->ActiveSelf());
    const std::string card = "Editor/Unlock/UnlockPanel/Card/";
    const UiText* title = session.LabelOf(card + "unlocktitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Unlock every item");
    SceneObject* padlock = session.Find(card + "Padlock");
    ASSERT_NE(padlock, nullptr);
    ASSERT_NE(padlock->GetComponent<UiImage>(), nullptr);
    EXPECT_NE(padlock->GetComponent<UiImage>()->sprite(), nullptr);
    EXPECT_GT(session.RectOf(card + "Text").yMax(), 0);
    EXPECT_LT(session.RectOf(card + "Padlock").y, session.RectOf(card + "unlocktitle").y);
    EXPECT_GT(session.RectOf(card + "Padlock").y, session.RectOf(card + "Text").yMax() - 1);
    const UiImage* face = session.Find(card + "unlockall")->GetComponent<UiImage>();
    EXPECT_EQ(face->color(), Theme::ButtonText());
    EXPECT_EQ(session.LabelOf(card + "unlockall")->color(), RgbaColor::white);
}

// The unlock panel shows the game's own cards (a pair face up beside one face down) inside the card
// and clear of its buttons on every shape; the note of a failed attempt takes their place while it
// shows, and they come back once it is gone.
TEST(SceneLookTest, TheUnlockPanelShowsTheGamesCardsClearOfItsButtons) {
    const std::string card = "Editor/Unlock/UnlockPanel/Card";
    for (const Shape& shape : Shapes()) {
        Session session(shape, "US", true);
        session.Frames(70); // the offer shows a second after the start
        session.Tap("Editor/Unlock/UnlockButton");
        const std::string where = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        ASSERT_TRUE(session.Find("Editor/Unlock/UnlockPanel")->ActiveSelf()) << where;
        SceneObject* cards = session.Find(card + "/Cards");
        ASSERT_NE(cards, nullptr) << where;
        ASSERT_TRUE(cards->ActiveInHierarchy()) << where;
        const Rect panel = session.RectOf(card);
        ASSERT_EQ(cards->ChildCount(), 3u) << where;
        for (std::size_t i = 0; i < cards->ChildCount(); ++i) {
            const UiImage* picture = cards->Child(i).GetComponent<UiImage>();
            ASSERT_NE(picture, nullptr) << where;
            ASSERT_NE(picture->sprite(), nullptr) << where << " card " << i;
            const Rect drawn = picture->ScreenRect();
            EXPECT_GT(drawn.width, 0) << where << " card " << i;
            EXPECT_TRUE(Within(drawn, panel)) << where << " card " << i;
            for (const char* button : {"/unlockall", "/Close", "/Text", "/Padlock"}) {
                EXPECT_FALSE(Overlap(drawn, session.RectOf(card + button)))
                    << where << " card " << i << button;
            }
        }
        SceneObject* note = session.Find(card + "/unlockfail");
        ASSERT_NE(note, nullptr);
        note->SetActive(true);
        EXPECT_FALSE(cards->ActiveSelf()) << where;
        note->SetActive(false);
        EXPECT_TRUE(cards->ActiveSelf()) << where;
    }
}

// A card's one action is a filled button, drawn in the theme's text colour with white words, where its
// secondary controls are drawn pale: the age question's answer beside the under-16 box, the export
// choices' Export under their options.
TEST(SceneLookTest, ACardsActionIsAFilledButton) {
    struct Case {
        const char* card;
        const char* action;
        const char* caption;
        const char* secondary;
    };
    const Case cases[] = {
        {"Editor/AgePanel/Card/", "okbutton", "OK", "gdprchild/Box/Inner"},
        {"Editor/ExportChoices/Card/", "Go/exportbutton", "Export", "Background/nobackground"}};
    for (const Case& c : cases) {
        const bool exportChoices = std::string(c.card).starts_with("Editor/ExportChoices");
        Session session({1080, 1920, 480}, "US", exportChoices);
        if (exportChoices) {
            session.Hold("Editor/Square/Tools/Export");
            ASSERT_TRUE(session.Find("Editor/ExportChoices")->ActiveSelf())
                << "a long press opens the choices";
        }
        const std::string card = c.card;
        const UiText* caption = session.LabelOf(card + c.action);
        ASSERT_NE(caption, nullptr) << c.action;
        EXPECT_EQ(caption->text(), c.caption);
        EXPECT_EQ(caption->color(), RgbaColor::white) << c.action;
        const Texture shot = session.Capture();
        // Beside the caption, inside the rounded ends.
        const Rect action = session.RectOf(card + c.action);
        const RgbaColor fill = shot.GetPixel(int(action.x + action.height), int(action.center().y));
        const RgbaColor ink = Theme::ButtonText();
        EXPECT_NEAR(fill.r, ink.r, 2 / 255.0f) << c.action;
        EXPECT_NEAR(fill.g, ink.g, 2 / 255.0f) << c.action;
        EXPECT_NEAR(fill.b, ink.b, 2 / 255.0f) << c.action;
        const Rect other = session.RectOf(card + c.secondary);
        const RgbaColor pale = shot.GetPixel(int(other.x + other.height / 2), int(other.center().y));
        EXPECT_GT(pale.r + pale.g + pale.b, fill.r + fill.g + fill.b + 1.5f) << c.secondary;
    }
}

// The red slider runs across the palette: a finger sliding along it steps through every level from 0
// to 255, one pixel of movement changing the value by at most a few levels, on a phone and on a small
// one.
TEST(SceneLookTest, AColourSliderTakesAFingerThroughEveryLevelInFineSteps) {
    const std::string picker = "Editor/TabView/Palette/Group/ColorPicker";
    for (const Shape shape : {Shape{1080, 1920, 480}, Shape{480, 800, 240}}) {
        Session session(shape, "US", true);
        session.OpenPalette("head");
        session.Tap(picker + "/ShowRGB");
        const ColorPicker& colors = *session.Find(picker)->GetComponent<ColorPicker>();
        const Rect track = session.RectOf(picker + "/Red/Track");
        const std::string where = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        ASSERT_EQ(session.HitAt(track.center()), session.Find(picker + "/Red/Track")) << where;
        // Half the palette's width, where it was a ninth beside the picker.
        EXPECT_GE(track.width, session.RectOf("Editor/TabView/Palette").width * 0.45f) << where;
        std::vector<int> levels;
        session.Slide({track.x + 1, track.center().y}, track.xMax() - 1,
                      [&] { levels.push_back(ColorPicker::Level(colors.CurrentColor().r)); });
        ASSERT_FALSE(levels.empty());
        EXPECT_LE(levels.front(), 2) << where;
        EXPECT_GE(levels.back(), 253) << where;
        int largest = 0, distinct = 1;
        for (size_t i = 1; i < levels.size(); ++i) {
            EXPECT_GE(levels[i], levels[i - 1]) << where << " at pixel " << i;
            largest = std::max(largest, levels[i] - levels[i - 1]);
            distinct += levels[i] != levels[i - 1] ? 1 : 0;
        }
        EXPECT_LE(largest, 3) << where;
        EXPECT_GE(distinct, 200) << where;
        EXPECT_EQ(session.LabelOf(picker + "/Red/Value")->text(), std::to_string(levels.back())) << where;
        // From the red track's top to the blue one's bottom a finger always lands on a track: no gap
        // between the rows takes the tap for nothing.
        // (As far as the palette shows them: on a small phone the blue row is reached by scrolling.)
        const float bottom =
            std::max(session.RectOf(picker + "/Blue/Track").y, session.RectOf("Editor/TabView/Palette").y);
        for (float y = bottom + 0.5f; y < track.yMax(); y += 1) {
            const SceneObject* hit = session.HitAt({track.center().x, y});
            const std::string name = hit ? hit->Name() : "";
            EXPECT_EQ(name, "Track") << where << " at " << y;
            if (name != "Track") {
                break;
            }
        }
    }
}

// With the mouse on a slider the arrow keys step its channel by one level, and only that one's; away
// from the sliders, or with Shift held (the editor's part nudge), they leave the colour alone.
TEST(SceneLookTest, TheArrowKeysStepTheSliderUnderTheMouse) {
    const std::string picker = "Editor/TabView/Palette/Group/ColorPicker";
    Session session({1080, 1920, 480}, "US", true);
    session.OpenPalette("head");
    session.Tap(picker + "/ShowRGB");
    ColorPicker& colors = *session.Find(picker)->GetComponent<ColorPicker>();
    colors.SetColor({0.5f, 0.5f, 1, 1});
    auto levels = [&] {
        const RgbaColor c = colors.CurrentColor();
        return std::vector<int>{ColorPicker::Level(c.r), ColorPicker::Level(c.g), ColorPicker::Level(c.b)};
    };
    const std::vector<int> start = levels();
    session.Hover(session.RectOf(picker + "/Green/Track").center());
    session.Press({Key::Right});
    EXPECT_EQ(levels(), (std::vector<int>{start[0], start[1] + 1, start[2]}));
    session.Press({Key::Left});
    session.Press({Key::Left});
    EXPECT_EQ(levels(), (std::vector<int>{start[0], start[1] - 1, start[2]}));
    EXPECT_EQ(session.LabelOf(picker + "/Green/Value")->text(), std::to_string(start[1] - 1));
    session.Press({Key::Shift, Key::Right});
    EXPECT_EQ(levels()[1], start[1] - 1);
    // The blue channel is at its top already.
    session.Hover(session.RectOf(picker + "/Blue/Track").center());
    session.Press({Key::Right});
    EXPECT_EQ(levels()[2], 255);
    session.Hover(session.RectOf(picker + "/HideRGB").center());
    session.Press({Key::Left});
    EXPECT_EQ(levels(), (std::vector<int>{start[0], start[1] - 1, 255}));
    // A window opened over the slider takes the keys from it, though the mouse has not moved.
    session.Hover(session.RectOf(picker + "/Green/Track").center());
    session.Press({Key::Ctrl, Key::S});
    ASSERT_TRUE(session.Find("Editor/SlotWindow")->ActiveSelf());
    session.Press({Key::Right});
    EXPECT_EQ(levels(), (std::vector<int>{start[0], start[1] - 1, 255}));
}

// The built-in banners speak the device's language: each one's name, line and button word are the text
// table's entries, drawn over a picture without words and without rounded corners; a banner served as
// a plain picture of the same proportions takes the same frame and shows no words of the app's.
TEST(SceneLookTest, BuiltInBannersTakeTheirWordsFromTheTableAndTheServedOnesFrame) {
    const std::string view = "Editor/Offline banner";
    const std::vector<std::string> english = {"Match, pop and relax!", "Draw your own cute pets",
                                              "Dash through the night sky", "Play"};
    for (const char* language : {"German", "Arabic", "Japanese"}) {
        Session session({1080, 1920, 480}, "US", true, language);
        OfflineAds& ads = *session.Find("Ads/OfflineAds")->GetComponent<OfflineAds>();
        ASSERT_EQ(ads.defBanners.size(), 3u) << language;
        ASSERT_TRUE(session.Find(view)->ActiveInHierarchy()) << language;
        auto show = [&](const Banner& banner) {
            ads.currentBanners = {banner};
            ads.UpdateBanner(true);
            session.Frames(1);
            return session.RectOf(view);
        };
        const Local& table = Local::getInstance();
        Rect builtIn;
        for (const Banner& banner : ads.defBanners) {
            builtIn = show(banner);
            ASSERT_TRUE(banner.captions.has_value()) << language;
            ASSERT_TRUE(session.Find(view + "/Captions")->ActiveInHierarchy()) << language;
            const std::string title = session.LabelOf(view + "/Captions/Title")->text();
            const std::string line = session.LabelOf(view + "/Captions/Line")->text();
            const std::string action = session.LabelOf(view + "/Captions/Action")->text();
            EXPECT_EQ(title, table.getText(banner.captions->title)) << language;
            EXPECT_EQ(line, table.getText(banner.captions->line)) << language;
            EXPECT_EQ(action, table.getText(OfflineAds::kActionKey)) << language;
            EXPECT_EQ(std::count(english.begin(), english.end(), line), 0) << language << ": " << line;
            EXPECT_EQ(std::count(english.begin(), english.end(), action), 0) << language << ": " << action;
            // Flush like a served picture: its corners are opaque, not cut round.
            Texture& picture = *banner.cashedBanner->texture();
            ASSERT_TRUE(picture.EnsureDecoded().ok());
            for (auto [x, y] : {std::pair{0, 0}, std::pair{picture.width() - 1, picture.height() - 1}}) {
                EXPECT_EQ(picture.GetPixel(x, y).a, 1.0f) << language << " corner " << x << "," << y;
            }
        }
        Banner served = ads.defBanners.front();
        served.id = 99;
        served.captions.reset();
        served.cashedBanner =
            Sprite::Create(std::make_shared<Texture>(960, 150, TextureFormat::RGBA32, "served"));
        const Rect frame = show(served);
        EXPECT_FALSE(session.Find(view + "/Captions")->ActiveSelf()) << language;
        EXPECT_NEAR(frame.x, builtIn.x, 0.5f) << language;
        EXPECT_NEAR(frame.y, builtIn.y, 0.5f) << language;
        EXPECT_NEAR(frame.width, builtIn.width, 0.5f) << language;
        EXPECT_NEAR(frame.height, builtIn.height, 0.5f) << language;
        EXPECT_GT(frame.width, 0) << language;
    }
}

// The tab bar's three marks draw apart: the selected tab is filled in the selection colour, a tab under
// the mouse shows a faint outline and no fill, and a palette tab's frame is a strip of hues where a grid
// tab's is one colour; an icon with none of them is its plain background.
TEST(SceneLookTest, SelectionHoverAndThePaletteMarkDrawDifferently) {
    Session session({1080, 1920, 480}, "US", true);
    TabViewController& bar = session.Bar();
    ASSERT_EQ(bar.currentTab, 0);
    ASSERT_FALSE(bar.tabs[0]->isPalette());
    int palette = -1, hovered = -1, plain = -1;
    for (int i = 1; i < static_cast<int>(bar.tabs.size()) && plain < 0; ++i) {
        int& slot = bar.tabs[static_cast<size_t>(i)]->isPalette() ? palette : hovered < 0 ? hovered : plain;
        if (slot < 0) {
            slot = i;
        }
    }
    ASSERT_GT(palette, 0);
    ASSERT_GT(plain, 0);
    auto iconRect = [&](int tab) {
        return bar.tabs[static_cast<size_t>(tab)]->tabIcon->Object().Layout().WorldRect();
    };
    const Rect view = session.RectOf("Editor/TabView/Tabs");
    for (int tab : {0, palette, hovered, plain}) {
        ASSERT_LE(iconRect(tab).xMax(), view.xMax()) << "tab " << tab << " is out of the bar's view";
    }
    session.Hover(iconRect(hovered).center());
    const Texture shot = session.Capture();
    // Sampled down the icon's middle: its edge, the band between the edge and the picture, and the
    // frame under the picture at a quarter and three quarters of its length.
    struct Look {
        RgbaColor edge, inside, frameLeft, frameRight;
    };
    auto lookOf = [&](const Texture& shot, int tab) {
        const Rect r = iconRect(tab);
        const float unit = r.width / 200; // the icon is 200 canvas units wide
        auto at = [&](float x, float y) { return shot.GetPixel(int(x), int(y)); };
        return Look{at(r.center().x, r.yMax() - 2 * unit), at(r.center().x, r.yMax() - 12 * unit),
                    at(r.x + r.width * 0.3f, r.y + 10 * unit), at(r.x + r.width * 0.7f, r.y + 10 * unit)};
    };
    auto near = [](RgbaColor a, RgbaColor b) {
        return std::abs(a.r - b.r) < 3 / 255.0f && std::abs(a.g - b.g) < 3 / 255.0f &&
               std::abs(a.b - b.b) < 3 / 255.0f;
    };
    const Look selectedLook = lookOf(shot, 0), hoveredLook = lookOf(shot, hovered),
               paletteLook = lookOf(shot, palette), plainLook = lookOf(shot, plain);
    EXPECT_TRUE(near(selectedLook.inside, Theme::PartSelected()));
    EXPECT_TRUE(near(selectedLook.edge, Theme::PartSelected()));
    EXPECT_TRUE(near(hoveredLook.inside, Theme::IconBackground()));
    EXPECT_TRUE(near(hoveredLook.edge, Theme::Border()));
    EXPECT_TRUE(near(plainLook.inside, Theme::IconBackground()));
    EXPECT_TRUE(near(plainLook.edge, Theme::IconBackground()));
    EXPECT_TRUE(near(paletteLook.edge, Theme::IconBackground()));
    EXPECT_TRUE(near(plainLook.frameLeft, plainLook.frameRight));
    EXPECT_FALSE(near(paletteLook.frameLeft, paletteLook.frameRight));
    EXPECT_FALSE(near(paletteLook.frameLeft, plainLook.frameLeft) &&
                 near(paletteLook.frameRight, plainLook.frameRight));
    // The mouse leaving takes the outline away.
    session.Hover({view.center().x, view.y - 400});
    EXPECT_TRUE(near(lookOf(session.Capture(), hovered).edge, Theme::IconBackground()));
}

// The age question has a heading above its box.
TEST(SceneLookTest, TheAgeQuestionHasAHeading) {
    Session session({1080, 1920, 480}, "US", false);
    const UiText* heading = session.LabelOf("Editor/AgePanel/Card/agetitle");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "How old are you?");
    EXPECT_GT(session.RectOf("Editor/AgePanel/Card/agetitle").y,
              session.RectOf("Editor/AgePanel/Card/gdprchild").yMax() - 1);
}

// A tab's icon by its place in the bar, a grid tile by the list index it shows, or an object by its
// path under the engine's root.
const SceneObject* Locate(Session& session, const std::string& what) {
    if (what.rfind("tab ", 0) == 0) {
        const auto& tabs = session.Bar().tabs;
        const size_t k = std::stoul(what.substr(4));
        return k < tabs.size() && tabs[k]->tabIcon ? &tabs[k]->tabIcon->Object() : nullptr;
    }
    if (what.rfind("tile ", 0) == 0) {
        const int n = std::stoi(what.substr(5));
        for (const TableCell* cell :
             session.Find("Editor/TabView/Grid")->GetComponent<TableViewController>()->Pool()) {
            if (cell->GetCurrentNumber() == n) {
                return &cell->Object();
            }
        }
        return nullptr;
    }
    return session.Find(what);
}

// Arabic lays out every screen as English's mirror image: each control, row and card title stands
// where the English one's reflection across the screen's middle stands, with the same size, and text
// aligned to the left in English is aligned to the right. That covers the tab bar (also scrolled to a
// later tab), the part grid, the square's buttons and the editing row on every shape, the square and
// the tab view swapping sides lying and on a square screen, and the cards.
TEST(SceneLookTest, ArabicIsEnglishsMirrorImage) {
    const Shape upright{1080, 1920, 480}, lying{1920, 1080, 480}, square{1200, 1200, 240},
        tablet{2048, 1536, 320};
    const std::vector<std::string> editor = {"tab 0",
                                             "tab 1",
                                             "tab 2",
                                             "tile 0",
                                             "tile 1",
                                             "tile 7",
                                             "Editor/Square/Actions/randombutton",
                                             "Editor/Square/Actions/clearbutton",
                                             "Editor/Square/Actions/randombutton/Glyph",
                                             "Editor/Square/Actions/randombutton/Caption",
                                             "Editor/Square/Tools/Menu",
                                             "Editor/Square/Tools/Share",
                                             "Editor/Square/Tools/Undo",
                                             "Editor/Unlock/UnlockButton",
                                             "Editor/Square/Nudge/Buttons/Left",
                                             "Editor/TabView/Grid/Content/ScrollTrack",
                                             "Editor/Square",
                                             "Editor/TabView"};
    struct Case {
        const char* name;
        Shape shape;
        const char* region;
        bool answered;
        std::function<void(Session&)> reach;
        std::vector<std::string> places;
    };
    const Case cases[] = {
        {"editor upright", upright, "US", true, [](Session&) {}, editor},
        {"editor lying", lying, "US", true, [](Session&) {}, editor},
        {"editor on a square screen", square, "US", true, [](Session&) {}, editor},
        {"editor on a lying tablet", tablet, "US", true, [](Session&) {}, editor},
        {"the bar scrolled to tab 7",
         upright,
         "US",
         true,
         [](Session& s) {
             for (int i = 0; i < 7; ++i) {
                 s.Press({Key::Tab});
             }
         },
         {"tab 0", "tab 7", "Editor/TabView/Tabs/Icons"}},
        {"age question",
         upright,
         "US",
         false,
         [](Session&) {},
         {"Editor/AgePanel/Card/gdprchild/Box", "Editor/AgePanel/Card/gdprchild/Label",
          "Editor/AgePanel/Card/agetitle"}},
        {"consent",
         upright,
         "DE",
         false,
         [](Session&) {},
         {"Editor/GDPRPanel/Card/Body/gdprchild/Box", "Editor/GDPRPanel/Card/Body/gdprchild/Label",
          "Editor/GDPRPanel/Card/gdpryes"}},
        {"menu",
         upright,
         "US",
         true,
         [](Session& s) { s.Tap("Editor/Square/Tools/Menu"); },
         {"Editor/MenuPanel/Card/Close", "Editor/MenuPanel/Card/Buttons/RateButton/Glyph",
          "Editor/MenuPanel/Card/Buttons/RateButton/ratebutton"}},
        {"slot window",
         upright,
         "US",
         true,
         [](Session& s) {
             s.Tap("Editor/Square/Tools/Menu");
             s.Tap("Editor/MenuPanel/Card/Buttons/savebutton");
         },
         {"Editor/SlotWindow/Card/inputtitle", "Editor/SlotWindow/Card/Close",
          "Editor/SlotWindow/Card/Scroll/Slots/slot1", "Editor/SlotWindow/Card/Scroll/Slots/slot6"}},
        {"unlock panel",
         upright,
         "US",
         true,
         [](Session& s) { s.Tap("Editor/Unlock/UnlockButton"); },
         {"Editor/Unlock/UnlockPanel/Card/Close", "Editor/Unlock/UnlockPanel/Card/unlocktitle"}},
        {"rate prompt",
         upright,
         "US",
         true,
         [](Session& s) {
             s.Tap("Editor/Square/Tools/Menu");
             s.Tap("Editor/MenuPanel/Card/Buttons/RateButton");
         },
         {"Editor/RatePanel/Card/DeveloperPage", "Editor/RatePanel/Card/reminder"}},
        {"export choices",
         upright,
         "US",
         true,
         [](Session& s) { s.Find("Editor/ExportChoices")->GetComponent<ExportChoices>()->Open(); },
         {"Editor/ExportChoices/Card/exportbutton", "Editor/ExportChoices/Card/Close",
          "Editor/ExportChoices/Card/Sizes/Size256", "Editor/ExportChoices/Card/Frames/FrameSquare"}},
        {"export overlay",
         upright,
         "US",
         true,
         [](Session& s) {
             s.Tap("Editor/Square/Tools/Export");
             s.Frames(2);
         },
         {"Editor/Exporter/Card/Track/ProgressBar"}},
    };
    struct Place {
        Rect rect;
        std::optional<HAlign> align; // of the place's own text
    };
    // One language's session at a time: the text table is the process's.
    auto measure = [](const Case& c, const char* language) {
        Session session(c.shape, c.region, c.answered, language);
        c.reach(session);
        std::vector<Place> places;
        for (const std::string& place : c.places) {
            const SceneObject* object = Locate(session, place);
            EXPECT_NE(object, nullptr) << language << ", " << c.name << ": " << place;
            const UiText* text = object ? object->GetComponent<UiText>() : nullptr;
            places.push_back({object ? object->Layout().WorldRect() : Rect{},
                              text ? std::optional(text->hAlign()) : std::nullopt});
        }
        return places;
    };
    for (const Case& c : cases) {
        const std::vector<Place> english = measure(c, "English"), arabic = measure(c, "Arabic");
        const float width = static_cast<float>(c.shape.width);
        for (size_t i = 0; i < c.places.size(); ++i) {
            const Rect left = english[i].rect, right = arabic[i].rect;
            const std::string what = std::string(c.name) + ": " + c.places[i];
            EXPECT_NEAR(right.x, width - left.xMax(), 1) << what;
            EXPECT_NEAR(right.width, left.width, 1) << what;
            EXPECT_NEAR(right.y, left.y, 1) << what;
            EXPECT_NEAR(right.height, left.height, 1) << what;
            const std::optional<HAlign> align = english[i].align;
            if (align == HAlign::Left || align == HAlign::Right) {
                EXPECT_EQ(arabic[i].align, align == HAlign::Left ? HAlign::Right : HAlign::Left) << what;
            } else {
                EXPECT_EQ(arabic[i].align, align) << what;
            }
        }
    }
}

// Lying, the avatar's square of the screen (which a slot's preview captures) is at the left in
// Arabic, where the layout puts it; upright it is the same square in both.
TEST(SceneLookTest, ArabicCapturesTheAvatarWhereItShows) {
    for (const Shape shape : {Shape{1920, 1080, 480}, Shape{1200, 1200, 240}, Shape{1080, 1920, 480}}) {
        Session english(shape, "US", true, "English");
        Session arabic(shape, "US", true, "Arabic");
        const Layers& en = *english.Find("Editor/Square/Avatar")->GetComponent<Layers>();
        const Layers& ar = *arabic.Find("Editor/Square/Avatar")->GetComponent<Layers>();
        const ScreenSquare left = en.AvatarSquare(shape.width, shape.height);
        const ScreenSquare right = ar.AvatarSquare(shape.width, shape.height);
        EXPECT_EQ(right.x, shape.width - left.x - left.size) << shape.width << "x" << shape.height;
        EXPECT_EQ(right.y, left.y) << shape.width << "x" << shape.height;
        EXPECT_EQ(right.size, left.size) << shape.width << "x" << shape.height;
        // Where it shows on screen: the band's avatar, in screen pixels counted from the bottom.
        const Rect shown = arabic.RectOf("Editor/Square/Avatar");
        EXPECT_NEAR(shown.x, static_cast<float>(right.x), 1) << shape.width << "x" << shape.height;
        EXPECT_NEAR(shown.width, static_cast<float>(right.size), 1) << shape.width << "x" << shape.height;
    }
}

// The arrow keys step to the tile on their side: Right to the next part in English, Left in Arabic,
// whose rows run from the right.
TEST(SceneLookTest, AnArrowKeyPicksTheTileItPointsAt) {
    for (const auto& [language, forward] :
         {std::pair{"English", Key::Right}, std::pair{"Arabic", Key::Left}}) {
        Session session({1080, 1920, 480}, "US", true, language);
        Layers& layers = *session.Find("Editor/Square/Avatar")->GetComponent<Layers>();
        layers.GetEngine().Preferences().SetInt("unlocks-head", 3);
        for (const auto& tab : session.Bar().tabs) {
            if (tab->GetTitle() == "head" && !tab->isPalette()) {
                session.Tap(tab->tabIcon->Object());
            }
        }
        ASSERT_EQ(layers.currentLayer()->GetTitle(), "head") << language;
        ASSERT_EQ(layers.currentLayer()->GetCurrentParts(), std::vector<int32_t>{0}) << language;
        session.Press({forward});
        EXPECT_EQ(layers.currentLayer()->GetCurrentParts(), std::vector<int32_t>{1}) << language;
        const Rect first = Locate(session, "tile 0")->Layout().WorldRect();
        const Rect picked = Locate(session, "tile 1")->Layout().WorldRect();
        EXPECT_EQ(picked.x > first.x, forward == Key::Right) << language;
        session.Press({forward == Key::Right ? Key::Left : Key::Right});
        EXPECT_EQ(layers.currentLayer()->GetCurrentParts(), std::vector<int32_t>{0}) << language;
    }
}

} // namespace
