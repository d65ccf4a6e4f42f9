// Fuzzes the sizes table reader. An accepted table holds no more entries than the text has lines,
// and an entry on the first line is found by its key.

#include "FuzzCheck.h"
#include "avatar/SizesTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The key of the first line when that line is an entry (two characters or more, four fields or more).
std::string_view FirstEntryKey(std::string_view text) {
    std::string_view line = text.substr(0, text.find('\n'));
    bool entry = line.size() >= 2 && std::count(line.begin(), line.end(), ' ') >= 3;
    return entry ? line.substr(0, line.find(' ')) : std::string_view();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<SizesTable> table = SizesTable::Parse(text, "fuzz/sizes");
    if (!table) {
        FuzzCheck(!table.error().empty(), "a refused table says why");
        return 0;
    }
    size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    FuzzCheck(table->Size() <= lines, "at most one entry per line");
    std::string_view key = FirstEntryKey(text);
    FuzzCheck(key.empty() || table->Find(key) != nullptr, "the first line's entry is found by its key");
    return 0;
}
