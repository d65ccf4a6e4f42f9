#include "menu/SlotTimeFormat.h"

#include "platform/Log.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace {

std::string LocaleNameOf(const std::string& language, const std::string& region) {
    if (language.empty()) {
        return "en";
    }
    return region.empty() ? language : language + "_" + region;
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string Formatted(const icu::DateFormat& format, UDate when) {
    icu::UnicodeString text;
    format.format(when, text);
    return ToUtf8(text);
}

} // namespace

SlotTimeFormat::SlotTimeFormat(const std::string& languageCode, const std::string& regionCode,
                               const std::string& timeZone)
    : localeName(LocaleNameOf(languageCode, regionCode)) {
    const icu::Locale locale(localeName.c_str());
    date.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    time.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kLong, locale));
    if (!date || !time) {
        Log::Error("No date and time formats for the locale " + localeName);
        date.reset();
        time.reset();
        return;
    }
    if (!timeZone.empty()) {
        icu::TimeZone* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone));
        date->setTimeZone(*zone);
        time->adoptTimeZone(zone); // the format owns it from here
    }
}

SlotTimeFormat::~SlotTimeFormat() = default;

std::string SlotTimeFormat::Format(std::int64_t unixSeconds) const {
    if (!date || !time) {
        return "";
    }
    const UDate when = static_cast<UDate>(unixSeconds) * 1000.0;
    return Formatted(*date, when) + "\n" + Formatted(*time, when);
}
