#include "platform/ui/SceneRenderer.h"

#include "platform/pictures/ImageCodec.h"
#include "platform/pictures/Sprite.h"
#include "platform/pictures/Texture.h"
#include "platform/tests/RenderTestScene.h"
#include "platform/tests/UiTestHarness.h"
#include "platform/text/TextRasterizer.h"
#include "platform/text/TextShaper.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr Rgba8 kGrey{51, 51, 51, 255}, kBlack{0, 0, 0, 255}, kYellow{255, 255, 0, 255};
constexpr RgbaColor kGreyColor{0.2f, 0.2f, 0.2f, 1};

std::shared_ptr<Texture> MakeTexture(int width, int height, const std::function<Rgba8(int, int)>& pixel) {
    auto texture = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba8 p = pixel(x, y); // y from the bottom, as textures count rows
            texture->SetPixel(x, y, Color32{p.r, p.g, p.b, p.a}.ToColor());
        }
    }
    return texture;
}

RgbaColor ColorOf(Rgba8 p) {
    return Color32{p.r, p.g, p.b, p.a}.ToColor();
}

// Screens are drawn at canvas scale 2: one canvas unit is two pixels.
class UiRenderTest : public ::testing::Test {
  protected:
    explicit UiRenderTest(int width = 40, int height = 30) : world(width, height) {
        world.canvas->SetReferenceResolution({width / 2.0f, height / 2.0f});
        world.engine.SetRenderCallback([this] {
            world.ui->Draw(kClear);
            screen = ReadScreen(*world.device);
        });
        SceneObject& background = world.Box("Background", {0, 0, 0, 0});
        background.Layout().SetAnchorMax({1, 1});
        background.AddComponent<UiImage>().SetColor(kGreyColor);
    }

    void DrawFrame() {
        world.Frame();
        world.device->EndFrame();
    }

    UiImage& Image(SceneObject& parent, const std::string& name, Rect units,
                   RgbaColor color = RgbaColor::white) {
        UiImage& image = UiHarness::Box(parent, name, units).AddComponent<UiImage>();
        image.SetColor(color);
        return image;
    }
    UiImage& Image(const std::string& name, Rect units, RgbaColor color = RgbaColor::white) {
        return Image(*world.canvasObject, name, units, color);
    }

    UiHarness world;
    PixelImage screen;
};

TEST_F(UiRenderTest, SceneMatchesTheReferencePixelByPixel) {
    ReferencePicture expected(40, 30, kGrey);

    // A picture at its pixel size (top row red, green; bottom row blue, white).
    auto quad = MakeTexture(
        2, 2, [](int x, int y) { return y == 1 ? (x == 0 ? kRed : kGreen) : (x == 0 ? kBlue : kWhite); });
    Image("Picture", {1, 1, 1, 1}).SetSprite(Sprite::Create(quad));
    expected.Paint(2, 3, kRed);
    expected.Paint(3, 3, kGreen);
    expected.Paint(2, 2, kBlue);
    expected.Paint(3, 2, kWhite);

    // A half-transparent picture, tinted: colour (100, 100, 50), alpha 64.
    auto glass = MakeTexture(2, 2, [](int, int) { return Rgba8{200, 100, 50, 128}; });
    Image("Glass", {4, 1, 2, 2}, {0.5f, 1, 1, 0.5f}).SetSprite(Sprite::Create(glass));
    for (int y = 2; y < 6; ++y) {
        for (int x = 8; x < 12; ++x) {
            expected.Blend(x, y, {100, 100, 50, 64});
        }
    }

    // A green panel; its tint does not reach its white child.
    UiImage& panel = Image("Panel", {7, 1, 3, 3}, ColorOf(kGreen));
    Image(panel.Object(), "Child", {1, 1, 1, 1});
    expected.PaintRect(14, 2, 6, 6, kGreen);
    expected.PaintRect(16, 4, 2, 2, kWhite);

    // A list of red, green and blue rows, scrolled 3 units down: the view shows 1 unit of red over 3 of
    // green; what lies outside the view is cut.
    UiImage& viewport = Image("Viewport", {11, 1, 4, 4}, ColorOf(kBlack));
    viewport.Object().AddComponent<RectMask>();
    ScrollView& scroll = viewport.Object().AddComponent<ScrollView>();
    SceneObject& list = UiHarness::Box(viewport.Object(), "List", {0, -8, 4, 12});
    scroll.SetContent(&list);
    Image(list, "C", {0, 0, 4, 4}, ColorOf(kBlue));
    Image(list, "B", {0, 4, 4, 4}, ColorOf(kGreen));
    Image(list, "A", {0, 8, 4, 4}, ColorOf(kRed));
    scroll.SetNormalizedPosition({0, 0.625f}); // 5 of the 8 hidden units below the view
    expected.PaintRect(22, 8, 8, 2, kRed);
    expected.PaintRect(22, 2, 8, 6, kGreen);

    // A label: its pixels are the rasteriser's coverage at the scaled size, blended in its colour.
    UiText& label = UiHarness::Box(*world.canvasObject, "Label", {1, 5, 8, 5}).AddComponent<UiText>();
    label.SetText("Hi");
    label.SetFontSize(6);
    label.SetColor(ColorOf(kYellow));
    const bool fonts = UiHarness::Fonts().HasOwnFace(FontScript::Main);
    if (fonts) {
        TextShaper shaper(UiHarness::Fonts());
        TextRasterizer rasterizer;
        TextStyle style;
        style.pixelSize = 12;
        style.hAlign = HAlign::Center;
        style.vAlign = VAlign::Middle;
        const TextBitmap ink = rasterizer.Render(*shaper.Layout("Hi", style, {16, 10}));
        int inked = 0;
        for (int row = 0; row < ink.height; ++row) {
            for (int x = 0; x < ink.width; ++x) {
                expected.Blend(2 + x, 19 - row, {255, 255, 0, ink.At(x, row)});
                inked += ink.At(x, row) > 128 ? 1 : 0;
            }
        }
        ASSERT_GT(inked, 10);
    }

    DrawFrame();
    expected.ExpectMatches(screen);
    if (!fonts) {
        GTEST_SKIP() << "Noto Sans is not installed: the label was not checked";
    }
}

TEST_F(UiRenderTest, PicturesUploadOncePerVersionAndAreForgottenWhenGone) {
    auto texture = MakeTexture(2, 2, [](int, int) { return kRed; });
    UiImage& image = Image("Picture", {1, 1, 2, 2});
    image.SetSprite(Sprite::Create(texture));
    DrawFrame();
    const int uploads = world.device->UploadCount();
    const size_t cached = world.ui->Renderer().Textures().Size();
    DrawFrame();
    EXPECT_EQ(world.device->UploadCount(), uploads);

    texture->SetPixel(0, 0, ColorOf(kBlue));
    DrawFrame();
    EXPECT_EQ(world.device->UploadCount(), uploads + 1);
    EXPECT_EQ(PixelAt(screen, 2, 2), kBlue);

    image.SetSprite(nullptr);
    texture.reset();
    DrawFrame();
    EXPECT_EQ(world.ui->Renderer().Textures().Size(), cached - 1);
    EXPECT_EQ(PixelAt(screen, 2, 2), kWhite); // the image now fills with its tint
}

TEST_F(UiRenderTest, InactiveAndDisabledGraphicsAndClearTintsDrawNothing) {
    Image("Hidden", {0, 0, 5, 5}, ColorOf(kRed)).Object().SetActive(false);
    Image("Disabled", {0, 0, 5, 5}, ColorOf(kRed)).SetEnabled(false);
    Image("Clear", {0, 0, 5, 5}, RgbaColor::clear);
    Image("Offscreen", {-20, -20, 5, 5}, ColorOf(kRed));
    DrawFrame();
    ReferencePicture(40, 30, kGrey).ExpectMatches(screen);
    EXPECT_EQ(world.ui->Renderer().GraphicsDrawn(), 1); // the background only
}

class UiShapesRenderTest : public UiRenderTest {
  protected:
    UiShapesRenderTest() : UiRenderTest(40, 20) {}
};

TEST_F(UiShapesRenderTest, RoundedFillsAndNineSlicedPictures) {
    Image("Rounded", {1, 1, 8, 8}, ColorOf(kRed)).SetCornerRadius(2); // 4 pixels at scale 2

    // 6 x 6 texels: red corners and green edges 2 texels wide, a blue middle. At 200 pixels per unit
    // the borders show at their texel size on this canvas.
    auto frame = MakeTexture(6, 6, [](int x, int y) {
        const bool edgeX = x < 2 || x >= 4, edgeY = y < 2 || y >= 4;
        return edgeX && edgeY ? kRed : (edgeX || edgeY ? kGreen : kBlue);
    });
    UiImage& sliced = Image("Sliced", {11, 1, 8, 8});
    sliced.SetSprite(Sprite::Create(frame, {0, 0, 6, 6}, {0.5f, 0.5f}, 200));
    sliced.SetBorder({2, 2, 2, 2});
    DrawFrame();

    EXPECT_EQ(PixelAt(screen, 2, 2), kGrey); // outside the corner's disc
    EXPECT_EQ(PixelAt(screen, 17, 17), kGrey);
    EXPECT_EQ(PixelAt(screen, 10, 10), kRed);
    EXPECT_EQ(PixelAt(screen, 2, 10), kRed); // the straight part of the edge
    for (Vec2 corner : {Vec2{22, 2}, Vec2{23, 3}, Vec2{36, 16}, Vec2{37, 17}, Vec2{22, 17}}) {
        EXPECT_EQ(PixelAt(screen, int(corner.x), int(corner.y)), kRed) << corner.x << "," << corner.y;
    }
    EXPECT_EQ(PixelAt(screen, 30, 2), kGreen);  // bottom edge, stretched sideways
    EXPECT_EQ(PixelAt(screen, 22, 10), kGreen); // left edge, stretched upward
    EXPECT_EQ(PixelAt(screen, 30, 10), kBlue);  // the middle
}

} // namespace

// The pictures a frame shows are decoded before it draws, all at once; what it does not show (an
// inactive object, a disabled image, one masked away or off screen) keeps waiting for its decode.
TEST_F(UiRenderTest, DecodeShownDecodesWhatTheFrameShowsAndNothingElse) {
    Texture source(2, 2);
    source.SetPixels(std::vector<RgbaColor>(4, ColorOf(kRed)));
    const std::vector<uint8_t> png = *ImageCodec::EncodePng(source);
    const auto encoded = [&png] { return std::make_shared<Texture>(*Texture::FromEncoded(png, "pic")); };
    struct Shown {
        const char* name;
        std::shared_ptr<Texture> texture;
        bool decoded;
    };
    std::vector<Shown> cases = {{"Visible", encoded(), true},    {"Inactive", encoded(), false},
                                {"Disabled", encoded(), false},  {"Masked", encoded(), false},
                                {"OffScreen", encoded(), false}, {"UnderTheVisible", nullptr, true}};
    cases.back().texture = cases.front().texture; // shared: decoded once
    Image("Visible", {1, 1, 2, 2}).SetSprite(Sprite::Create(cases[0].texture));
    Image("Inactive", {3, 1, 2, 2}).SetSprite(Sprite::Create(cases[1].texture));
    world.canvasObject->Child(world.canvasObject->ChildCount() - 1).SetActive(false);
    UiImage& disabled = Image("Disabled", {5, 1, 2, 2});
    disabled.SetSprite(Sprite::Create(cases[2].texture));
    disabled.SetEnabled(false);
    UiImage& viewport = Image("Viewport", {8, 1, 4, 4}, ColorOf(kBlack));
    viewport.Object().AddComponent<RectMask>();
    Image(viewport.Object(), "Masked", {0, 6, 2, 2}).SetSprite(Sprite::Create(cases[3].texture));
    Image("OffScreen", {40, 1, 2, 2}).SetSprite(Sprite::Create(cases[4].texture));
    Image("UnderTheVisible", {1, 1, 1, 1}).SetSprite(Sprite::Create(cases[5].texture));

    world.ui->DecodeShown();
    for (const Shown& c : cases) {
        EXPECT_EQ(c.texture->IsDecoded(), c.decoded) << c.name;
    }
    DrawFrame(); // drawing decodes nothing more that it does not show
    for (const Shown& c : cases) {
        EXPECT_EQ(c.texture->IsDecoded(), c.decoded) << c.name;
    }
    EXPECT_EQ(PixelAt(screen, 5, 4), kRed);
}
