#include "ads/Rater.h"

#include "platform/base/Log.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/PreferenceStore.h"
#include "platform/native/UrlOpener.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cctype>
#include <limits>

void Rater::Open() {
    waiting = otherPanelOpen && otherPanelOpen();
    if (!waiting) {
        Show();
    }
}

void Rater::Update() {
    if (waiting && !otherPanelOpen()) {
        waiting = false;
        Show();
    }
}

void Rater::Show() {
    currentUnixTime = GetEngine().Time().UnixSeconds();
    if (panel) {
        panel->SetActive(true);
    }
}

void Rater::OnPictureSaved() {
    PreferenceStore& store = GetEngine().Preferences();
    const std::int32_t saved = store.GetInt(kSavedPicturesKey, 0);
    if (saved >= kPromptAtSavedPicture) {
        return; // counted up to the prompt only: it opens by itself once
    }
    store.SetInt(kSavedPicturesKey, saved + 1);
    if (saved + 1 == kPromptAtSavedPicture &&
        GetEngine().Time().UnixSeconds() >= store.GetInt(kShowTimeKey, 0)) {
        Open();
    }
}

void Rater::ClickOK() {
    StoreShowTime(kAfterOK);
    if (panel) {
        panel->SetActive(false);
    }
    const PlatformInfo* platform = GetEngine().FindService<PlatformInfo>();
    const std::string id =
        platform ? platform->ApplicationIdentifier() : std::string(PlatformInfo::DefaultApplicationId);
    OpenAddress("market://details?id=" + id);
}

void Rater::ClickCancel() {
    StoreShowTime(kAfterCancel);
    if (panel) {
        panel->SetActive(false);
    }
}

void Rater::OpenDeveloperPage() {
    OpenAddress(DeveloperAddress(developerPage, developerName));
}

std::string Rater::DeveloperAddress(std::string_view page, std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url(page);
    url += "?id=";
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

void Rater::StoreShowTime(std::int64_t after) {
    // A 32-bit key: a time past 2038 is kept at the largest value rather than wrapping into the past.
    const std::int64_t next = std::min<std::int64_t>(std::int64_t(currentUnixTime) + after,
                                                     std::numeric_limits<std::int32_t>::max());
    PreferenceStore& store = GetEngine().Preferences();
    store.SetInt(kShowTimeKey, static_cast<std::int32_t>(next));
    if (Status saved = store.Save(); !saved.ok()) {
        Log::Warning("The rating reminder time could not be saved: " + saved.error());
    }
}

void Rater::OpenAddress(const std::string& url) {
    UrlOpener* opener = GetEngine().FindService<UrlOpener>();
    if (!opener) {
        return;
    }
    if (Status opened = opener->Open(url); !opened.ok()) {
        Log::Warning("Cannot open " + url + ": " + opened.error());
    }
}
