#include "localisation/LocalisationSetup.h"

#include "platform/driver/PlatformInfo.h"
#include "platform/files/ResourceStore.h"
#include "platform/scene/Engine.h"
#include "platform/system/DeviceLanguage.h"

#include <optional>
#include <utility>

LocalSources LocalisationSetup::Sources(ResourceStore& store, std::string deviceLanguage) {
    return LocalSources{[&store](const std::string& path) { return store.LoadText(path); },
                        std::move(deviceLanguage)};
}

LocalSources LocalisationSetup::EngineSources(const Engine& engine) {
    const PlatformInfo* platform = engine.FindService<PlatformInfo>();
    std::string language = platform ? platform->Language() : DeviceLanguage::Current(std::nullopt);
    if (ResourceStore* store = engine.FindService<ResourceStore>()) {
        return Sources(*store, std::move(language));
    }
    return LocalSources{[](const std::string&) { return std::optional<std::string>(); }, std::move(language)};
}

void LocalisationSetup::UseEngineSources(const Engine& engine) {
    Local::UseSources(EngineSources(engine));
}
