#pragma once
// UniqueFile: writes a new file into a folder without ever replacing one: under the name asked for
// or, when that is taken, the first free one of name-2.ext, name-3.ext … The file appears whole or
// not at all: the bytes go to a hidden temporary file first, which is then linked under the free
// name (a link fails rather than replace); where the file system has no links, the free name is
// claimed with an exclusive create and written in place.

#include "platform/base/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class UniqueFile {
  public:
    // Tried names past the first before giving up.
    static constexpr int kMaxVariants = 9999;

    // The path written. Fails, naming the folder or file and the system's reason, when the folder
    // cannot be made or written, the name is not a plain file name, or every variant is taken.
    static Result<std::string> Write(const std::string& folder, std::string_view fileName,
                                     std::span<const std::uint8_t> bytes);
    // The n-th name tried: n 1 is the name itself, then "-n" before the extension ("a.png" → "a-2.png").
    static std::string Variant(std::string_view fileName, int n);
};
