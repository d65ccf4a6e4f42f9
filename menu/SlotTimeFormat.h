#pragma once
// SlotTimeFormat: the save time a slot button shows: the device's short date, a line break and its
// long time, in the device's language and region, in the device's time zone unless one is named.

#include "platform/text/DateTimeFormat.h"

#include <cstdint>
#include <string>

class SlotTimeFormat {
  public:
    // `languageCode` ISO 639 ("de"), `regionCode` two letters or empty, `timeZone` an Olson id
    // ("Europe/Berlin", "UTC") or empty for the device's own zone. Unknown values fall back to ICU's
    // root formats rather than failing.
    SlotTimeFormat(const std::string& languageCode, const std::string& regionCode,
                   const std::string& timeZone = {});

    // The ICU locale the formats were made for ("de_AT").
    const std::string& LocaleName() const { return localeName; }
    // "short date\nlong time" of a Unix time; empty when ICU could not be opened or make the formats.
    std::string Format(std::int64_t unixSeconds) const;

  private:
    std::string localeName;
    DateTimeFormat format;
};
