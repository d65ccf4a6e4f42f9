#include "platform/ui/UiImage.h"
#include "platform/Engine.h"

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
