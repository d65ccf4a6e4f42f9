/*
 * Plays a video ad network on the frame clock: requests become notices in `queue`, and Tick
 * delivers the due ones and moves the countdown on. Initialize has to succeed before a Load can
 * fill; a filled load puts its placement in `loaded`, and Show takes it out again. Show opens this
 * object on the attached screen, whose buttons come back as Complete, Skip or Close, and these
 * three finish in End. An empty `video.placement` means that no video is running.
 */
#include "platform/ads/desktop/DesktopVidoraAds.h"

#include "platform/base/Log.h"

#include <cmath>

DesktopVidoraAds::DesktopVidoraAds(VideoAdsMode mode, std::uint32_t seed) : mode(mode), random(seed) {
    Log::Info("Video ads: the desktop test network (" + std::string(ModeName(mode)) + ")");
}

void DesktopVidoraAds::Initialize(const std::string& id, bool test, VidoraInitializationListener* listener) {
    gameId = id;
    testMode = test;
    // The number is taken at the call, so calls waiting together keep their own: in FailInit
    // attempts 1 and 2 fail and 3 succeeds.
    const int attempt = ++initialisations;
    queue.Post(now + kInitLatency, listener, [this, listener, attempt] {
        if (mode == VideoAdsMode::FailInit && attempt <= kRefusedInitialisations) {
            listener->OnInitializationFailed(VidoraInitializationError::InternalError,
                                             "The test network refuses initialisation " +
                                                 std::to_string(attempt) + " of " +
                                                 std::to_string(kRefusedInitialisations));
            return;
        }
        initialized = true;
        listener->OnInitializationComplete();
    });
}

void DesktopVidoraAds::SetMetaData(const VidoraMetaData& record) {
    metaData.push_back(record);
}

bool DesktopVidoraAds::NextLoadFills() {
    switch (mode) {
    case VideoAdsMode::NoFill:
        return false;
    case VideoAdsMode::Flaky:
        return random.Range(0, 2) == 0;
    case VideoAdsMode::Fill:
    case VideoAdsMode::FailInit:
        return true;
    }
    return true;
}

void DesktopVidoraAds::Load(const std::string& placementId, VidoraLoadListener* listener) {
    loads.push_back(placementId);
    if (!initialized) {
        queue.Post(now, listener, [listener, placementId] {
            listener->OnVidoraAdsFailedToLoad(placementId, VidoraLoadError::InitializeFailed,
                                              "The test network is not initialised");
        });
        return;
    }
    if (!NextLoadFills()) {
        // Answered on the next frame, as a phone without a connection does.
        queue.Post(now, listener, [listener, placementId] {
            listener->OnVidoraAdsFailedToLoad(placementId, VidoraLoadError::NoFill,
                                              "No fill from the test network");
        });
        return;
    }
    queue.Post(now + kLoadLatency, listener, [this, listener, placementId] {
        // The placement counts as loaded only once this notice runs, so removing the listener
        // earlier drops the load too. Loading a name twice leaves one entry, good for one show.
        loaded.insert(placementId);
        listener->OnVidoraAdsAdLoaded(placementId);
    });
}

void DesktopVidoraAds::Show(const std::string& placementId, VidoraShowListener* listener) {
    if (!initialized) {
        ShowFailure(placementId, listener, VidoraShowError::NotInitialized,
                    "The test network is not initialised");
        return;
    }
    if (!loaded.contains(placementId)) {
        ShowFailure(placementId, listener, VidoraShowError::NotReady,
                    "No video is loaded for " + placementId);
        return;
    }
    // Open is asked last because success takes the screen; a refusal leaves the placement loaded
    // for another try.
    if (!screen || !video.placement.empty() ||
        !screen->Open(*this, "Test ad \xC2\xB7 video " + placementId)) {
        ShowFailure(placementId, listener, VidoraShowError::AlreadyShowing, "Another ad is on screen");
        return;
    }
    loaded.erase(placementId);
    video = Video{placementId, listener, now + kVideoSeconds, false, -1};
    // Open refreshed the buttons while `video` was still empty and CanSkip false, so they are
    // refreshed again. TickVideo then writes the first caption at once, as no count equals the
    // initial -1.
    screen->Refresh();
    TickVideo(now);
    queue.Post(now, listener, [listener, placementId] { listener->OnVidoraAdsShowStart(placementId); });
}

void DesktopVidoraAds::ShowFailure(const std::string& placementId, VidoraShowListener* listener,
                                   VidoraShowError error, const std::string& message) {
    queue.Post(now, listener, [listener, placementId, error, message] {
        listener->OnVidoraAdsShowFailure(placementId, error, message);
    });
}

void DesktopVidoraAds::RemoveListener(const void* listener) {
    queue.Forget(listener);
    // A running video plays on without its listener, and End then posts nothing.
    if (video.listener == listener) {
        video.listener = nullptr;
    }
}

DesktopVidoraAds::~DesktopVidoraAds() {
    if (screen) {
        screen->RemoveNetwork(*this);
    }
}

void DesktopVidoraAds::Attach(TestAdScreen* value) {
    if (!value && screen && !video.placement.empty()) {
        video = Video{};
    }
    screen = value;
}

void DesktopVidoraAds::Tick(double time) {
    // Set before Deliver, so a Load or Show made from a notice counts from this frame. Tick
    // overrides both bases' method: while its video is up the screen calls it twice a frame with
    // the same time.
    now = time;
    queue.Deliver(now);
    TickVideo(now);
}

void DesktopVidoraAds::TickVideo(double time) {
    if (video.placement.empty() || video.finished || !screen) {
        return;
    }
    if (time >= video.endTime) {
        video.finished = true;
        screen->SetCaption("Finished: close the video");
        screen->Refresh();
        return;
    }
    // Rounded up: with endTime 15, a time of 11.2 leaves 3.8 and shows 4, and 0 never appears. The
    // caption is written only when the number changes.
    const int left = static_cast<int>(std::ceil(video.endTime - time));
    if (left != video.secondsShown) {
        video.secondsShown = left;
        screen->SetCaption("The video ends in " + std::to_string(left) + " s");
    }
}

void DesktopVidoraAds::End(VidoraShowCompletionState state) {
    if (video.placement.empty()) {
        return;
    }
    Video ended = video;
    // Cleared before the screen and listener are dealt with, so a second End finds no placement
    // and posts no second completion.
    video = Video{};
    if (screen) {
        screen->Dismiss(*this);
    }
    if (ended.listener) {
        VidoraShowListener* listener = ended.listener;
        queue.Post(now, listener, [listener, placement = ended.placement, state] {
            listener->OnVidoraAdsShowComplete(placement, state);
        });
    }
}

void DesktopVidoraAds::Complete() {
    End(VidoraShowCompletionState::Completed);
}

void DesktopVidoraAds::Skip() {
    End(VidoraShowCompletionState::Skipped);
}

void DesktopVidoraAds::Close() {
    // The screen asks CanClose first, which needs `finished`, so its calls report Completed.
    End(video.finished ? VidoraShowCompletionState::Completed : VidoraShowCompletionState::Skipped);
}

void DesktopVidoraAds::Tap() {
    if (video.listener) {
        VidoraShowListener* listener = video.listener;
        queue.Post(now, listener,
                   [listener, placement = video.placement] { listener->OnVidoraAdsShowClick(placement); });
    }
}
