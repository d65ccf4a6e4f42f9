#pragma once
// DesktopVidoraAds: the desktop test network behind the video ad SDK, as real SDKs offer test ads.
//   Implemented: initialisation after a short latency (or, in failinit mode, refused twice first),
//   metadata records kept for inspection, loads of any placement name that fill after a latency
//   (nofill answers on the next frame, as with no connection), and full-screen test videos with a
//   countdown and a skip button on the TestAdScreen; every notice on a later frame.
//   Missing: real ads, networking, placement configuration; nothing leaves the machine.

#include "platform/ads/VidoraAds.h"
#include "platform/ads/desktop/TestAdModes.h"
#include "platform/ads/desktop/TestAdNetwork.h"
#include "platform/ads/desktop/TestAdQueue.h"
#include "platform/ads/desktop/TestAdScreen.h"
#include "platform/base/Random.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class DesktopVidoraAds : public VidoraAds, public TestAdNetwork, private TestFullScreenAd {
  public:
    static constexpr double kInitLatency = 0.3;
    static constexpr double kLoadLatency = 0.5;
    static constexpr double kVideoSeconds = 5;
    // In failinit mode, this many initialisations fail before one succeeds.
    static constexpr int kRefusedInitialisations = 2;

    DesktopVidoraAds(VideoAdsMode mode, std::uint32_t seed);
    ~DesktopVidoraAds() override;
    DesktopVidoraAds(const DesktopVidoraAds&) = delete;
    DesktopVidoraAds& operator=(const DesktopVidoraAds&) = delete;

    void Initialize(const std::string& gameId, bool testMode,
                    VidoraInitializationListener* listener) override;
    bool IsInitialized() const override { return initialized; }
    void SetMetaData(const VidoraMetaData& record) override;
    void Load(const std::string& placementId, VidoraLoadListener* listener) override;
    void Show(const std::string& placementId, VidoraShowListener* listener) override;
    void RemoveListener(const void* listener) override;

    void Attach(TestAdScreen* screen) override;
    void Tick(double now) override;

    // What the app asked, for inspection.
    int Initialisations() const { return initialisations; }
    const std::string& GameId() const { return gameId; }
    bool TestMode() const { return testMode; }
    const std::vector<VidoraMetaData>& MetaData() const { return metaData; }
    const std::vector<std::string>& Loads() const { return loads; }
    // The placement of the video on screen, or empty.
    const std::string& Showing() const { return video.placement; }

  private:
    struct Video {
        std::string placement;
        VidoraShowListener* listener = nullptr;
        double endTime = 0;
        bool finished = false;
        int secondsShown = -1;
    };

    bool NextLoadFills();
    void ShowFailure(const std::string& placementId, VidoraShowListener* listener, VidoraShowError error,
                     const std::string& message);
    void End(VidoraShowCompletionState state);

    // The video on screen.
    void Complete() override;
    void Skip() override;
    void Close() override;
    void Tap() override;
    bool CanSkip() const override { return !video.placement.empty() && !video.finished; }
    bool CanClose() const override { return !video.placement.empty() && video.finished; }
    void TickVideo(double now);

    VideoAdsMode mode;
    Random random;
    TestAdQueue queue;
    TestAdScreen* screen = nullptr;
    double now = 0;
    bool initialized = false;
    int initialisations = 0;
    std::string gameId;
    bool testMode = false;
    std::vector<VidoraMetaData> metaData;
    std::vector<std::string> loads;
    std::set<std::string> loaded;
    Video video;
};
