#include "ads/OfflineAds.h"
#include "ads/BannerConfig.h"
#include "ads/tests/ScratchDataTest.h"

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/DataDirectory.h"
#include "platform/native/desktop/DesktopUrlOpener.h"
#include "platform/net/CurlWebClient.h"
#include "platform/net/tests/LoopbackServer.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/tests/UiTestHarness.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::int64_t kUnixStart = 1234567890;
constexpr float kFrame = 1.0f / 60.0f;

// A PNG of this size: banners tell themselves apart by their pictures' widths.
std::string Picture(int width, int height = 50) {
    auto png = ImageCodec::EncodePng(Texture(width, height));
    EXPECT_TRUE(png.ok());
    return std::string(png->begin(), png->end());
}

std::shared_ptr<Sprite> BuiltInSprite(int width) {
    return Sprite::Create(std::make_shared<Texture>(width, 50));
}

// Records when each download started (frame-clock seconds) and hands it to the real client.
class RecordingWebClient : public WebClient {
  public:
    RecordingWebClient(WebClient& inner, const Clock& clock) : inner(inner), clock(clock) {}
    std::shared_ptr<WebDownload> Download(const std::string& url) override {
        started.push_back({url, clock.PreciseTime()});
        return inner.Download(url);
    }
    void Poll() override { inner.Poll(); }

    struct Start {
        std::string url;
        double time;
    };
    std::vector<Start> started;

  private:
    WebClient& inner;
    const Clock& clock;
};

struct Device {
    RunningPlatform platform = RunningPlatform::Desktop;
    std::string language = "English";
};

// The banners over a real server on the loopback interface, in a 540 × 960 canvas of pixels. The
// frame clock stands still while a transfer, a parse or a decode runs: each frame waits for the
// network to answer and the worker threads to finish, so the frame times the tests see do not depend
// on how fast the machine is.
class OfflineAdsTest : public ScratchDataTest {
  protected:
    OfflineAdsTest() : ScratchDataTest("am-offline-ads") {}
    void SetUp() override {
        ScratchDataTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        harness.engine.Time().SetUnixStart(kUnixStart);
        harness.engine.SetDataDirectory(&*data);
        harness.engine.SetRandom(&random);
        harness.engine.Provide<UrlOpener>(&opener);
    }
    void TearDown() override {
        harness.engine.Shutdown();
        ScratchDataTest::TearDown();
    }

    // Builds the banners: three built-in ones (widths 300, 310, 320) unless told otherwise.
    OfflineAds& Make(std::string link, Device device = {}, WebClientOptions web = {}) {
        platform = std::make_unique<PlatformInfo>(device.platform, device.language, "", false);
        harness.engine.Provide(platform.get());
        client = std::move(CurlWebClient::Create(web).value());
        recorder = std::make_unique<RecordingWebClient>(*client, harness.engine.Time());
        harness.engine.SetWebClient(recorder.get());
        // Set up while inactive: in a live scene a component wakes as soon as it is added.
        SceneObject& object = harness.engine.CreateObject("OfflineAds");
        object.SetActive(false);
        OfflineAds& ads = object.AddComponent<OfflineAds>();
        ads.container = harness.canvasObject;
        ads.configLink = std::move(link);
        for (int i = 0; i < 3; ++i) {
            Banner banner;
            banner.id = 100 + i;
            banner.pcUrl = "https://built-in.example/" + std::to_string(i);
            banner.cashedBanner = BuiltInSprite(300 + 10 * i);
            ads.defBanners.push_back(banner);
        }
        object.SetActive(true);
        current = &ads;
        return ads;
    }

    // One frame, then the network's answers to whatever that frame asked.
    void Frame() {
        harness.Frame();
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (client && client->ActiveCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            client->WaitForActivity(20);
            client->Poll();
        }
        while (current && current->Busy() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    void Seconds(double seconds) {
        const double end = harness.engine.Time().PreciseTime() + seconds;
        while (harness.engine.Time().PreciseTime() + 1e-9 < end) {
            Frame();
        }
    }

    std::string File(const char* name) const {
        auto text = data->ReadAllText(name);
        return text ? *text : "<absent>";
    }
    static std::vector<std::int32_t> Ids(const std::vector<Banner>& banners) {
        std::vector<std::int32_t> ids;
        for (const Banner& banner : banners) {
            ids.push_back(banner.id);
        }
        return ids;
    }
    std::vector<std::string> Started() const {
        std::vector<std::string> urls;
        for (const auto& start : recorder->started) {
            urls.push_back(start.url);
        }
        return urls;
    }

    // A configuration entry shown on the desktop, with its picture at /p/<id>.png.
    std::string Entry(int id, const std::string& extra = "") const {
        return "{\"id\": " + std::to_string(id) + ", \"banner\": \"" +
               server.Url("/p/" + std::to_string(id) + ".png") + "\", \"pcUrl\": \"https://apps.example/" +
               std::to_string(id) + "\", \"pcBundle\": \"app." + std::to_string(id) + "\"" + extra + "}";
    }
    static std::string Config(int version, const std::vector<std::string>& entries) {
        std::string text = "{\"version\": " + std::to_string(version) + ", \"banners\": [";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            text += (i ? ", " : "") + entries[i];
        }
        return text + "]}";
    }
    void ServePictures(std::initializer_list<int> ids) {
        for (int id : ids) {
            server.Serve("/p/" + std::to_string(id) + ".png", ServerReply::Ok(Picture(200 + id)));
        }
    }
    float SpriteWidth(const OfflineAds& ads) const {
        return ads.bannerView && ads.bannerView->sprite() ? ads.bannerView->sprite()->rect().width : 0;
    }
    void Store(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(
            data->WriteAllBytes(name, std::span<const std::uint8_t>(
                                          reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
                .ok());
    }
    // Shows the banner and lets the chosen picture's decode end.
    void ShowAndSettle(OfflineAds& ads) {
        ads.ShowBanner(50, AdPosition::Bottom);
        Frames(3);
    }

    UiHarness harness{540, 960};
    LoopbackServer server;
    Random random{5};
    DesktopUrlOpener opener{false};
    std::unique_ptr<PlatformInfo> platform;
    std::unique_ptr<CurlWebClient> client;
    std::unique_ptr<RecordingWebClient> recorder;
    OfflineAds* current = nullptr;
};

TEST_F(OfflineAdsTest, WithNothingStored_AFirstConfigurationIsAppliedWithItsPictures) {
    const std::string config = Config(1, {Entry(1), Entry(2)});
    server.Serve("/banners.json", ServerReply::Ok(config, "application/json"));
    ServePictures({1, 2});
    OfflineAds& ads = Make(server.Url("/banners.json"));
    Frames(10);

    EXPECT_EQ(server.Targets().front(), "/banners.json?i=1234567890")
        << "the address carries the Unix time in whole seconds";
    EXPECT_EQ(ads.currentVersion, 1);
    EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(File(OfflineAds::kConfigFile), config) << "stored as received";
    EXPECT_FALSE(data->Exists(OfflineAds::kNewConfigFile)) << "moved into place";
    EXPECT_EQ(File("banner1.banner"), Picture(201));
    EXPECT_EQ(File("banner2.banner"), Picture(202));
    EXPECT_EQ(ads.currentConfigFile, (root / "bannersConfig.json").string());
}

TEST_F(OfflineAdsTest, TheSameVersionIsNotApplied_TheDownloadStaysBeside) {
    const std::string stored = Config(3, {Entry(1)});
    ASSERT_TRUE(data->WriteAllText(OfflineAds::kConfigFile, stored).ok());
    ASSERT_TRUE(
        data->WriteAllBytes("banner1.banner", std::span<const std::uint8_t>(
                                                  reinterpret_cast<const std::uint8_t*>(Picture(201).data()),
                                                  Picture(201).size()))
            .ok());
    const std::string same = Config(3, {Entry(2)});
    server.Serve("/banners.json", ServerReply::Ok(same));
    ServePictures({2});
    OfflineAds& ads = Make(server.Url("/banners.json"));
    Frames(10);

    EXPECT_EQ(ads.currentVersion, 3);
    EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(File(OfflineAds::kConfigFile), stored);
    EXPECT_EQ(File(OfflineAds::kNewConfigFile), same);
    EXPECT_EQ(server.Count("/p/2.png"), 0) << "no picture is fetched for a configuration not applied";
}

TEST_F(OfflineAdsTest, AgeFilter_21IsDroppedAt18AndKeptAt1890_NoAgeCountsAs18) {
    server.Serve("/banners.json", ServerReply::Ok(Config(
                                      1, {Entry(1, ", \"age\": 21"), Entry(2), Entry(3, ", \"age\": 18")})));
    ServePictures({1, 2, 3});
    OfflineAds& ads = Make(server.Url("/banners.json"));
    Frames(10);
    EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(server.Count("/p/1.png"), 1) << "pictures are fetched for dropped entries too";

    ads.SetUserAge(1890);
    EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{1, 2, 3}))
        << "re-applied from the stored file";
    ads.SetUserAge(20);
    EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{2, 3}));
}

TEST_F(OfflineAdsTest, AndroidKeepsEntriesWithItsOwnUrlAndAForeignBundle) {
    const std::string pic = "\"banner\": \"" + server.Url("/p/1.png") + "\"";
    server.Serve(
        "/banners.json",
        ServerReply::Ok(Config(
            1, {
                   "{\"id\": 1, " + pic +
                       ", \"androidUrl\": \"market://details?id=a.one\", \"androidBundle\": \"a.one\"}",
                   "{\"id\": 2, " + pic +
                       ", \"androidUrl\": \"\", \"androidBundle\": \"a.two\", \"iosUrl\": \"https://i\", "
                       "\"iosBundle\": \"i.two\"}",
                   "{\"id\": 3, " + pic + ", \"androidUrl\": \"https://a/3\", \"androidBundle\": \"\"}",
                   "{\"id\": 4, " + pic +
                       ", \"androidUrl\": \"https://a/4\", \"androidBundle\": \"com.avatarmaker.app\"}",
                   "{\"id\": 5, " + pic +
                       ", \"androidUrl\": \"https://a/5\", \"androidBundle\": \"a.five\", \"iosUrl\": \"\"}",
               })));
    ServePictures({1});
    OfflineAds& ads = Make(server.Url("/banners.json"), {RunningPlatform::Android, "English"});
    Frames(10);
    EXPECT_EQ(ads.currentVersion, 1);
    EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{1, 5}));
}

TEST_F(OfflineAdsTest, AGermanOnlyEntryShowsOnGermanDevicesOnly_OthersStillGetTheRest) {
    const std::string config =
        Config(1, {Entry(1), "{\"id\": 2, \"banner-German\": \"" + server.Url("/p/2.png") +
                                 "\", \"pcUrl\": \"https://a/2\", \"pcBundle\": \"a.two\"}"});
    server.Serve("/banners.json", ServerReply::Ok(config));
    ServePictures({1, 2});
    {
        OfflineAds& ads = Make(server.Url("/banners.json"), {RunningPlatform::Desktop, "English"});
        Frames(10);
        EXPECT_EQ(ads.currentVersion, 1)
            << "the entry without a picture for this device does not hold it back";
        EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{1}));
        EXPECT_EQ(server.Count("/p/2.png"), 0) << "nothing to fetch for this device";
        EXPECT_EQ(server.Count("/p/1.png"), 1);
    }
    current = nullptr;
    harness.engine.Find("OfflineAds")->Destroy();
    Frame();
    ASSERT_TRUE(data->Delete(OfflineAds::kConfigFile).ok());
    OfflineAds& german = Make(server.Url("/banners.json"), {RunningPlatform::Desktop, "German"});
    Frames(10);
    EXPECT_EQ(Ids(german.currentBanners), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(File("banner2.banner"), Picture(202));
}

// The wait doubles with each failure (2 s, then 4 s), so an address that keeps failing costs less
// and less; the configuration is applied once the picture comes.
TEST_F(OfflineAdsTest, AMissingPictureIsTriedAgainAfterAGrowingWait_TheConfigurationWaitsForIt) {
    server.Serve("/banners.json", ServerReply::Ok(Config(1, {Entry(1), Entry(2)})));
    ServePictures({1});
    server.Serve("/p/2.png",
                 {ServerReply::Status(404), ServerReply::Status(404), ServerReply::Ok(Picture(202))});
    OfflineAds& ads = Make(server.Url("/banners.json"));
    Frames(6);
    EXPECT_EQ(ads.currentVersion, 0) << "held back while a picture is missing";
    EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{100, 101, 102}));
    EXPECT_FALSE(data->Exists("banner1.banner")) << "the first picture waits under its new name";
    Seconds(5);
    EXPECT_EQ(ads.currentVersion, 0);
    Seconds(1.5);
    EXPECT_EQ(ads.currentVersion, 1);
    EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(File("banner1.banner"), Picture(201));
    EXPECT_FALSE(data->Exists("newBanner1.banner"));

    std::vector<double> tries;
    for (const auto& start : recorder->started) {
        if (start.url == server.Url("/p/2.png")) {
            tries.push_back(start.time);
        }
    }
    ASSERT_EQ(tries.size(), 3u);
    const double waits[] = {2, 4};
    for (std::size_t i = 1; i < tries.size(); ++i) {
        EXPECT_GE(tries[i] - tries[i - 1], waits[i - 1] - 1e-6);
        EXPECT_LE(tries[i] - tries[i - 1], waits[i - 1] + 3 * kFrame);
    }
}

TEST(OfflineAdsRetryTest, TheWaitDoublesFromTwoSecondsToTenMinutes) {
    const struct {
        int failures;
        float wait;
    } cases[] = {{1, 2}, {2, 4}, {3, 8}, {9, 512}, {10, 600}, {11, 600}, {1000, 600}, {0, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(OfflineAds::PictureRetryWait(c.failures), c.wait) << c.failures;
    }
}

TEST_F(OfflineAdsTest, FailedDownloadsChangeNothingButTheNewFile) {
    const std::string stored = Config(2, {Entry(1)});
    const struct {
        const char* name;
        ServerReply reply;
        const char* newFile;
    } cases[] = {
        {"garbage", ServerReply::Ok("<html>an error page</html>"), "<html>an error page</html>"},
        {"not found", ServerReply::Status(404, "{\"version\": 9, \"banners\": []}"), ""},
        {"oversized", ServerReply::Ok(Config(9, {Entry(1), std::string(3000, ' ')})), ""},
        {"unreachable", ServerReply::Ok(""), ""},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (run++ > 0) {
            current = nullptr;
            harness.engine.Find("OfflineAds")->Destroy();
            Frame();
        }
        ASSERT_TRUE(data->WriteAllText(OfflineAds::kConfigFile, stored).ok());
        ASSERT_TRUE(data->WriteAllText(OfflineAds::kNewConfigFile, "old").ok());
        server.Serve("/banners.json", c.reply);
        const std::string link = std::string(c.name) == "unreachable" ? "http://127.0.0.1:1/banners.json"
                                                                      : server.Url("/banners.json");
        WebClientOptions web;
        web.maxBodyBytes = 2048;
        OfflineAds& ads = Make(link, {}, web);
        Frames(10);
        EXPECT_EQ(ads.currentVersion, 2);
        EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{1}));
        EXPECT_EQ(File(OfflineAds::kConfigFile), stored);
        EXPECT_EQ(File(OfflineAds::kNewConfigFile), c.newFile);
    }
}

TEST_F(OfflineAdsTest, ShowBannerChoosesOnTheNextFrame_ThenEveryDelay) {
    OfflineAds& ads = Make("");
    Frames(2);
    EXPECT_EQ(ads.bannerView->Object().Layout().WorldRect().height, 0)
        << "nothing shows before the controller asks";
    ads.ShowBanner(80, AdPosition::Bottom);
    const float before = ads.LastUpdateBanner;
    EXPECT_LT(before, 0);
    Frame();
    ASSERT_TRUE(ads.currentBanner);
    EXPECT_EQ(ads.bannerView->Object().Layout().WorldRect().height, 80);
    const float chosenAt = ads.LastUpdateBanner;
    EXPECT_FLOAT_EQ(chosenAt, harness.engine.Time().TimeSinceStart());
    EXPECT_EQ(SpriteWidth(ads), ads.currentBanner->cashedBanner->rect().width);

    Seconds(30);
    ads.ShowBanner(80, AdPosition::Bottom);
    Frame();
    EXPECT_FLOAT_EQ(ads.LastUpdateBanner, harness.engine.Time().TimeSinceStart())
        << "a new choice at once, though the delay has not passed";
    const float second = ads.LastUpdateBanner;
    Seconds(59);
    EXPECT_FLOAT_EQ(ads.LastUpdateBanner, second);
    Seconds(1.1);
    EXPECT_GT(ads.LastUpdateBanner, second + 60) << "changed once the delay passed";

    // Every built-in banner comes up in time.
    std::set<float> widths;
    for (int i = 0; i < 40; ++i) {
        ads.ShowBanner(80, AdPosition::Bottom);
        Frame();
        widths.insert(SpriteWidth(ads));
    }
    EXPECT_EQ(widths, (std::set<float>{300, 310, 320}));
}

TEST_F(OfflineAdsTest, HiddenBannersNeverChange) {
    OfflineAds& ads = Make("");
    ads.ShowBanner(80, AdPosition::Bottom);
    Frame();
    const float chosen = ads.LastUpdateBanner;
    ads.HideBanner();
    Seconds(61);
    EXPECT_FALSE(ads.bannerView->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(ads.LastUpdateBanner, chosen);
    ads.ShowBanner(80, AdPosition::Bottom);
    Frame();
    EXPECT_TRUE(ads.bannerView->Object().ActiveSelf());
    EXPECT_GT(ads.LastUpdateBanner, chosen);
}

TEST_F(OfflineAdsTest, AnEmptyListChangesNothing_YetShowBannerStillShowsTheView) {
    server.Serve("/banners.json", ServerReply::Ok(Config(1, {})));
    OfflineAds& ads = Make(server.Url("/banners.json"));
    ads.ShowBanner(80, AdPosition::Bottom);
    Frames(10);
    EXPECT_EQ(ads.currentVersion, 1);
    ASSERT_TRUE(ads.currentBanners.empty());
    const auto sprite = ads.bannerView->sprite();
    const float chosen = ads.LastUpdateBanner;
    const Vec2 size = ads.bannerView->Object().Layout().sizeDelta();
    ads.UpdateBanner(true);
    EXPECT_EQ(ads.bannerView->sprite(), sprite);
    EXPECT_EQ(ads.LastUpdateBanner, chosen);
    EXPECT_EQ(ads.bannerView->Object().Layout().sizeDelta(), size);

    ads.HideBanner();
    ads.ShowBanner(90, AdPosition::BottomLeft);
    EXPECT_TRUE(ads.bannerView->Object().ActiveSelf());
}

TEST_F(OfflineAdsTest, TheBannerSitsOnTheBottomEdge_AsWideAsItsPictureAllows) {
    const struct {
        AdPosition position;
        int pictureWidth; // 50 high
        Rect onScreen;
    } cases[] = {
        {AdPosition::Bottom, 300, {120, 0, 300, 50}},      // 300 wide at 50 high: centred on 540
        {AdPosition::BottomLeft, 300, {0, 0, 300, 50}},    // flush left
        {AdPosition::BottomRight, 300, {240, 0, 300, 50}}, // flush right
        {AdPosition::Bottom, 1200, {0, 0, 540, 50}},       // never wider than the container
        {AdPosition::Center, 300, {120, 455, 300, 50}},
    };
    OfflineAds& ads = Make("");
    for (Banner& banner : ads.defBanners) {
        banner.cashedBanner = BuiltInSprite(cases[0].pictureWidth);
    }
    Frame();
    for (const auto& c : cases) {
        for (Banner& banner : ads.currentBanners) {
            banner.cashedBanner = BuiltInSprite(c.pictureWidth);
        }
        ads.ShowBanner(50, c.position);
        Frame();
        const Rect rect = ads.bannerView->Object().Layout().WorldRect();
        EXPECT_EQ(rect, c.onScreen) << "position " << int(c.position) << ", picture " << c.pictureWidth
                                    << ": got " << rect.x << " " << rect.y << " " << rect.width << " "
                                    << rect.height;
    }
}

TEST_F(OfflineAdsTest, ATapOpensTheBannersAddress_OnlyWebAndStoreAddresses) {
    OfflineAds& ads = Make("");
    const struct {
        std::string url;
        std::string opened; // empty: refused
    } cases[] = {
        {"https://apps.example/puzzle", "https://apps.example/puzzle"},
        {"market://details?id=com.example.puzzle",
         "https://play.google.com/store/apps/details?id=com.example.puzzle"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
    };
    Frame();
    for (const auto& c : cases) {
        for (Banner& banner : ads.currentBanners) {
            banner.pcUrl = c.url;
        }
        ads.ShowBanner(100, AdPosition::Bottom);
        Frame();
        LogCapture log;
        const std::size_t before = opener.Opened().size();
        harness.Tap({270, 50});
        if (c.opened.empty()) {
            EXPECT_EQ(opener.Opened().size(), before) << c.url;
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "only http, https and market addresses")) << c.url;
        } else {
            ASSERT_EQ(opener.Opened().size(), before + 1) << c.url;
            EXPECT_EQ(opener.Opened().back(), c.opened);
        }
    }
}

TEST_F(OfflineAdsTest, AnUnreadableStoredFileKeepsTheBuiltInBanners_AndTheViewIsMade) {
    ASSERT_TRUE(data->WriteAllText(OfflineAds::kConfigFile, "{\"version\": 4, \"banners\": [").ok());
    LogCapture log;
    OfflineAds& ads = Make("");
    Frames(2); // parsed on a worker thread, taken on the next frame
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "bannersConfig.json: not JSON"));
    EXPECT_EQ(ads.currentVersion, 0);
    EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{100, 101, 102}));
    ASSERT_NE(ads.bannerView, nullptr);
    EXPECT_EQ(ads.bannerView->Object().Name(), "Offline banner");
    EXPECT_EQ(ads.bannerView->Object().Parent(), harness.canvasObject);
}

TEST_F(OfflineAdsTest, PicturesThatCannotBeFetchedOrShownArePassedOver) {
    const std::string local = "{\"id\": 3, \"banner\": \"file:///etc/passwd\", \"pcUrl\": \"https://a/3\", "
                              "\"pcBundle\": \"a.three\"}";
    server.Serve("/banners.json", ServerReply::Ok(Config(1, {Entry(1), Entry(2), local})));
    server.Serve("/p/1.png", ServerReply::Ok("these bytes are no picture"));
    ServePictures({2});
    LogCapture log;
    OfflineAds& ads = Make(server.Url("/banners.json"));
    ads.ShowBanner(50, AdPosition::Bottom);
    Frames(10);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not fetching the picture 'file:///etc/passwd'"));
    ASSERT_EQ(ads.currentVersion, 1);
    EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{1, 2, 3}));
    for (int i = 0; i < 10; ++i) {
        ads.ShowBanner(50, AdPosition::Bottom);
        Frame();
        ASSERT_TRUE(ads.currentBanner);
        EXPECT_EQ(ads.currentBanner->id, 2) << "the only banner with a picture to show";
        EXPECT_EQ(SpriteWidth(ads), 202);
    }
}

// ---- Outside input that must not cost the user the app ----

// Many entries, few files: only the banner shown has its picture decoded, once per file, and the
// banners of one file share the decoded picture; a later start decodes nothing before it shows.
TEST_F(OfflineAdsTest, OnlyTheShownPictureIsDecoded_OncePerFile) {
    std::vector<std::string> entries;
    for (int i = 0; i < 400; ++i) {
        entries.push_back("{\"id\": " + std::to_string(i % 2 == 0 ? 7 : 8) + ", \"banner\": \"" +
                          server.Url(i % 2 == 0 ? "/p/7.png" : "/p/8.png") +
                          "\", \"pcUrl\": \"https://a/x\", \"pcBundle\": \"a.x\"}");
    }
    server.Serve("/banners.json", ServerReply::Ok(Config(1, entries)));
    ServePictures({7, 8});
    {
        OfflineAds& ads = Make(server.Url("/banners.json"));
        Frames(10);
        ASSERT_EQ(ads.currentVersion, 1);
        EXPECT_EQ(ads.currentBanners.size(), 400u);
        EXPECT_EQ(server.Count("/p/7.png") + server.Count("/p/8.png"), 2) << "one download per file";
        EXPECT_LE(ads.PictureDecodes(), 1u) << "the first choice only";
        std::set<const Sprite*> sprites;
        for (int i = 0; i < 30; ++i) {
            ShowAndSettle(ads);
            ASSERT_TRUE(ads.bannerView->sprite());
            sprites.insert(ads.bannerView->sprite().get());
        }
        EXPECT_EQ(sprites.size(), 2u) << "one decoded picture per file, shared";
        EXPECT_EQ(ads.PictureDecodes(), 2u);
    }
    current = nullptr;
    harness.engine.Find("OfflineAds")->Destroy();
    Frame();
    OfflineAds& again = Make("");
    Frames(3);
    EXPECT_EQ(again.currentBanners.size(), 400u) << "the stored configuration, parsed once";
    EXPECT_LE(again.PictureDecodes(), 1u);
    ShowAndSettle(again);
    EXPECT_LE(again.PictureDecodes(), 2u);
    EXPECT_GT(SpriteWidth(again), 0);
}

// Pictures beyond a banner's budget are refused at download from their header alone, and a stored
// one (from an older version) is not decoded: the entry is passed over with one warning.
TEST_F(OfflineAdsTest, PicturesLargerThanABannerArePassedOverUndecoded) {
    server.Serve("/banners.json", ServerReply::Ok(Config(1, {Entry(1), Entry(2), Entry(3)})));
    server.Serve("/p/1.png", ServerReply::Ok(Picture(4097, 10)));   // too wide
    server.Serve("/p/2.png", ServerReply::Ok(Picture(2001, 2000))); // too many pixels
    server.Serve("/p/3.png", ServerReply::Ok(Picture(4096, 50)));   // at the limit
    Store("banner1.banner", Picture(201));                          // an older version's picture
    LogCapture log;
    OfflineAds& ads = Make(server.Url("/banners.json"));
    Frames(10);
    ASSERT_EQ(ads.currentVersion, 1) << "a refused picture does not hold the configuration back";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "4097 x 10 pixels is larger than a banner picture may be"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "2001 x 2000 pixels is larger than a banner picture may be"));
    EXPECT_EQ(server.Count("/p/1.png"), 1) << "refused, not tried again";
    EXPECT_FALSE(data->Exists("banner1.banner")) << "never shown with the older picture";
    EXPECT_FALSE(data->Exists("banner2.banner"));
    for (int i = 0; i < 10; ++i) {
        ShowAndSettle(ads);
        ASSERT_TRUE(ads.currentBanner);
        EXPECT_EQ(ads.currentBanner->id, 3);
        EXPECT_EQ(SpriteWidth(ads), 4096);
    }

    // A stored picture beyond the budget: checked before decoding, one warning.
    current = nullptr;
    harness.engine.Find("OfflineAds")->Destroy();
    Frame();
    Store("banner3.banner", Picture(5000, 10));
    LogCapture later;
    OfflineAds& stored = Make("");
    Frames(2);
    for (int i = 0; i < 5; ++i) {
        ShowAndSettle(stored);
    }
    EXPECT_FALSE(stored.currentBanner);
    EXPECT_EQ(stored.PictureDecodes(), 3u) << "one try per file (the other two are missing), none again";
    int warnings = 0;
    for (const auto& line : later.Lines()) {
        warnings += line.text.find("5000 x 10 pixels is larger") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
}

// Configurations nested too deep or with too many entries are refused with a clear line, stored or
// downloaded; the configuration in use stays.
TEST_F(OfflineAdsTest, ConfigurationsBeyondTheLimitsAreRefused_TheStoredOneStays) {
    std::vector<std::string> many(BannerConfig::kMaxEntries + 1, Entry(1));
    const struct {
        const char* name;
        std::string text;
        const char* line;
    } cases[] = {
        {"brackets", std::string(1 << 20, '['), "nested deeper than 64 levels"},
        {"nested valid",
         "{\"version\": 9, \"banners\": [], \"x\": " + std::string(100, '[') + std::string(100, ']') + "}",
         "nested deeper than 64 levels"},
        {"too many", Config(9, many), "1001 banners, more than 1000"},
    };
    ServePictures({1});
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (run++ > 0) {
            current = nullptr;
            harness.engine.Find("OfflineAds")->Destroy();
            Frame();
        }
        // Downloaded: refused, the stored version 2 stays in use.
        ASSERT_TRUE(data->WriteAllText(OfflineAds::kConfigFile, Config(2, {Entry(1)})).ok());
        server.Serve("/banners.json", ServerReply::Ok(c.text));
        LogCapture log;
        OfflineAds& ads = Make(server.Url("/banners.json"));
        Frames(10);
        EXPECT_EQ(ads.currentVersion, 2);
        EXPECT_EQ(Ids(ads.currentBanners), (std::vector<std::int32_t>{1}));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.line));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "the stored configuration is kept"));

        // Stored: refused at start, the built-in banners show.
        current = nullptr;
        harness.engine.Find("OfflineAds")->Destroy();
        Frame();
        ASSERT_TRUE(data->WriteAllText(OfflineAds::kConfigFile, c.text).ok());
        LogCapture start;
        OfflineAds& restarted = Make("");
        Frames(3);
        EXPECT_EQ(restarted.currentVersion, 0);
        EXPECT_EQ(Ids(restarted.currentBanners), (std::vector<std::int32_t>{100, 101, 102}));
        EXPECT_TRUE(start.Contains(LogLevel::Warning, c.line));
    }
}

// A picture whose body never ends is read to the client's cap at each try; the tries wait longer
// each time and stop for the run once the download budget is spent.
TEST_F(OfflineAdsTest, AnEndlessPictureStopsAtTheDownloadBudget) {
    server.Serve("/banners.json", ServerReply::Ok(Config(1, {Entry(1)})));
    server.Serve("/p/1.png", ServerReply::Stream(std::size_t{1} << 20));
    WebClientOptions web;
    web.maxBodyBytes = 64 << 10;
    LogCapture log;
    OfflineAds& ads = Make(server.Url("/banners.json"), {}, web);
    ads.downloadBudget = 300 << 10;
    Seconds(120);
    const int tries = server.Count("/p/1.png");
    EXPECT_GE(tries, 4);
    EXPECT_LE(tries, 6);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "downloads stop for this run"));
    EXPECT_EQ(ads.currentVersion, 0);
    Seconds(700);
    EXPECT_EQ(server.Count("/p/1.png"), tries) << "nothing more in this run";
}

// A new version whose second picture fails must not touch the pictures in use; once it comes, all
// of the version's pictures switch in together.
TEST_F(OfflineAdsTest, AHeldBackVersionLeavesThePicturesInUseAlone) {
    ASSERT_TRUE(data->WriteAllText(OfflineAds::kConfigFile, Config(1, {Entry(1), Entry(2)})).ok());
    Store("banner1.banner", Picture(201));
    Store("banner2.banner", Picture(202));
    server.Serve("/banners.json", ServerReply::Ok(Config(2, {Entry(1), Entry(2)})));
    server.Serve("/p/1.png", ServerReply::Ok(Picture(301)));
    server.Serve("/p/2.png", {ServerReply::Status(503), ServerReply::Ok(Picture(302))});
    OfflineAds& ads = Make(server.Url("/banners.json"));
    Frames(10);
    ASSERT_EQ(ads.currentVersion, 1) << "held back";
    EXPECT_EQ(File("banner1.banner"), Picture(201));
    std::set<float> widths;
    for (int i = 0; i < 20; ++i) {
        ShowAndSettle(ads);
        widths.insert(SpriteWidth(ads));
    }
    EXPECT_EQ(widths, (std::set<float>{201, 202})) << "the version in use shows its own pictures";
    Seconds(3);
    ASSERT_EQ(ads.currentVersion, 2);
    EXPECT_EQ(File("banner1.banner"), Picture(301));
    EXPECT_EQ(File("banner2.banner"), Picture(302));
    widths.clear();
    for (int i = 0; i < 20; ++i) {
        ShowAndSettle(ads);
        widths.insert(SpriteWidth(ads));
    }
    EXPECT_EQ(widths, (std::set<float>{301, 302})) << "no picture decoded for the older version";
}

} // namespace
