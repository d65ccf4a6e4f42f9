#pragma once
// The video ad SDK's listeners: initialisation, loads and shows of named placements. Every notice
// carries the placement name first and comes on the frame loop's thread, never inside the call that
// caused it.

#include "platform/ads/VidoraTypes.h"

#include <string>

class VidoraInitializationListener {
  public:
    virtual ~VidoraInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(VidoraInitializationError error, const std::string& message) = 0;
};

class VidoraLoadListener {
  public:
    virtual ~VidoraLoadListener() = default;
    virtual void OnVidoraAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnVidoraAdsFailedToLoad(const std::string& placementId, VidoraLoadError error,
                                         const std::string& message) = 0;
};

class VidoraShowListener {
  public:
    virtual ~VidoraShowListener() = default;
    virtual void OnVidoraAdsShowFailure(const std::string& placementId, VidoraShowError error,
                                        const std::string& message) = 0;
    virtual void OnVidoraAdsShowStart(const std::string& placementId) = 0;
    virtual void OnVidoraAdsShowClick(const std::string& placementId) = 0;
    virtual void OnVidoraAdsShowComplete(const std::string& placementId, VidoraShowCompletionState state) = 0;
};
