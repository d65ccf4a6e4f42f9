#include "platform/base/WeakHandle.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Counter : public ComponentOf<Counter> {
  public:
    int calls = 0;
};

// What a late callback does: count on the component when it is still there.
std::function<void()> LateCall(Counter& counter) {
    WeakHandle<Counter> self(counter);
    return [self] {
        if (self) {
            ++self->calls;
        }
    };
}

} // namespace

TEST(WeakHandleTest, ACallbackReachesItsComponentUntilTheObjectIsDestroyed) {
    Engine engine;
    SceneObject& object = engine.CreateObject("o");
    Counter& counter = object.AddComponent<Counter>();
    std::function<void()> late = LateCall(counter);
    WeakHandle<SceneObject> objectHandle(object);
    WeakHandle<Counter> counterHandle(counter);
    engine.Step();
    late();
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(objectHandle.Get(), &object);

    object.Destroy();
    EXPECT_EQ(objectHandle.Get(), &object) << "a destroyed object stays until the end of the frame";
    engine.Step();
    EXPECT_EQ(objectHandle, nullptr);
    EXPECT_FALSE(counterHandle);
    late(); // would write into freed memory if the handle did not see the end
}

TEST(WeakHandleTest, ACloneHasALifeOfItsOwn) {
    Engine engine;
    SceneObject& original = engine.CreateObject("o");
    original.AddComponent<Counter>();
    SceneObject& copy = original.Clone(engine.Root());
    WeakHandle<Counter> onOriginal(original.GetComponent<Counter>());
    WeakHandle<Counter> onCopy(copy.GetComponent<Counter>());
    ASSERT_TRUE(onOriginal && onCopy);
    EXPECT_NE(onOriginal.Get(), onCopy.Get());

    copy.Destroy();
    engine.Step();
    EXPECT_FALSE(onCopy);
    EXPECT_EQ(onOriginal, original.GetComponent<Counter>());
}

TEST(WeakHandleTest, AnEmptyHandleIsNeverAlive) {
    WeakHandle<Counter> none;
    WeakHandle<Counter> null(nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(null.Get(), nullptr);
}
