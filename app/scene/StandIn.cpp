#include "app/scene/StandIn.h"

#include "platform/scene/SceneObject.h"

void StandIn::OnEnable() {
    if (replaced) {
        replaced->SetActive(false);
    }
}

void StandIn::OnDisable() {
    // The whole card closing disables this one too: the other part then shows again with the card.
    if (replaced && !replaced->IsDestroyed()) {
        replaced->SetActive(true);
    }
}
