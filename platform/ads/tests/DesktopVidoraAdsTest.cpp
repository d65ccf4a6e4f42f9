#include "platform/ads/desktop/DesktopVidoraAds.h"
#include "platform/ads/tests/AdsTestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes every notice as a line.
class Recorder : public VidoraInitializationListener, public VidoraLoadListener, public VidoraShowListener {
  public:
    void OnInitializationComplete() override { lines.push_back("init"); }
    void OnInitializationFailed(VidoraInitializationError error, const std::string&) override {
        lines.push_back("init failed " + std::string(VidoraName(error)));
    }
    void OnVidoraAdsAdLoaded(const std::string& id) override { lines.push_back("loaded " + id); }
    void OnVidoraAdsFailedToLoad(const std::string& id, VidoraLoadError error, const std::string&) override {
        lines.push_back("load failed " + id + " " + std::string(VidoraName(error)));
    }
    void OnVidoraAdsShowFailure(const std::string& id, VidoraShowError error, const std::string&) override {
        lines.push_back("show failed " + id + " " + std::string(VidoraName(error)));
    }
    void OnVidoraAdsShowStart(const std::string& id) override { lines.push_back("start " + id); }
    void OnVidoraAdsShowClick(const std::string& id) override { lines.push_back("click " + id); }
    void OnVidoraAdsShowComplete(const std::string& id, VidoraShowCompletionState state) override {
        lines.push_back("complete " + id + " " + std::string(VidoraName(state)));
    }
    std::vector<std::string> lines;
};

class DesktopVidoraAdsTest : public ::testing::Test {
  protected:
    void Use(VideoAdsMode mode) {
        network = std::make_unique<DesktopVidoraAds>(mode, 3);
        scene.screenAds->AddNetwork(*network);
        scene.engine.Step();
    }
    void Initialise() {
        network->Initialize("game", true, &recorder);
        scene.engine.StepSeconds(1);
        recorder.lines.clear();
    }

    AdsTestEngine scene;
    std::unique_ptr<DesktopVidoraAds> network;
    Recorder recorder;
};

TEST_F(DesktopVidoraAdsTest, FailInitRefusesTwiceThenInitialises) {
    Use(VideoAdsMode::FailInit);
    for (int i = 0; i < 3; ++i) {
        network->Initialize("game", true, &recorder);
        EXPECT_EQ(recorder.lines.size(), static_cast<std::size_t>(i)) << "never inside the call";
        scene.engine.StepSeconds(1);
    }
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"init failed INTERNAL_ERROR", "init failed INTERNAL_ERROR", "init"}));
    EXPECT_TRUE(network->IsInitialized());
}

TEST_F(DesktopVidoraAdsTest, ALoadBeforeInitialisationFailsAndNoFillAnswersOnTheNextFrame) {
    Use(VideoAdsMode::NoFill);
    network->Load("P", &recorder);
    scene.engine.Step();
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"load failed P INITIALIZE_FAILED"}));
    Initialise();
    network->Load("P", &recorder);
    EXPECT_TRUE(recorder.lines.empty());
    scene.engine.Step();
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"load failed P NO_FILL"}));
}

TEST_F(DesktopVidoraAdsTest, AVideoCountsDownAndEndsCompletedOrSkipped) {
    Use(VideoAdsMode::Fill);
    Initialise();
    network->Load("P", &recorder);
    network->Show("P", &recorder);
    scene.engine.Step();
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"show failed P NOT_READY"}));
    recorder.lines.clear();
    scene.engine.StepSeconds(1);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"loaded P"}));
    network->Show("P", &recorder);
    scene.engine.Step();
    EXPECT_EQ(network->Showing(), "P");
    ASSERT_TRUE(scene.screenAds->Act("tap").ok());
    EXPECT_FALSE(scene.screenAds->Act("close").ok()) << "the video still runs";
    scene.engine.StepSeconds(DesktopVidoraAds::kVideoSeconds);
    ASSERT_TRUE(scene.screenAds->Act("close").ok());
    scene.engine.Step();
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"loaded P", "start P", "click P", "complete P COMPLETED"}));

    recorder.lines.clear();
    network->Load("P", &recorder);
    scene.engine.StepSeconds(1);
    network->Show("P", &recorder);
    scene.engine.StepSeconds(1);
    ASSERT_TRUE(scene.screenAds->Act("skip").ok());
    scene.engine.Step();
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"loaded P", "start P", "complete P SKIPPED"}));
    EXPECT_EQ(network->Showing(), "");
}

TEST_F(DesktopVidoraAdsTest, ARemovedListenerHearsNothingMore) {
    Use(VideoAdsMode::Fill);
    Initialise();
    network->Load("P", &recorder);
    network->RemoveListener(static_cast<VidoraLoadListener*>(&recorder));
    scene.engine.StepSeconds(1);
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(DesktopVidoraAdsTest, MetadataAndTheGameIdAreKeptAsGiven) {
    Use(VideoAdsMode::Fill);
    network->Initialize("1234", false, &recorder);
    VidoraMetaData user("user");
    user.Set("nonbehavioral", "true");
    network->SetMetaData(user);
    ASSERT_EQ(network->MetaData().size(), 1u);
    EXPECT_EQ(network->MetaData()[0].Category(), "user");
    EXPECT_EQ(network->MetaData()[0].Values().at("nonbehavioral"), "true");
    EXPECT_EQ(network->GameId(), "1234");
    EXPECT_FALSE(network->TestMode());
}

} // namespace
