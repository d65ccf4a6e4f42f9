#pragma once
// SizesTable: the placement of every part picture, keyed by a leaf layer's title, "_" and the part
// number. Of the three integers of an entry, the second is the picture's distance in pixels from the
// right edge of the 1024 × 1024 avatar frame and the third its distance from the top edge; the first
// is kept but not used.
//
// Text format: lines cut at line feeds; lines shorter than two characters are skipped; fields cut at
// each single space; a line of at least four fields is an entry (key, then three decimal integers with
// surrounding white space allowed; later fields ignored), shorter lines are skipped.

#include "platform/base/Result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

using SizesEntry = std::array<std::int32_t, 3>;

class SizesTable {
  public:
    // The whole table, or an error naming the resource and the line of the first fault (a number that
    // does not parse, a key given twice); no partial table is returned.
    static Result<SizesTable> Parse(std::string_view text, std::string_view resourceName);

    // Null when the key has no entry.
    const SizesEntry* Find(std::string_view key) const;
    // False (and no change) when the key is already present.
    bool Add(std::string key, SizesEntry entry);
    std::size_t Size() const { return entries.size(); }
    void Clear() { entries.clear(); }

  private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::unordered_map<std::string, SizesEntry, KeyHash, std::equal_to<>> entries;
};
