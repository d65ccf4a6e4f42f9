#pragma once
// SizesTable: the "images/sizes" text. One line per part picture: the picture's name (layer title,
// "_", part number), its side in pixels, its distance from the right edge of the 1024 × 1024 avatar
// frame and its distance from the top edge, separated by single spaces.

#include "platform/base/Result.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

class SizesTable {
  public:
    using Entry = std::array<int, 3>; // side, from right, from top

    void Add(const std::string& key, const Entry& entry) { entries[key] = entry; }
    const Entry* Find(const std::string& key) const;
    const std::map<std::string, Entry>& Entries() const { return entries; }

    std::string Format() const;
    // Reads the text the way the app does: lines shorter than two characters and lines with fewer
    // than four space-separated fields are skipped; a repeated key or a bad number is an error.
    static Result<SizesTable> Parse(std::string_view text, const std::string& name);

  private:
    std::map<std::string, Entry> entries;
};
