#include "app/TestAdNetworks.h"

#include "editor_ui/Theme.h"
#include "platform/ads/desktop/TestAdScreen.h"
#include "platform/scene/Engine.h"

TestAdNetworks::TestAdNetworks(bool phone, DisplayAdsMode displayMode, VideoAdsMode videoMode,
                               std::uint32_t seed)
    : video(std::make_unique<DesktopVidoraAds>(videoMode, seed)) {
    if (phone) {
        display = std::make_unique<DesktopKorvelAds>(displayMode, seed);
    }
}

void TestAdNetworks::ProvideTo(Engine& engine) {
    if (display) {
        engine.Provide<KorvelAds>(display.get());
    }
    engine.Provide<VidoraAds>(video.get());
}

void TestAdNetworks::BuildScreen(Engine& engine) {
    TestAdStyle style;
    style.card = Theme::Background();
    style.accent = Theme::ButtonText();
    style.text = Theme::ButtonText();
    screen = &TestAdScreen::Build(engine.Root(), style);
    if (display) {
        screen->AddNetwork(*display);
    }
    screen->AddNetwork(*video);
}

Status TestAdNetworks::Act(const std::string& action) {
    if (!screen) {
        return MakeError("no test ads in this scene");
    }
    return screen->Act(action);
}
