#pragma once
// DateTimeFormat: a moment as a locale writes it, as a short date and as a long time of day (ICU's
// styles), in a named time zone or the device's own. ICU is reached through its table (IcuLibrary),
// so that only this class knows its formatting functions.

#include <cstdint>
#include <string>

class IcuLibrary;

class DateTimeFormat {
  public:
    // `localeName` an ICU locale ("de_AT"), `timeZone` an Olson id ("Europe/Berlin", "UTC") or empty
    // for the device's own zone. An unknown locale falls back to ICU's root formats rather than failing;
    // when ICU cannot be opened or make the formats, the log says why and every text is empty.
    explicit DateTimeFormat(const std::string& localeName, const std::string& timeZone = {});
    ~DateTimeFormat();
    DateTimeFormat(const DateTimeFormat&) = delete;
    DateTimeFormat& operator=(const DateTimeFormat&) = delete;

    bool IsOpen() const { return date && time; }
    // The moment given in Unix seconds.
    std::string ShortDate(std::int64_t unixSeconds) const;
    std::string LongTime(std::int64_t unixSeconds) const;

  private:
    void Close();

    const IcuLibrary* icu = nullptr;
    void* date = nullptr; // UDateFormat*, both or neither
    void* time = nullptr;
};
