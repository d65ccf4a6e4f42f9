#include "avatar/SizesTable.h"

#include "avatar/InvariantNumber.h"

#include <optional>
#include <vector>

namespace {

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        std::size_t space = line.find(' ');
        fields.push_back(line.substr(0, space));
        if (space == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(space + 1);
    }
}

Error LineError(std::string_view resourceName, int lineNumber, const std::string& what) {
    return MakeError(std::string(resourceName) + " line " + std::to_string(lineNumber) + ": " + what);
}

} // namespace

Result<SizesTable> SizesTable::Parse(std::string_view text, std::string_view resourceName) {
    SizesTable table;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        std::vector<std::string_view> fields = SplitFields(line);
        if (line.size() < 2 || fields.size() < 4) {
            continue;
        }
        SizesEntry entry{};
        for (std::size_t i = 0; i < entry.size(); ++i) {
            std::optional<std::int32_t> number = InvariantNumber::ParseInt32(fields[i + 1]);
            if (!number) {
                return LineError(resourceName, lineNumber,
                                 "\"" + std::string(InvariantNumber::Trim(fields[i + 1])) +
                                     "\" is not a 32-bit integer");
            }
            entry[i] = *number;
        }
        if (!table.Add(std::string(fields[0]), entry)) {
            return LineError(resourceName, lineNumber, "key \"" + std::string(fields[0]) + "\" given twice");
        }
    }
    return table;
}

const SizesEntry* SizesTable::Find(std::string_view key) const {
    auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
}

bool SizesTable::Add(std::string key, SizesEntry entry) {
    return entries.emplace(std::move(key), entry).second;
}
