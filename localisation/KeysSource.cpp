#include "localisation/KeysSource.h"

namespace {

constexpr const char* BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool IsCppName(const std::string& key) {
    if (key.empty() || (key[0] >= '0' && key[0] <= '9')) {
        return false;
    }
    for (char c : key) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

// "a, b, c": every item followed by a comma and a blank, the last comma and blank left out.
std::string JoinList(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& item : items) {
        list += item + ", ";
    }
    if (!list.empty()) {
        list.resize(list.size() - 2);
    }
    return list;
}

std::vector<std::string> Quoted(const std::vector<std::string>& keys) {
    std::vector<std::string> quoted;
    for (const std::string& key : keys) {
        quoted.push_back("\"" + key + "\"");
    }
    return quoted;
}

} // namespace

Result<std::string> KeysSource::Build(const std::vector<std::string>& keys, const std::string& tableName) {
    if (keys.empty()) {
        return MakeError(tableName + ": no keys to write");
    }
    for (const std::string& key : keys) {
        if (!IsCppName(key)) {
            return MakeError(tableName + ": key \"" + key + "\" is not a C++ name");
        }
    }
    std::string count = std::to_string(keys.size());
    std::string source = BYTE_ORDER_MARK;
    source += "// The keys of the text tables, in the order of " + tableName + ".\n";
    source += "// Written by tools/keygen from that table: change the table and run the tool again.\n";
    source += "#pragma once\n\n#include <array>\n#include <cstddef>\n#include <string_view>\n\n";
    source += "// clang-format off\n";
    source += "enum class Keys { " + JoinList(keys) + " };\n\n";
    source += "inline constexpr std::array<std::string_view, " + count + "> KEY_NAMES{ " +
              JoinList(Quoted(keys)) + " };\n";
    source += "// clang-format on\n\n";
    source += "// The key of an enumerator is its own name.\n";
    source += "constexpr std::string_view KeyName(Keys key) {\n";
    source += "    return KEY_NAMES[static_cast<std::size_t>(key)];\n}\n";
    return source;
}
