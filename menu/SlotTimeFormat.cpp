#include "menu/SlotTimeFormat.h"

namespace {

std::string LocaleNameOf(const std::string& language, const std::string& region) {
    if (language.empty()) {
        return "en";
    }
    return region.empty() ? language : language + "_" + region;
}

} // namespace

SlotTimeFormat::SlotTimeFormat(const std::string& languageCode, const std::string& regionCode,
                               const std::string& timeZone)
    : localeName(LocaleNameOf(languageCode, regionCode)), format(localeName, timeZone) {}

std::string SlotTimeFormat::Format(std::int64_t unixSeconds) const {
    if (!format.IsOpen()) {
        return "";
    }
    return format.ShortDate(unixSeconds) + "\n" + format.LongTime(unixSeconds);
}
