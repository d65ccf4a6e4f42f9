#include "export/Compositor.h"
#include "export/tests/CompositorPictures.h"
#include "export/tests/CompositorReference.h"

#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using P = CompositorPictures;

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kClear{0, 0, 0, 0};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

CompositionLayer Background(std::shared_ptr<Texture> base, RgbaColor color = RgbaColor::white,
                            bool enabled = true) {
    return {"background", {0}, {P::Image(std::move(base), 1024, color, enabled)}};
}

CompositionLayer OnePart(std::string title, int part, std::shared_ptr<Texture> texture,
                         RgbaColor color = RgbaColor::white) {
    float width = static_cast<float>(texture->width());
    return {std::move(title), {part}, {P::Image(std::move(texture), width, color)}};
}

Texture ComposeOrFail(const std::vector<CompositionLayer>& layers, const PlacementLookup& placements,
                      unsigned threads = 1) {
    Result<Texture> picture = Compositor::Compose(layers, placements, threads);
    EXPECT_TRUE(picture.ok()) << (picture.ok() ? "" : picture.error());
    return picture.ok() ? std::move(*picture) : Texture(1024, 1024);
}

std::vector<std::string> LogTexts(const LogCapture& capture) {
    std::vector<std::string> texts;
    for (const LogLine& line : capture.Lines()) {
        texts.push_back(line.text);
    }
    return texts;
}

// A layered avatar touching every rule: a tinted base drawn onto itself, a missing layer, a width
// with a fraction, a multi-image layer (half-alpha tint, a near-white colour, a part past the left
// edge, one above the top and past the right edge), a disabled layer, an RGB part below the bottom,
// a part without sizes entry, and a part smaller than its picture (read as size × size entries).
std::vector<CompositionLayer> KnownAvatar(RgbaColor hairTint, RgbaColor shoesTint, bool opaqueBase) {
    auto base = opaqueBase ? P::Noise(1024, 1024, 1, 0, TextureFormat::RGB24) : P::Noise(1024, 1024, 1, 30);
    return {
        {"background", {0}, {P::Image(base, 1024, {0.9f, 0.8f, 1, 1})}},
        {"empty", {}, {}},
        {"body", {2}, {P::Image(P::Noise(700, 700, 2), 700.9f)}},
        {"hair",
         {1, 4, 7},
         {P::Image(P::Noise(512, 512, 3), 512, {1, 1, 1, 0.5f}),
          P::Image(P::Noise(300, 300, 4), 300, {1, 1, 1, 0.999996f}),
          P::Image(P::Noise(64, 64, 5), 64, hairTint)}},
        {"hat", {3}, {P::Image(P::Noise(200, 200, 8), 200, RgbaColor::white, false)}},
        {"shoes", {0}, {P::Image(P::Noise(200, 200, 6, 0, TextureFormat::RGB24), 200, shoesTint)}},
        {"eyes", {5}, {P::Image(P::Noise(128, 128, 7), 128, {0.2f, 0.4f, 0.6f, 0.8f})}},
        {"glasses", {2, 9}, {P::Image(P::Noise(100, 100, 9), 90)}},
    };
}

PlacementLookup KnownSizes(bool offsetBase) {
    if (offsetBase) {
        return P::Table({{"background_0", {0, 3, -2}}, {"body_2", {0, 150, 200}}, {"eyes_5", {0, 300, 300}}});
    }
    return P::Table({{"body_2", {0, 150, 200}},
                     {"hair_1", {0, 100, -30}},
                     {"hair_4", {0, 774, 500}},
                     {"hair_7", {0, -20, 0}},
                     {"shoes_0", {0, 400, 900}},
                     {"glasses_2", {7, 500, 500}},
                     {"hat_3", {0, 0, 0}}});
}

struct KnownCase {
    const char* name;
    RgbaColor hairTint;
    RgbaColor shoesTint;
    bool offsetBase = false; // the base drawn onto itself a little off the canvas square
    bool opaqueBase = false; // no clear canvas pixel anywhere
};

void PrintTo(const KnownCase& c, std::ostream* out) {
    *out << c.name;
}

class CompositorKnownTest : public testing::TestWithParam<KnownCase> {};

} // namespace

TEST_P(CompositorKnownTest, EqualsTheReferenceCompositionExactly) {
    std::vector<CompositionLayer> layers =
        KnownAvatar(GetParam().hairTint, GetParam().shoesTint, GetParam().opaqueBase);
    LogCapture referenceLog;
    PlacementLookup sizes = KnownSizes(GetParam().offsetBase);
    std::optional<Texture> reference = CompositorReference::Compose(layers, sizes);
    std::vector<std::string> referenceLines = LogTexts(referenceLog);
    ASSERT_TRUE(reference.has_value());
    ASSERT_FALSE(referenceLines.empty());
    for (unsigned threads : {1u, 4u}) {
        LogCapture log;
        Texture picture = ComposeOrFail(layers, sizes, threads);
        EXPECT_EQ(FirstDifference(picture, *reference), -1) << threads << " threads";
        EXPECT_EQ(LogTexts(log), referenceLines) << threads << " threads";
    }
}

// Without its background the avatar is the reference composition over a clear canvas: a clear
// 1024 × 1024 picture in the background's place, which the first merge copies onto itself.
TEST(CompositorTest, ATransparentBaseGivesTheAvatarWithoutItsBackgroundOnAClearCanvas) {
    PlacementLookup sizes = KnownSizes(false);
    std::vector<CompositionLayer> withClearBackground =
        KnownAvatar({0.3f, 0.7f, 0.2f, 1}, {1, 0.5f, 0.25f, 1}, false);
    withClearBackground.front() = Background(std::make_shared<Texture>(1024, 1024));
    std::optional<Texture> reference = CompositorReference::Compose(withClearBackground, sizes);
    ASSERT_TRUE(reference.has_value());

    std::vector<CompositionLayer> layers = KnownAvatar({0.3f, 0.7f, 0.2f, 1}, {1, 0.5f, 0.25f, 1}, false);
    layers.erase(layers.begin());
    Result<CompositionPlan> plan = Compositor::PlanOnClearCanvas(layers, sizes);
    ASSERT_TRUE(plan.ok()) << plan.error();
    Result<Texture> picture = Compositor::Render(*plan, 4);
    ASSERT_TRUE(picture.ok()) << picture.error();
    EXPECT_EQ(FirstDifference(*picture, *reference), -1);
    EXPECT_EQ(P::At(*picture, 0, 1023), kClear) << "no part reaches the top-left corner";
    EXPECT_NE(
        FirstDifference(*picture,
                        ComposeOrFail(KnownAvatar({0.3f, 0.7f, 0.2f, 1}, {1, 0.5f, 0.25f, 1}, false), sizes)),
        -1);
}

INSTANTIATE_TEST_SUITE_P(
    Tints, CompositorKnownTest,
    testing::Values(KnownCase{"plain", {0.3f, 0.7f, 0.2f, 1}, {1, 0.5f, 0.25f, 1}},
                    KnownCase{"offsetBase", {0.3f, 0.7f, 0.2f, 1}, {1, 0.5f, 0.25f, 1}, true},
                    KnownCase{"opaqueBase", {0.3f, 0.7f, 0.2f, 1}, {1, 0.5f, 0.25f, 1}, false, true},
                    KnownCase{"outOfRange", {1.5f, -0.25f, 2, 1}, {0.5f, 0.5f, 0.5f, -1}},
                    KnownCase{"infinite", {kInfinity, 1, 1, kInfinity}, {1, 0.5f, 0.25f, 1}},
                    KnownCase{"notANumber", {0.3f, 0.7f, 0.2f, 1}, {kNaN, 0, 1, kNaN}},
                    KnownCase{"negativeZero", {0.3f, -0.0f, 0.2f, -0.0f}, {1, 0.5f, 0.25f, -0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompositorTest, PartWithoutSizesEntrySitsAtTheTopRightCorner) {
    std::vector<std::string> keys;
    PlacementLookup recording = [&keys](std::string_view key) -> std::optional<PlacementEntry> {
        keys.emplace_back(key);
        return std::nullopt;
    };
    std::vector<CompositionLayer> layers = {Background(P::Solid(1024, 1024, kBlack)),
                                            OnePart("eyes", 3, P::Solid(2, 2, {255, 0, 0, 255}))};
    Texture picture = ComposeOrFail(layers, recording);
    for (auto [x, y] : {std::pair{1022, 1022}, {1023, 1022}, {1022, 1023}, {1023, 1023}}) {
        EXPECT_EQ(P::At(picture, x, y), (Color32{255, 0, 0, 255})) << x << "," << y;
    }
    EXPECT_EQ(P::At(picture, 1021, 1023), kBlack);
    EXPECT_EQ(P::At(picture, 1023, 1021), kBlack);
    EXPECT_EQ(keys, (std::vector<std::string>{"background_0", "eyes_3"}));
}

TEST(CompositorTest, ImagesTakeThePartNumbersByPositionInTheirKeys) {
    std::vector<std::string> keys;
    PlacementLookup recording = [&keys](std::string_view key) -> std::optional<PlacementEntry> {
        keys.emplace_back(key);
        return std::nullopt;
    };
    std::vector<CompositionLayer> layers = {
        {"background", {std::numeric_limits<int32_t>::min()}, {P::Image(P::Solid(1024, 1024, kBlack), 1024)}},
        {"hair", {4, 1, 9}, {P::Image(P::Solid(2, 2, kBlack), 2), P::Image(P::Solid(2, 2, kBlack), 2)}}};
    ASSERT_TRUE(Compositor::Plan(layers, recording).ok());
    EXPECT_EQ(keys, (std::vector<std::string>{"background_-2147483648", "hair_4", "hair_1"}));
}

namespace {

struct ClipCase {
    const char* name;
    int finishX;
    int finishY;
    std::vector<int> lostColumns; // part columns that land outside 1..1023
    std::vector<int> lostRows;    // part rows that land outside 0..1023
};

void PrintTo(const ClipCase& c, std::ostream* out) {
    *out << c.name;
}

class CompositorClipTest : public testing::TestWithParam<ClipCase> {};

// A 4 × 4 opaque part whose pixels all differ, so each landing place names its part pixel.
std::shared_ptr<Texture> NumberedPart() {
    auto part = P::Solid(4, 4, {0, 0, 0, 255});
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            part->SetPixel(
                c, r, Color32{static_cast<uint8_t>(10 + c), static_cast<uint8_t>(20 + r), 30, 255}.ToColor());
        }
    }
    return part;
}

} // namespace

TEST_P(CompositorClipTest, PartLosesWhatFallsOutsideColumnsOneToTheLastAndRowsOfTheCanvas) {
    const ClipCase& clip = GetParam();
    auto part = NumberedPart();
    // Over a clear canvas every landing part pixel is copied as it is.
    std::vector<CompositionLayer> layers = {Background(P::Solid(1024, 1024, kClear)),
                                            OnePart("hat", 0, part)};
    Texture picture = ComposeOrFail(layers, P::Table({{"hat_0", {0, clip.finishX, clip.finishY}}}));
    int startX = 1024 - 4 - clip.finishX;
    int startY = 1024 - 4 - clip.finishY;
    int landed = 0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            bool lost = std::count(clip.lostColumns.begin(), clip.lostColumns.end(), c) > 0 ||
                        std::count(clip.lostRows.begin(), clip.lostRows.end(), r) > 0;
            if (!lost) {
                EXPECT_EQ(P::At(picture, startX + c, startY + r), P::At(*part, c, r)) << c << "," << r;
                ++landed;
            }
        }
    }
    EXPECT_EQ(landed, static_cast<int>((4 - clip.lostColumns.size()) * (4 - clip.lostRows.size())));
    for (int y = 0; y < 1024; ++y) {
        ASSERT_EQ(P::At(picture, 0, y), kClear) << "column 0 keeps the base, row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, CompositorClipTest,
                         testing::Values(ClipCase{"inside", 10, 20, {}, {}},
                                         ClipCase{"pastLeftEdgeAndColumnZero", 1021, 500, {0, 1}, {}},
                                         ClipCase{"onColumnZero", 1020, 500, {0}, {}},
                                         ClipCase{"pastRightEdge", -2, 500, {2, 3}, {}},
                                         ClipCase{"aboveTop", 500, -1, {}, {3}},
                                         ClipCase{"belowBottom", 500, 1022, {}, {0, 1}},
                                         ClipCase{"topLeftCorner", 1021, -2, {0, 1}, {2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompositorTest, ClearCanvasPixelTakesThePartPixelEvenWhenThatIsClear) {
    auto base = P::Solid(1024, 1024, {10, 20, 30, 0});
    base->SetPixel(1022, 1023, Color32{10, 20, 30, 255}.ToColor());
    auto part = P::Solid(2, 2, kClear);
    part->SetPixel(0, 0, Color32{200, 100, 50, 0}.ToColor());
    part->SetPixel(1, 0, Color32{1, 2, 3, 128}.ToColor());
    part->SetPixel(0, 1, Color32{200, 100, 50, 0}.ToColor());
    part->SetPixel(1, 1, Color32{255, 255, 255, 255}.ToColor());
    Texture picture = ComposeOrFail({Background(base), OnePart("eyes", 0, part)}, P::Table({}));
    EXPECT_EQ(P::At(picture, 1022, 1022), (Color32{200, 100, 50, 0}));
    EXPECT_EQ(P::At(picture, 1023, 1022), (Color32{1, 2, 3, 128}));
    EXPECT_EQ(P::At(picture, 1023, 1023), (Color32{255, 255, 255, 255}));
    // Over a covered canvas pixel a clear part pixel changes nothing.
    EXPECT_EQ(P::At(picture, 1022, 1023), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(P::At(picture, 5, 5), (Color32{10, 20, 30, 0}));
}

TEST(CompositorTest, ATintAlphaOfNegativeZeroLeavesTheCanvasClearForLaterParts) {
    // The first part's alpha, times -0, is a zero alpha on the canvas: the next part's clear pixels
    // are then copied there, colour and all, like over any clear canvas pixel.
    auto base = P::Solid(1024, 1024, {10, 20, 30, 0});
    std::vector<CompositionLayer> layers = {
        Background(base), OnePart("skin", 0, P::Solid(8, 8, {200, 100, 50, 255}), {1, 1, 1, -0.0f}),
        OnePart("veil", 0, P::Solid(8, 8, {90, 80, 70, 0}))};
    std::optional<Texture> reference = CompositorReference::Compose(layers, P::Table({}));
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(P::At(*reference, 1020, 1020), (Color32{90, 80, 70, 0}));
    for (unsigned threads : {1u, 4u}) {
        Texture picture = ComposeOrFail(layers, P::Table({}), threads);
        EXPECT_EQ(P::At(picture, 1020, 1020), (Color32{90, 80, 70, 0})) << threads << " threads";
        EXPECT_EQ(FirstDifference(picture, *reference), -1) << threads << " threads";
    }
}

TEST(CompositorTest, ClearPartsChangeOnlyClearCanvasPixels) {
    // Whole rows of clear part pixels, with colour under them, over a canvas of every alpha.
    auto base = P::Noise(1024, 1024, 11, 40);
    auto part = P::Solid(1024, 1024, {90, 80, 70, 0});
    std::vector<CompositionLayer> layers = {Background(base, RgbaColor::white, false),
                                            OnePart("veil", 0, part)};
    Texture picture = ComposeOrFail(layers, P::Table({}));
    for (int y : {0, 511, 1023}) {
        for (int x = 1; x < 1024; ++x) {
            Color32 under = P::At(*base, x, y);
            Color32 expected = under.a == 0 ? Color32{90, 80, 70, 0} : under;
            ASSERT_EQ(P::At(picture, x, y), expected) << x << "," << y;
        }
    }
}

TEST(CompositorTest, HalfAlphaTintHalvesThePartAlphaBeforeTheBlend) {
    auto base = P::Solid(1024, 1024, kBlack);
    base->SetPixel(1023, 1022, Color32{0, 0, 0, 51}.ToColor());
    auto part = P::Solid(1, 1, {255, 255, 255, 255});
    // Base not drawn onto itself here, so its half-covered pixel keeps alpha 0.2.
    std::vector<CompositionLayer> layers = {Background(base, RgbaColor::white, false),
                                            OnePart("eyes", 0, part, {1, 1, 1, 0.5f}),
                                            OnePart("mouth", 0, part, {1, 1, 1, 0.5f})};
    Texture picture = ComposeOrFail(layers, P::Table({{"mouth_0", {0, 0, 1}}}));
    // t = 0.5: colour 0 + (1 - 0) * 0.5; alpha 1 + (0.5 - 1) * 0.5 + 0.5 = 1.25, clamped.
    EXPECT_EQ(P::At(picture, 1023, 1023), (Color32{128, 128, 128, 255}));
    // alpha 0.2 + (0.5 - 0.2) * 0.5 + 0.5 = 0.85, 216.75 + 0.5 rounds to 217.
    EXPECT_EQ(P::At(picture, 1023, 1022), (Color32{128, 128, 128, 217}));
}

TEST(CompositorTest, WhiteTestUsesTheSquaredDistanceFromOpaqueWhite) {
    struct Case {
        RgbaColor color;
        bool white;
    };
    for (const Case& c :
         {Case{RgbaColor::white, true}, Case{{1, 1, 1, 0.999996f}, true}, Case{{1.000005f, 1, 1, 1}, true},
          Case{{0.999997f, 0.999997f, 0.999997f, 0.999997f}, true}, Case{{1, 1, 1, 0.99999f}, false},
          Case{{0.999f, 1, 1, 1}, false}, Case{RgbaColor::black, false}, Case{{1, 1, 1, 0}, false},
          Case{{kNaN, 1, 1, 1}, false}}) {
        EXPECT_EQ(Compositor::IsWhite(c.color), c.white) << c.color.r << " " << c.color.a;
        EXPECT_EQ(CompositorReference::IsWhite(c.color), c.white);
    }
}

TEST(CompositorTest, OnlyColoursOutsideTheWhiteTestTint) {
    RgbaColor nearWhite{1, 1, 1, 0.999996f};
    RgbaColor tint{0.25f, 0.5f, 1, 1};
    std::vector<CompositionLayer> layers = {Background(P::Solid(1024, 1024, {200, 100, 50, 255}), nearWhite),
                                            OnePart("eyes", 0, P::Solid(1, 1, {255, 255, 255, 255}), tint)};
    Result<CompositionPlan> plan = Compositor::Plan(layers, P::Table({}));
    ASSERT_TRUE(plan.ok()) << plan.error();
    EXPECT_EQ(plan->baseTint, RgbaColor::white);
    ASSERT_EQ(plan->merges.size(), 2u);
    EXPECT_EQ(plan->merges[0].tint, RgbaColor::white);
    EXPECT_EQ(plan->merges[1].tint, tint);
}

TEST(CompositorTest, ColorizeMultipliesEveryChannelOfBaseAndParts) {
    struct Case {
        RgbaColor baseColor;
        Color32 basePixel;
    };
    for (const Case& c :
         {Case{RgbaColor::white, {200, 100, 50, 255}}, Case{{0.5f, 1, 1, 1}, {100, 100, 50, 255}},
          Case{{1, 1, 1, 0.5f}, {200, 100, 50, 128}}}) {
        std::vector<CompositionLayer> layers = {
            Background(P::Solid(1024, 1024, {200, 100, 50, 255}), c.baseColor, false),
            OnePart("eyes", 0, P::Solid(1, 1, {255, 255, 255, 255}), {0.25f, 0.5f, 1, 1})};
        Texture picture = ComposeOrFail(layers, P::Table({}));
        EXPECT_EQ(P::At(picture, 300, 300), c.basePixel);
        // An opaque tinted part over an opaque canvas shows its own colour: 63.75 and 127.5 rounded.
        EXPECT_EQ(P::At(picture, 1023, 1023), (Color32{64, 128, 255, 255}));
    }
}

TEST(CompositorTest, BaseDrawnOntoItselfKeepsItsColourAndDoublesItsAlpha) {
    // Drawn onto itself, d = s: colour s + 0 * t stays, alpha s.a + 0 + s.a = 1.0039 is clamped.
    struct Case {
        bool enabled;
        Color32 expected;
    };
    for (const Case& c : {Case{false, {100, 100, 100, 128}}, Case{true, {100, 100, 100, 255}}}) {
        std::vector<CompositionLayer> layers = {
            Background(P::Solid(1024, 1024, {100, 100, 100, 128}), RgbaColor::white, c.enabled)};
        Texture picture = ComposeOrFail(layers, P::Table({}));
        EXPECT_EQ(P::At(picture, 500, 500), c.expected) << c.enabled;
        EXPECT_EQ(P::At(picture, 0, 500), (Color32{100, 100, 100, 128})) << "column 0 is never drawn";
    }
}

TEST(CompositorTest, DisabledFirstImageGivesTheBaseButItsLayerIsNotDrawn) {
    std::vector<CompositionLayer> layers = {
        {"empty", {}, {}},
        {"nothing", {0}, {CompositionImage{nullptr, true, RgbaColor::white, 4}}},
        {"background",
         {0, 1},
         {P::Image(P::Solid(1024, 1024, kBlack), 1024, RgbaColor::white, false),
          P::Image(P::Solid(2, 2, {255, 0, 0, 255}), 2)}},
        {"eyes",
         {0, 1},
         {P::Image(P::Solid(1, 1, {0, 255, 0, 255}), 1),
          P::Image(P::Solid(1, 1, {0, 0, 255, 255}), 1, RgbaColor::white, false)}}};
    PlacementLookup sizes = P::Table({{"eyes_1", {0, 1, 0}}});
    Result<CompositionPlan> plan = Compositor::Plan(layers, sizes);
    ASSERT_TRUE(plan.ok()) << plan.error();
    EXPECT_EQ(Compositor::FindBase(layers), std::optional<std::size_t>(2));
    EXPECT_EQ(plan->baseLayer, 2u);
    ASSERT_EQ(plan->merges.size(), 2u);
    EXPECT_EQ(plan->merges[0].layer, 3u);
    Texture picture = ComposeOrFail(layers, sizes);
    EXPECT_EQ(P::At(picture, 1022, 1022), kBlack) << "the base layer's second image is not drawn";
    EXPECT_EQ(P::At(picture, 1023, 1023), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(P::At(picture, 1022, 1023), (Color32{0, 0, 255, 255})) << "only the first image's flag counts";
}

TEST(CompositorTest, LastTenCanvasEntriesThatPartsReachAreLoggedInDrawingOrder) {
    std::vector<CompositionLayer> layers = {Background(P::Solid(1024, 1024, kBlack)),
                                            OnePart("eyes", 0, P::Solid(2, 2, kBlack)),
                                            OnePart("hat", 0, P::Solid(12, 12, kBlack))};
    LogCapture log;
    ComposeOrFail(layers, P::Table({{"hat_0", {0, 0, 1}}}));
    std::vector<std::string> expected;
    for (int index = 1048567; index <= 1048575; ++index) {
        expected.push_back(std::to_string(index)); // the base drawn onto itself
    }
    expected.insert(expected.end(), {"1048574", "1048575"}); // eyes; hat_0 stops one row below the top
    EXPECT_EQ(LogTexts(log), expected);
}

TEST(CompositorTest, SideIsTheWidthTruncatedAndNothingIsDrawnBelowOne) {
    struct Case {
        float width;
        int side;
    };
    for (const Case& c :
         {Case{1024, 1024}, Case{700.9f, 700}, Case{0.5f, 0}, Case{-3.7f, -3}, Case{kNaN, INT32_MIN},
          Case{3e9f, INT32_MIN}, Case{-3e9f, INT32_MIN}, Case{kInfinity, INT32_MIN}}) {
        EXPECT_EQ(Compositor::SideFromWidth(c.width), c.side) << c.width;
    }
    for (float width : {0.5f, -5.0f, kNaN}) {
        auto part = P::Solid(2, 2, {255, 0, 0, 255});
        std::vector<CompositionLayer> layers = {Background(P::Solid(1024, 1024, kBlack)),
                                                {"eyes", {0}, {P::Image(part, width)}}};
        Texture picture = ComposeOrFail(layers, P::Table({}));
        EXPECT_EQ(P::At(picture, 1023, 1023), kBlack) << width;
    }
}

TEST(CompositorTest, SizesEntriesAtTheEndsOfTheIntegerRangePlaceThePartOutside) {
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
    auto part = P::Solid(4, 4, {255, 0, 0, 255});
    for (PlacementEntry entry :
         {PlacementEntry{0, kLow, 0}, PlacementEntry{0, kHigh, 0}, PlacementEntry{0, 0, kLow},
          PlacementEntry{0, 0, kHigh}, PlacementEntry{kLow, kLow, kHigh}}) {
        std::vector<CompositionLayer> layers = {Background(P::Solid(1024, 1024, kBlack)),
                                                OnePart("hat", 0, part)};
        Texture picture = ComposeOrFail(layers, P::Table({{"hat_0", entry}}));
        for (auto [x, y] : {std::pair{1023, 1023}, {1, 0}, {1, 1023}, {1023, 0}, {512, 512}}) {
            EXPECT_EQ(P::At(picture, x, y), kBlack) << entry[1] << "," << entry[2];
        }
    }
}

TEST(CompositorTest, ThreeChannelPicturesReadAsOpaque) {
    auto base = P::Solid(1024, 1024, {10, 20, 30, 255}, TextureFormat::RGB24);
    auto part = P::Solid(2, 2, {200, 100, 50, 255}, TextureFormat::RGB24);
    Texture picture =
        ComposeOrFail({Background(base, {1, 1, 1, 0.5f}, false), OnePart("eyes", 0, part)}, P::Table({}));
    EXPECT_EQ(P::At(picture, 10, 10), (Color32{10, 20, 30, 128}));
    EXPECT_EQ(P::At(picture, 1023, 1023), (Color32{200, 100, 50, 255}));
}

namespace {

struct FaultCase {
    const char* name;
    std::function<std::vector<CompositionLayer>()> layers;
    const char* message;
};

std::shared_ptr<Texture> Undecodable() {
    Result<std::vector<uint8_t>> png = ImageCodec::EncodePng(*P::Noise(8, 8, 3));
    std::vector<uint8_t> bytes = *png;
    bytes.resize(bytes.size() - 40); // cut inside the image data
    Result<Texture> texture = Texture::FromEncoded(std::move(bytes), "eyes_0.png");
    return std::make_shared<Texture>(std::move(*texture));
}

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class CompositorFaultTest : public testing::TestWithParam<FaultCase> {};

} // namespace

TEST_P(CompositorFaultTest, EndsWithAnErrorInsteadOfReadingOutsideThePictures) {
    std::vector<CompositionLayer> layers = GetParam().layers();
    Log::SetQuiet(true);
    LogCapture log;
    Result<CompositionPlan> plan = Compositor::Plan(layers, P::Table({}));
    Result<Texture> picture = Compositor::Compose(layers, P::Table({}));
    Log::SetQuiet(false);
    ASSERT_FALSE(plan.ok());
    EXPECT_NE(plan.error().find(GetParam().message), std::string::npos) << plan.error();
    ASSERT_FALSE(picture.ok());
    EXPECT_EQ(picture.error(), plan.error());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CompositorFaultTest,
    testing::Values(
        FaultCase{"noLayers", [] { return std::vector<CompositionLayer>{}; }, "no layer shows a picture"},
        FaultCase{"noPicture",
                  [] {
                      return std::vector<CompositionLayer>{
                          {"empty", {}, {}},
                          {"a", {0}, {CompositionImage{nullptr, true, RgbaColor::white, 1024}}}};
                  },
                  "no layer shows a picture"},
        FaultCase{"smallBase",
                  [] { return std::vector<CompositionLayer>{Background(P::Solid(512, 512, kBlack))}; },
                  "is 512 x 512, not 1024 x 1024"},
        FaultCase{"shortBase",
                  [] { return std::vector<CompositionLayer>{Background(P::Solid(1024, 1000, kBlack))}; },
                  "is 1024 x 1000"},
        FaultCase{"smallPart",
                  [] {
                      return std::vector<CompositionLayer>{
                          Background(P::Solid(1024, 1024, kBlack)),
                          {"eyes", {0}, {P::Image(P::Solid(10, 10, kBlack), 11)}}};
                  },
                  "is 10 x 10, too small for a side of 11"},
        FaultCase{"moreImagesThanParts",
                  [] {
                      auto part = P::Solid(2, 2, kBlack);
                      return std::vector<CompositionLayer>{
                          Background(P::Solid(1024, 1024, kBlack)),
                          {"hair", {1}, {P::Image(part, 2), P::Image(part, 2)}}};
                  },
                  "layer hair shows 2 images for 1 selected parts"},
        FaultCase{"laterImageWithoutPicture",
                  [] {
                      return std::vector<CompositionLayer>{
                          Background(P::Solid(1024, 1024, kBlack)),
                          {"hair",
                           {1, 2},
                           {P::Image(P::Solid(2, 2, kBlack), 2),
                            CompositionImage{nullptr, true, RgbaColor::white, 2}}}};
                  },
                  "layer hair: image 1 has no picture"},
        FaultCase{"undecodablePart",
                  [] {
                      return std::vector<CompositionLayer>{Background(P::Solid(1024, 1024, kBlack)),
                                                           {"eyes", {0}, {P::Image(Undecodable(), 8)}}};
                  },
                  "picture eyes_0.png is unreadable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompositorTest, RenderChecksThePicturesAgainWhenTheyChangedAfterThePlan) {
    auto base = P::Solid(1024, 1024, kBlack);
    auto part = P::Solid(8, 8, kBlack);
    std::vector<CompositionLayer> layers = {Background(base), OnePart("eyes", 0, part)};
    Result<CompositionPlan> plan = Compositor::Plan(layers, P::Table({}));
    ASSERT_TRUE(plan.ok()) << plan.error();
    ASSERT_TRUE(part->Resize(4, 4).ok());
    Result<Texture> picture = Compositor::Render(*plan);
    ASSERT_FALSE(picture.ok());
    EXPECT_NE(picture.error().find("too small for a side of 8"), std::string::npos) << picture.error();
    ASSERT_TRUE(base->Resize(512, 512).ok());
    picture = Compositor::Render(*plan);
    ASSERT_FALSE(picture.ok());
    EXPECT_NE(picture.error().find("not 1024 x 1024"), std::string::npos) << picture.error();
}
