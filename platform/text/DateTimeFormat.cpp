/*
 * Opens two ICU formatters, one for the date and one for the time, and writes moments with them.
 * Text crosses to ICU as UTF-16 and comes back as UTF-8. The constructor leaves either both
 * formatters open or neither, and with neither the formatting methods return empty strings.
 */
#include "platform/text/DateTimeFormat.h"

#include "platform/base/Log.h"
#include "platform/text/IcuLibrary.h"

#include <vector>

namespace {

std::vector<UChar> Utf16(const IcuLibrary& icu, const std::string& text) {
    // UTF-16 never needs more units than UTF-8 has bytes; the extra unit holds the terminator,
    // which the resize below drops.
    std::vector<UChar> units(text.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    icu.u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &length, text.data(),
                      static_cast<int32_t>(text.size()), &status);
    units.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return units;
}

std::string Utf8(const IcuLibrary& icu, const std::vector<UChar>& units) {
    // One UTF-16 unit takes at most three UTF-8 bytes; a surrogate pair takes four for its two
    // units.
    std::string out(units.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    icu.u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, units.data(),
                    static_cast<int32_t>(units.size()), &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return out;
}

UDateFormat* AsFormat(void* format) {
    return static_cast<UDateFormat*>(format);
}

std::string Formatted(const IcuLibrary& icu, void* format, std::int64_t unixSeconds) {
    if (!format) {
        return "";
    }
    // ICU counts in milliseconds: 2 seconds become 2000.0.
    const UDate when = static_cast<UDate>(unixSeconds) * 1000.0;
    std::vector<UChar> text(64);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = icu.udat_format(AsFormat(format), when, text.data(), static_cast<int32_t>(text.size()),
                                     nullptr, &status);
    // On overflow ICU returns the length it needs, so the second call fits exactly. The status
    // must be reset first, because ICU functions do nothing when handed a failure.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        text.resize(static_cast<size_t>(length));
        status = U_ZERO_ERROR;
        length = icu.udat_format(AsFormat(format), when, text.data(), length, nullptr, &status);
    }
    if (U_FAILURE(status)) {
        return "";
    }
    text.resize(static_cast<size_t>(length));
    return Utf8(icu, text);
}

} // namespace

DateTimeFormat::DateTimeFormat(const std::string& localeName, const std::string& timeZone) {
    auto library = IcuLibrary::Shared();
    if (!library) {
        Log::Warning("No date and time formats: " + library.error()); // the slots show no date
        return;
    }
    icu = library.value();
    // A named zone goes to both formats; none leaves them in the device's own.
    const std::vector<UChar> zone = timeZone.empty() ? std::vector<UChar>() : Utf16(*icu, timeZone);
    const UChar* zoneId = timeZone.empty() ? nullptr : zone.data();
    const int32_t zoneLength = static_cast<int32_t>(zone.size());
    UErrorCode dateStatus = U_ZERO_ERROR, timeStatus = U_ZERO_ERROR;
    // The time style comes before the date style in this call, so this one gives a date without a
    // time and the next a time without a date.
    date = icu->udat_open(UDAT_NONE, UDAT_SHORT, localeName.c_str(), zoneId, zoneLength, nullptr, 0,
                          &dateStatus);
    time =
        icu->udat_open(UDAT_LONG, UDAT_NONE, localeName.c_str(), zoneId, zoneLength, nullptr, 0, &timeStatus);
    if (U_FAILURE(dateStatus) || U_FAILURE(timeStatus) || !date || !time) {
        Log::Error("No date and time formats for the locale " + localeName);
        // One formatter may have opened although the other failed; closing both keeps them in
        // step.
        Close();
    }
}

DateTimeFormat::~DateTimeFormat() {
    Close();
}

void DateTimeFormat::Close() {
    if (date) {
        icu->udat_close(AsFormat(date));
    }
    if (time) {
        icu->udat_close(AsFormat(time));
    }
    // Cleared so that the destructor does not close them again after a failed constructor.
    date = time = nullptr;
}

std::string DateTimeFormat::ShortDate(std::int64_t unixSeconds) const {
    // The library pointer stays null when ICU did not load, so it is tested before it is
    // dereferenced.
    return icu ? Formatted(*icu, date, unixSeconds) : "";
}

std::string DateTimeFormat::LongTime(std::int64_t unixSeconds) const {
    return icu ? Formatted(*icu, time, unixSeconds) : "";
}
