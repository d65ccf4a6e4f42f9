#include "ads/VKButton.h"

#include "platform/base/Log.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/native/UrlOpener.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

bool VKButton::ShownFor(std::string_view language) {
    return language == "Russian" || language == "Belarusian" || language == "Ukrainian";
}

void VKButton::Start() {
    const PlatformInfo* platform = GetEngine().FindService<PlatformInfo>();
    if (!platform || !ShownFor(platform->Language())) {
        Object().SetActive(false);
    }
}

void VKButton::Click() {
    if (UrlOpener* opener = GetEngine().FindService<UrlOpener>()) {
        if (Status opened = opener->Open(pageAddress); !opened.ok()) {
            Log::Warning("Cannot open the VK page: " + opened.error());
        }
    }
    Object().SetActive(false);
}
