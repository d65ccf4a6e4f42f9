#include "platform/driver/PlatformInfo.h"

#include <array>
#include <cctype>
#include <utility>

namespace {

constexpr std::array<std::pair<RunningPlatform, std::string_view>, 3> kNames{{
    {RunningPlatform::Desktop, "desktop"},
    {RunningPlatform::Android, "android"},
    {RunningPlatform::Ios, "ios"},
}};

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

} // namespace

PlatformInfo::PlatformInfo(RunningPlatform platform, std::string language, std::string regionCode,
                           bool developmentHost, std::string applicationId)
    : platform(platform), language(std::move(language)), regionCode(std::move(regionCode)),
      developmentHost(developmentHost), applicationId(std::move(applicationId)) {}

PlatformInfo PlatformInfo::Resolve(RunningPlatform platform, const std::optional<std::string>& language,
                                   const std::optional<std::string>& region, bool developmentHost,
                                   const LocaleEnvironment& env) {
    std::string regionCode;
    if (region) {
        regionCode = NormaliseRegion(*region).value_or("");
    } else {
        regionCode = RegionFromLocale(DeviceLanguage::MessagesLocale(env));
    }
    return PlatformInfo(platform, DeviceLanguage::Resolve(language, env), std::move(regionCode),
                        developmentHost);
}

std::string_view PlatformInfo::PlatformName(RunningPlatform platform) {
    for (const auto& [value, name] : kNames) {
        if (value == platform) {
            return name;
        }
    }
    return "desktop";
}

std::optional<RunningPlatform> PlatformInfo::PlatformFromName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const auto& [value, known] : kNames) {
        if (known == lower) {
            return value;
        }
    }
    return std::nullopt;
}

std::string PlatformInfo::RegionFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const auto underscore = locale.find('_');
    if (underscore == std::string_view::npos) {
        return {};
    }
    std::string_view territory = locale.substr(underscore + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
    return NormaliseRegion(territory).value_or("");
}

std::optional<std::string> PlatformInfo::NormaliseRegion(std::string_view code) {
    if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1]))) {
        return std::nullopt;
    }
    std::string upper(code);
    for (char& c : upper) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}
