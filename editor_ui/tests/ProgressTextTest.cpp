#include "editor_ui/ProgressText.h"

#include "platform/scene/Engine.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressTextTest, ShowsTheTruncatedPercentageOfTheBarsScale) {
    Engine engine;
    SceneObject& bar = engine.CreateObject("Bar");
    ProgressText& progress = engine.CreateObject("Progress").AddComponent<ProgressText>();
    UiText& label = engine.CreateObject("Label").AddComponent<UiText>();
    progress.Label = &label;
    progress.Image = &bar.Layout();
    struct Case {
        float scale;
        const char* text;
    };
    for (Case c :
         {Case{0.999f, "99%"}, Case{0, ""}, Case{1, "100%"}, Case{0.5f, "50%"}, Case{0.0099f, "0%"}}) {
        bar.Layout().SetLocalScale({c.scale, 1, 1});
        engine.Step();
        EXPECT_EQ(label.text(), c.text) << c.scale;
    }
}

} // namespace
