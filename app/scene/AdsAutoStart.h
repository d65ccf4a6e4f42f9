#pragma once
// AdsAutoStart: starts the ads with the scene, before the first frame, for as long as no consent
// step exists to start them once the user's answer is known. A consent component replaces it.

#include "platform/Component.h"

class AdsAutoStart : public Component {
  protected:
    void Start() override;
};
