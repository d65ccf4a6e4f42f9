/*
 * Creates the rewarded and interstitial ad components and their controller on the scene's ads
 * object, then wires the controller to the canvas, layers, menu panel and offline banners that
 * earlier sections left in the assembly.
 */
#include "app/scene/AdsSection.h"

#include "app/scene/LiveEditorAds.h"
#include "app/scene/SceneAssembly.h"

#include "ads/AdsController.h"
#include "ads/VidoraInterstitial.h"
#include "ads/VidoraRewarded.h"
#include "avatar/Layers.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

void AdsSection::Build(SceneAssembly& a) {
    SceneObject& object = *a.adsObject;
    VidoraRewarded& rewarded = object.AddComponent<VidoraRewarded>();
    VidoraInterstitial& interstitial = object.AddComponent<VidoraInterstitial>();
    AdsController& ads = object.AddComponent<AdsController>();
    ads.Canvas = &a.root;
    // Copied out of the assembly because the callback outlives it: the assembly is a local of
    // EditorScene::Build.
    Layers* layers = a.layers;
    ads.UpdateOffsetMin = [layers] { layers->UpdateOffsetMin(); };
    ads.MenuPanel = a.menuPanel;
    ads.vidoraRewarded = &rewarded;
    ads.vidoraInterstitial = &interstitial;
    ads.OfflineAds = a.offlineBanners;
    ads.rightToLeft = a.rightToLeft;
    a.ads = &ads;
    layers->ads = &LiveEditorAds::Controller();
    a.engine.Provide<ExportAds>(&LiveEditorAds::Controller());
}
