#pragma once
// PreferenceStore: the app's persistent integer settings ("SlotsCount", "unlocks-hair", "NPA" ...),
// kept in memory and written as one file in the data directory.
//
// The file is a JSON object of keys to integers (32-bit settings, 64-bit times), sorted by key and
// indented, for example
//   { "NPA": 0, "SlotsCount": 12, "unlocks-hair": 3 }
// A change is written by Save() or Flush(); the engine calls Flush() at the end of every frame, so a
// change reaches the disk, atomically, by the end of the frame in which it was made.
//
// A file that cannot be used (unreadable, not JSON, not an object, a value that is not an integer
// or lies outside the 64-bit range) is rejected whole, never half applied: the store starts from
// defaults, a warning names the file and the fault, and the file is kept aside as
// "<file>.corrupt-<unix time>" so that the next save does not destroy it.

#include "platform/base/Result.h"
#include "platform/files/DataDirectory.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class PreferenceStore {
  public:
    static constexpr std::string_view DefaultFileName = "preferences.json";

    // Reads the store's file (a plain name inside `directory`) if there is one.
    explicit PreferenceStore(DataDirectory directory, std::string fileName = std::string(DefaultFileName));
    // Writes any change not yet saved.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The stored value, or `defaultValue` when the key is absent.
    // The stored value, or `defaultValue` when the key is absent or holds a number wider than 32 bits.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    void SetInt(std::string_view key, std::int32_t value);
    // 64-bit values (Unix times, which outgrow 32 bits in January 2038).
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const;
    void SetLong(std::string_view key, std::int64_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Writes the file now if anything changed since the last write. A failed write keeps the
    // changes pending, so the next call tries again.
    Status Save();
    // The end-of-frame hook: the same as Save().
    Status Flush() { return Save(); }
    bool IsDirty() const { return dirty; }

    const std::string& FilePath() const { return path; }

  private:
    void Load();
    Status Parse(const std::string& text);
    void SetAside(const std::string& fault);
    std::string Serialise() const;

    DataDirectory directory;
    std::string fileName;
    std::string path;
    std::map<std::string, std::int64_t, std::less<>> values;
    bool dirty = false;
    bool lastSaveFailed = false;
};
