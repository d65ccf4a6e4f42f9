#pragma once
// TextTable: one language's key → text entries in file order, read from the XML text table format:
// every "string" element below the root is an entry, keyed by its first attribute's value
// (lower-cased, whatever the attribute is called), its text being all its inner text.

#include "platform/base/Result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TextEntry {
    std::string key;
    std::string text;
};

class TextTable {
  public:
    // Parses a table; `name` (the resource path) names it in messages. Problems that leave the
    // table usable (a repeated key keeps its first entry, an entry without attribute is skipped)
    // come back in Warnings(); a document that is not XML is an error.
    static Result<TextTable> Parse(std::string_view xml, const std::string& name);

    // The text of a lower-case key, or nullptr.
    const std::string* Find(std::string_view key) const;
    const std::vector<TextEntry>& Entries() const { return entries; }
    const std::vector<std::string>& Warnings() const { return warnings; }
    bool Empty() const { return entries.empty(); }

    // ASCII lower case: keys are ASCII, and a locale-dependent lower case would turn "I" into a
    // dotless "ı" on Turkish devices.
    static std::string LowerKey(std::string_view key);

  private:
    void Add(std::string key, std::string text, const std::string& name, std::ptrdiff_t offset);

    std::vector<TextEntry> entries;
    std::unordered_map<std::string, std::size_t> index;
    std::vector<std::string> warnings;
};
