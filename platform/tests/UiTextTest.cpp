#include "platform/ui/UiText.h"

#include "platform/tests/UiTestHarness.h"
#include "platform/text/TextShaper.h"

#include <gtest/gtest.h>

namespace {

class UiTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!UiHarness::Fonts().HasOwnFace(FontScript::Main)) {
            GTEST_SKIP() << "Noto Sans is not installed (fonts-noto-core)";
        }
        label = &UiHarness::Box(*world.canvasObject, "Label", {10, 10, 180, 60}).AddComponent<UiText>();
        label->SetText("Hello world");
        label->SetFontSize(24);
    }

    uint64_t Shapes() { return world.ui->Shaper().ShapeCount(); }

    UiHarness world{200, 300, true};
    UiText* label = nullptr;
};

TEST_F(UiTextTest, LaterFramesReuseTheLabelsPicture) {
    world.Frame();
    const uint64_t shapes = Shapes();
    const int uploads = world.device->UploadCount();
    ASSERT_EQ(label->renderCount(), 1);
    world.Frames(3);
    EXPECT_EQ(Shapes(), shapes);
    EXPECT_EQ(label->renderCount(), 1);
    EXPECT_EQ(world.device->UploadCount(), uploads);

    // Setting what it already shows, or only its tint, keeps the picture.
    label->SetText("Hello world");
    label->SetFontSize(24);
    label->SetColor({1, 0, 0, 1});
    world.Frame();
    EXPECT_EQ(label->renderCount(), 1);

    // A narrower box lays the same shaped text out again; new text is shaped.
    label->Object().Layout().SetSizeDelta({120, 60});
    world.Frame();
    EXPECT_EQ(label->renderCount(), 2);
    EXPECT_EQ(Shapes(), shapes);
    label->SetText("Hello there");
    world.Frame();
    EXPECT_EQ(label->renderCount(), 3);
    EXPECT_EQ(Shapes(), shapes + 1);
    EXPECT_EQ(world.device->UploadCount(), uploads + 2);
}

TEST_F(UiTextTest, TextIsLaidOutAtThePixelSizeItShowsAt) {
    world.canvas->SetReferenceResolution({400, 600}); // half scale on this 200 x 300 screen
    world.Frame();
    ASSERT_NE(label->renderedLayout(), nullptr);
    EXPECT_EQ(label->renderedLayout()->pixelSize, 12);
    EXPECT_EQ(label->renderedLayout()->boxWidth, 90);

    world.ui->SetScreen(400, 600, 160); // the front end reports a larger screen: scale 1
    world.device->Resize(400, 600);
    world.Frame();
    EXPECT_EQ(label->renderedLayout()->pixelSize, 24);
    EXPECT_EQ(label->renderedLayout()->boxWidth, 180);
}

TEST_F(UiTextTest, BestFitShrinksEveryLanguageIntoItsBox) {
    struct Case {
        const char* text;
        FontScript script;
        bool shrinks;
    };
    const Case cases[] = {
        {"OK", FontScript::Main, false},
        {"Unlock all the parts with one short video", FontScript::Main, true},
        {"Разблокировать все детали коротким видео", FontScript::Main, true},
        {"فتح جميع الأجزاء بمشاهدة فيديو قصير", FontScript::Arabic, true},
        {"ปลดล็อกทุกชิ้นส่วนด้วยวิดีโอสั้น", FontScript::Thai, true},
    };
    label->Object().Layout().SetSizeDelta({120, 48}); // one line of 30 pixels fits
    label->SetBestFit(true, 8, 30);
    for (const Case& c : cases) {
        if (!UiHarness::Fonts().HasOwnFace(c.script)) {
            continue;
        }
        label->SetText(c.text);
        world.Frame();
        const TextLayout& layout = *label->renderedLayout();
        EXPECT_TRUE(layout.fits) << c.text;
        EXPECT_LE(layout.height, 48) << c.text;
        EXPECT_GE(layout.pixelSize, 8) << c.text;
        EXPECT_EQ(layout.pixelSize < 30, c.shrinks) << c.text << ": " << layout.pixelSize;
    }
}

} // namespace
