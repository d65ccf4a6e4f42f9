#include "ads/GDPR.h"

#include "ads/AdsController.h"

#include "platform/base/Log.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/PreferenceStore.h"
#include "platform/native/UrlOpener.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>

namespace {

void SetActive(SceneObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

} // namespace

bool GDPR::IsConsentCountry(std::string_view regionCode) {
    return kConsentCountries.find(regionCode) != std::string_view::npos;
}

// 0 or 1 as stored; anything else (a damaged file) counts as never answered, so the question is
// asked again rather than guessed.
std::optional<bool> GDPR::StoredAnswer(std::string_view key) const {
    const PreferenceStore& store = GetEngine().Preferences();
    if (!store.HasKey(key)) {
        return std::nullopt;
    }
    const std::int64_t value = store.GetLong(key, -1);
    if (value != 0 && value != 1) {
        Log::Warning("The stored \"" + std::string(key) + "\" " + std::to_string(value) +
                     " is not an answer: the question is asked again");
        return std::nullopt;
    }
    return value == 1;
}

void GDPR::Start() {
    const std::optional<bool> under16 = StoredAnswer(kUnder16Key);
    underSixteen = under16.value_or(false);
    ageKnown = under16.has_value();
    const bool answered = StoredAnswer(kNpaKey).has_value();
    ShowMarks();
    ReportAge();
    const PlatformInfo* platform = GetEngine().FindService<PlatformInfo>();
    const std::string region = platform ? platform->RegionCode() : std::string();
    if (!IsConsentCountry(region)) {
        SetActive(gdprButton, false);
        SetActive(panel, false);
        SetActive(agePanel, !ageKnown);
        GDPRFinish();
        return;
    }
    SetActive(gdprButton, true);
    if (!answered) {
        SetActive(agePanel, false);
        SetActive(panel, true);
        return;
    }
    SetActive(agePanel, !ageKnown);
    GDPRFinish();
}

void GDPR::ClickYes() {
    Answer(0);
}

void GDPR::ClickNo() {
    Answer(1);
}

void GDPR::Answer(int npa) {
    PreferenceStore& store = GetEngine().Preferences();
    // Under 16 the user cannot consent alone: the ads stay non-personalised whatever was tapped.
    store.SetInt(kNpaKey, underSixteen ? 1 : npa);
    StoreAge();
    if (Status saved = store.Save(); !saved.ok()) {
        Log::Warning("The consent answer is kept for this run but could not be saved: " + saved.error());
    }
    ReportAge();
    GDPRFinish();
}

void GDPR::ClickURL() {
    if (UrlOpener* opener = GetEngine().FindService<UrlOpener>()) {
        if (Status opened = opener->Open(GDPRLink); !opened.ok()) {
            Log::Warning("Cannot open the privacy policy: " + opened.error());
        }
    }
}

void GDPR::ClickChild() {
    underSixteen = !underSixteen;
    ShowMarks();
}

void GDPR::ClickAgeOK() {
    StoreAge();
    if (Status saved = GetEngine().Preferences().Save(); !saved.ok()) {
        Log::Warning("The age answer is kept for this run but could not be saved: " + saved.error());
    }
    ReportAge();
    SetActive(agePanel, false);
}

void GDPR::OpenPanel() {
    ShowMarks();
    SetActive(panel, true);
}

void GDPR::GDPRFinish() {
    SetActive(nextPanel, true);
    if (startAds) {
        startAds();
    } else if (AdsController::i) {
        AdsController::i->StartAds();
    }
    SetActive(panel, false);
}

void GDPR::StoreAge() {
    GetEngine().Preferences().SetInt(kUnder16Key, underSixteen ? 1 : 0);
    ageKnown = true;
}

void GDPR::ReportAge() {
    if (!onAge) {
        return;
    }
    // Until the user has answered, treat them as a child: nothing is offered that a child may not see.
    onAge(!ageKnown || underSixteen ? kChildAge : kAdultAge);
}

void GDPR::ShowMarks() {
    SetActive(childMark, underSixteen);
    SetActive(ageChildMark, underSixteen);
}
