#include "app/scene/AdsSection.h"

#include "app/scene/SceneAssembly.h"

#include "ads/AdsController.h"

#include "platform/SceneObject.h"

void AdsSection::Build(SceneAssembly& a) {
    a.ads = &a.adsObject->AddComponent<AdsController>();
}
