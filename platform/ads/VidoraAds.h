#pragma once
// VidoraAds: the video ad SDK as the app reaches it through the engine's services: initialisation
// with a game id, metadata records, and loads and shows of named placements with a listener.

#include "platform/ads/VidoraListeners.h"
#include "platform/ads/VidoraTypes.h"

#include <string>

class VidoraAds {
  public:
    virtual ~VidoraAds() = default;

    virtual void Initialize(const std::string& gameId, bool testMode,
                            VidoraInitializationListener* listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetMetaData(const VidoraMetaData& record) = 0;
    virtual void Load(const std::string& placementId, VidoraLoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, VidoraShowListener* listener) = 0;
    // Drops the notices still due to a listener that goes away.
    virtual void RemoveListener(const void* listener) = 0;
};
