#include "app/ShowcaseScene.h"

#include "platform/input/Input.h"
#include "platform/native/desktop/DesktopGallery.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/scene/Engine.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kCards[] = {"Header", "Greetings", "Layers", "Actions"};

// The showcase on a headless screen with the widget layer, driven through injected input; no
// resources, so the pictures are the plain panels that stand in for them.
class ShowcaseSceneTest : public ::testing::Test {
  protected:
    static FontLibrary& Fonts() {
        static FontLibrary fonts; // finding fonts is slow: once for the program
        return fonts;
    }

    void SetUp() override {
        auto created = SdlRenderDevice::CreateHeadless(540, 960);
        ASSERT_TRUE(created.ok()) << created.error();
        device = std::move(created.value());
        ui = std::make_unique<UiSystem>(engine, *device, Fonts());
        root = &ShowcaseScene::Build(engine);
        SetScreen(540, 960);
        engine.SetRenderCallback([this] { ui->Draw({0, 0, 0, 1}); });
    }

    void SetScreen(int width, int height) {
        device->Resize(width, height);
        ui->SetScreen(width, height, 160);
        ShowcaseScene::Layout(*root);
    }
    void Frame() {
        input.BeginFrame();
        ui->DispatchInput(input);
        engine.Step();
        device->EndFrame();
    }
    void Pointer(InputEventType type, Vec2 at) { input.Inject(InputEvent::Pointer(type, kMousePointer, at)); }
    Vec2 Centre(const std::string& path) { return Object(path).Layout().WorldRect().center(); }
    void Tap(const std::string& path) {
        Pointer(InputEventType::PointerDown, Centre(path));
        Frame();
        Pointer(InputEventType::PointerUp, Centre(path));
        Frame();
    }
    SceneObject& Object(const std::string& path) {
        SceneObject* object = root->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? *object : *root;
    }
    std::string Text(const std::string& path) {
        return Object(path).GetComponentInChildren<UiText>()->text();
    }
    Rect WorldRect(const std::string& path) { return Object(path).Layout().WorldRect(); }

    Engine engine;
    Input input;
    std::unique_ptr<SdlRenderDevice> device;
    std::unique_ptr<UiSystem> ui;
    SceneObject* root = nullptr;
};

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

bool IsUnder(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST_F(ShowcaseSceneTest, CardsStayOnTheScreenApartOnUprightAndLyingScreens) {
    struct Case {
        int width, height;
    };
    for (const Case c :
         {Case{540, 960}, Case{1080, 2340}, Case{960, 540}, Case{640, 360}, Case{1440, 1080}}) {
        SetScreen(c.width, c.height);
        const Rect screen{0, 0, float(c.width), float(c.height)};
        for (size_t i = 0; i < std::size(kCards); ++i) {
            const Rect card = WorldRect(kCards[i]);
            EXPECT_TRUE(Inside(card, screen)) << kCards[i] << " at " << c.width << "x" << c.height;
            for (size_t j = i + 1; j < std::size(kCards); ++j) {
                EXPECT_FALSE(Overlap(card, WorldRect(kCards[j])))
                    << kCards[i] << " and " << kCards[j] << " at " << c.width << "x" << c.height;
            }
        }
        EXPECT_TRUE(Inside(WorldRect("Greetings/Chinese"), WorldRect("Greetings")));
        EXPECT_TRUE(Inside(WorldRect("Actions/Buttons/Pick"), WorldRect("Actions")));
        EXPECT_TRUE(Inside(WorldRect("Layers/View"), WorldRect("Layers")));
    }
}

TEST_F(ShowcaseSceneTest, EveryLabelFitsItsRectangleWithNoMissingGlyph) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        SetScreen(width, height);
        Frame();
        for (UiText* label : root->GetComponentsInChildren<UiText>()) {
            const auto& layout = label->renderedLayout();
            if (IsUnder(label->Object(), Object("Layers/View/Content")) &&
                !Overlap(label->ScreenRect(), WorldRect("Layers/View"))) {
                continue; // a row outside the list's view is not drawn
            }
            ASSERT_NE(layout, nullptr) << label->text();
            EXPECT_TRUE(layout->fits) << label->text() << " at " << width << "x" << height;
            for (const PlacedGlyph& glyph : layout->glyphs) {
                EXPECT_NE(glyph.glyph, 0u) << label->text() << ": no glyph for character " << glyph.cluster;
            }
        }
    }
    const auto& arabic = Object("Greetings/Arabic/Label").GetComponent<UiText>()->renderedLayout();
    ASSERT_EQ(arabic->lines.size(), 1u);
    EXPECT_TRUE(arabic->lines[0].rightToLeft);
}

TEST_F(ShowcaseSceneTest, TheButtonCountsItsTapsAndShowsItsStates) {
    EXPECT_EQ(Text("Actions/Status"), "Not tapped yet");
    UiButton& button = *Object("Actions/Buttons/Tap").GetComponent<UiButton>();
    Pointer(InputEventType::PointerDown, Centre("Actions/Buttons/Tap"));
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_EQ(button.state(), ButtonState::Pressed);
    EXPECT_EQ(button.targetGraphic()->stateTint(), button.StateColor(ButtonState::Pressed));
    EXPECT_EQ(Text("Actions/Status"), "Not tapped yet"); // a click is a release over the button
    Pointer(InputEventType::PointerUp, Centre("Actions/Buttons/Tap"));
    Frame();
    EXPECT_EQ(Text("Actions/Status"), "Tapped 1 time");
    Tap("Actions/Buttons/Tap");
    EXPECT_EQ(Text("Actions/Status"), "Tapped 2 times");
    // A press that leaves the button before its release does not count.
    Pointer(InputEventType::PointerDown, Centre("Actions/Buttons/Tap"));
    Frame();
    Pointer(InputEventType::PointerUp, Centre("Actions/Picture"));
    Frame();
    EXPECT_EQ(Text("Actions/Status"), "Tapped 2 times");
}

TEST_F(ShowcaseSceneTest, PullingTheListPastItsTopStillReadsAsTheTop) {
    ScrollView& scroll = *Object("Layers/View").GetComponent<ScrollView>();
    const Vec2 from = Centre("Layers/View");
    Pointer(InputEventType::PointerDown, from);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        Pointer(InputEventType::PointerMove, from + Vec2{0, -30.0f * float(i)});
        Frame();
    }
    EXPECT_GT(scroll.normalizedPosition().y, 1); // pulled down past the top, on the rubber band
    EXPECT_EQ(Text("Layers/Position"), "Scrolled 0 %");
    Pointer(InputEventType::PointerUp, from + Vec2{0, -150});
    for (int i = 0; i < 60; ++i) { // a second: the spring settles well within it
        Frame();
    }
    EXPECT_NEAR(scroll.normalizedPosition().y, 1, 1e-3);
    EXPECT_EQ(Text("Layers/Position"), "Scrolled 0 %");
}

class TempDir {
  public:
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("am-showcase-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string File(const std::string& name) const { return (path / name).string(); }

  private:
    std::filesystem::path path;
};

TEST_F(ShowcaseSceneTest, ThePickButtonShowsWhatTheGalleryGives) {
    Tap("Actions/Buttons/Pick");
    EXPECT_EQ(Text("Actions/Status"), "No gallery on this device");

    TempDir dir;
    auto png = ImageCodec::EncodePng(Texture(4, 2));
    ASSERT_TRUE(png.ok()) << png.error();
    std::ofstream(dir.File("tiny.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    std::ofstream(dir.File("broken.png")) << "not a picture";
    DesktopGallery gallery;
    engine.Provide<NativeGallery>(&gallery);
    gallery.QueuePick(dir.File("tiny.png"));
    gallery.QueuePick(dir.File("broken.png"));

    UiImage& thumb = *Object("Actions/Picture/Thumb").GetComponent<UiImage>();
    Tap("Actions/Buttons/Pick");
    EXPECT_EQ(Text("Actions/Status"), "Picked tiny (4 × 2)");
    ASSERT_NE(thumb.sprite(), nullptr);
    EXPECT_EQ(thumb.sprite()->texture()->width(), 4);
    Tap("Actions/Buttons/Pick");
    EXPECT_NE(Text("Actions/Status").find("Cannot show it: "), std::string::npos);
    EXPECT_NE(Text("Actions/Status").find("broken.png"), std::string::npos);
    EXPECT_EQ(thumb.sprite()->texture()->width(), 4); // the last good picture stays
    Tap("Actions/Buttons/Pick");
    EXPECT_EQ(Text("Actions/Status"), "No picture: no picture file was chosen");
}

} // namespace
