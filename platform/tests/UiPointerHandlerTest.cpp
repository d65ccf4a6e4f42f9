#include "platform/ui/PointerHandler.h"

#include "platform/tests/UiTestHarness.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A widget that takes presses and drags (a slider's knob, a colour area), writing down what it gets.
class Recorder : public Component, public PointerHandler {
  public:
    explicit Recorder(unsigned kinds) : kinds(kinds) {}
    unsigned PointerKinds() const override { return kinds; }
    void OnPointerDown(const PointerEvent&) override { log.push_back("down"); }
    void OnPointerUp(const PointerEvent& e) override { log.push_back(e.cancelled ? "cancel" : "up"); }
    void OnPointerClick(const PointerEvent&) override { log.push_back("click"); }
    void OnBeginDrag(const PointerEvent& e) override { log.push_back("begin " + Point(e.position)); }
    void OnDrag(const PointerEvent& e) override { log.push_back("drag " + Point(e.position)); }
    void OnEndDrag(const PointerEvent&) override { log.push_back("end"); }

    std::vector<std::string> log;

  private:
    static std::string Point(Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
    unsigned kinds;
};

using Events = std::vector<std::string>;

class UiPointerHandlerTest : public ::testing::Test {
  protected:
    // A handler on a panel; the tap lands on an image in a child of it.
    Recorder& Panel(unsigned kinds) {
        SceneObject& panel = world.Box("Panel", {0, 0, 200, 200});
        UiHarness::Box(panel, "Knob", {50, 50, 100, 100}).AddComponent<UiImage>();
        return panel.AddComponent<Recorder>(kinds);
    }
    void Path(std::initializer_list<Vec2> points) {
        auto it = points.begin();
        world.Down(*it++, 1);
        world.Frame();
        for (; it + 1 != points.end(); ++it) {
            world.Move(*it, 1);
            world.Frame();
        }
        world.Up(*it, 1);
        world.Frame();
    }
    UiHarness world;
};

TEST_F(UiPointerHandlerTest, TheNearestHandlerAboveTheTappedGraphicTakesItsKinds) {
    Recorder& panel = Panel(PointerHandler::kPress | PointerHandler::kDrag);
    Path({{60, 60}, {62, 61}, {60, 60}});
    EXPECT_EQ(panel.log, (Events{"down", "up", "click"}));
    panel.log.clear();
    Path({{60, 60}, {65, 60}, {75, 60}, {90, 60}, {90, 60}});
    // The same handler presses and drags: its press is not cancelled, but a drag is no click.
    EXPECT_EQ(panel.log, (Events{"down", "begin 75,60", "drag 90,60", "up", "end"}));
}

TEST_F(UiPointerHandlerTest, ADragAtOnceStartsWithTheFirstMove) {
    Recorder& panel = Panel(PointerHandler::kPress | PointerHandler::kDrag | PointerHandler::kDragAtOnce);
    Path({{60, 60}, {61, 60}, {63, 62}, {63, 62}});
    EXPECT_EQ(panel.log, (Events{"down", "begin 61,60", "drag 61,60", "drag 63,62", "up", "end"}));
}

TEST_F(UiPointerHandlerTest, ADragOnAPressHandlersAncestorCancelsThePress) {
    Recorder& panel = Panel(PointerHandler::kDrag);
    Recorder& knob = world.canvasObject->Find("Panel/Knob")->AddComponent<Recorder>(PointerHandler::kPress);
    Path({{60, 60}, {60, 80}, {60, 90}, {60, 60}});
    EXPECT_EQ(knob.log, (Events{"down", "cancel"}));
    EXPECT_EQ(panel.log, (Events{"begin 60,80", "drag 60,90", "end"}));

    knob.SetEnabled(false); // a disabled handler is passed over; the panel takes no presses either
    knob.log.clear();
    panel.log.clear();
    Path({{60, 60}, {60, 60}});
    EXPECT_TRUE(knob.log.empty());
    EXPECT_TRUE(panel.log.empty());
}

} // namespace
