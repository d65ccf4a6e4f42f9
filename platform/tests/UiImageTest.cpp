#include "platform/ui/UiImage.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

TEST(UiImageTest, NativeSizeFollowsTheSpritePixelsAtReferenceDensity) {
    Engine engine;
    SceneObject& object = engine.CreateObject("part");
    UiImage& image = object.AddComponent<UiImage>();
    image.SetNativeSize(); // no sprite: the rectangle stays as it was
    EXPECT_EQ(object.Layout().sizeDelta(), (Vec2{100, 100}));

    auto texture = std::make_shared<Texture>(64, 32);
    image.SetSprite(Sprite::Create(texture, Rect{0, 0, 64, 32}, {0.5f, 0.5f}, 50));
    image.SetNativeSize();
    EXPECT_EQ(object.Layout().sizeDelta(), (Vec2{128, 64}));

    // Stretched horizontally inside a 300-wide parent: the size, not the delta, is native.
    SceneObject& parent = engine.CreateObject("frame");
    parent.Layout().SetSizeDelta({300, 300});
    object.SetParent(parent);
    object.Layout().SetAnchorMin({0, 0.5f});
    object.Layout().SetAnchorMax({1, 0.5f});
    image.SetNativeSize();
    EXPECT_EQ(object.Layout().Size(), (Vec2{128, 64}));
}

TEST(UiImageTest, PreservedAspectFitsInsideAndFollowsThePivot) {
    struct Case {
        Vec2 sprite, pivot;
        Rect fitted;
    };
    const Rect box{10, 20, 100, 50};
    const Case cases[] = {
        {{40, 20}, {0.5f, 0.5f}, {10, 20, 100, 50}},    // same aspect: the whole box
        {{40, 10}, {0.5f, 0.5f}, {10, 32.5f, 100, 25}}, // wider: bands above and below
        {{10, 10}, {0.5f, 0.5f}, {35, 20, 50, 50}},     // taller: bands left and right
        {{10, 10}, {0, 1}, {10, 20, 50, 50}},           // pushed to the pivot's side
        {{10, 10}, {1, 0}, {60, 20, 50, 50}},
        {{0, 10}, {0.5f, 0.5f}, box}, // an empty sprite leaves the box
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiImage::FitAspect(box, c.sprite, c.pivot), c.fitted) << c.sprite.x << "x" << c.sprite.y;
    }
}
