#include "tools/content/SizesTable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool ParseInt(std::string_view field, int& out) {
    std::string text(field);
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') {
        ++end;
    }
    out = static_cast<int>(value);
    return *end == '\0';
}

} // namespace

const SizesTable::Entry* SizesTable::Find(const std::string& key) const {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

std::string SizesTable::Format() const {
    std::string text;
    for (const auto& [key, entry] : entries) {
        text += key + " " + std::to_string(entry[0]) + " " + std::to_string(entry[1]) + " " +
                std::to_string(entry[2]) + "\n";
    }
    return text;
}

Result<SizesTable> SizesTable::Parse(std::string_view text, const std::string& name) {
    SizesTable table;
    std::vector<std::string_view> lines = Split(text, '\n');
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string where = name + ":" + std::to_string(n + 1);
        if (lines[n].size() < 2) {
            continue;
        }
        std::vector<std::string_view> fields = Split(lines[n], ' ');
        if (fields.size() < 4) {
            continue;
        }
        Entry entry{};
        for (int i = 0; i < 3; ++i) {
            if (!ParseInt(fields[i + 1], entry[i])) {
                return MakeError(where + ": \"" + std::string(fields[i + 1]) + "\" is not an integer");
            }
        }
        std::string key(fields[0]);
        if (!table.entries.emplace(key, entry).second) {
            return MakeError(where + ": the key \"" + key + "\" is listed twice");
        }
    }
    return table;
}
