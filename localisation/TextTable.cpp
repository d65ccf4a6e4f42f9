#include "localisation/TextTable.h"

#include <pugixml.hpp>

namespace {

// All text content below a node, entities already resolved by the parser, in document order. The
// walk is pugixml's own, which loops rather than recursing, so deep nesting cannot exhaust the stack.
class InnerText : public pugi::xml_tree_walker {
  public:
    std::string text;

    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            text += node.value();
        }
        return true;
    }
};

void AppendInnerText(pugi::xml_node node, std::string& text) {
    InnerText walker;
    node.traverse(walker);
    text += walker.text;
}

// Whitespace-only texts are kept: a text is taken as it stands.
constexpr unsigned PARSE_OPTIONS = pugi::parse_default | pugi::parse_ws_pcdata;

} // namespace

Result<TextTable> TextTable::Parse(std::string_view xml, const std::string& name) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), PARSE_OPTIONS);
    if (!parsed) {
        return MakeError(name + ": " + parsed.description() + " at offset " + std::to_string(parsed.offset));
    }
    pugi::xml_node root = document.document_element();
    if (!root) {
        return MakeError(name + ": no root element");
    }
    TextTable table;
    for (const pugi::xpath_node& found : root.select_nodes(".//string")) {
        pugi::xml_node element = found.node();
        pugi::xml_attribute first = element.first_attribute();
        if (!first) {
            table.warnings.push_back(name + ": string element without a key attribute at offset " +
                                     std::to_string(element.offset_debug()) + " skipped");
            continue;
        }
        std::string text;
        AppendInnerText(element, text);
        table.Add(LowerKey(first.value()), std::move(text), name, element.offset_debug());
    }
    return table;
}

void TextTable::Add(std::string key, std::string text, const std::string& name, std::ptrdiff_t offset) {
    if (index.contains(key)) {
        warnings.push_back(name + ": key \"" + key + "\" repeated at offset " + std::to_string(offset) +
                           ", the first one is kept");
        return;
    }
    index.emplace(key, entries.size());
    entries.push_back(TextEntry{std::move(key), std::move(text)});
}

const std::string* TextTable::Find(std::string_view key) const {
    auto found = index.find(std::string(key));
    return found == index.end() ? nullptr : &entries[found->second].text;
}

std::string TextTable::LowerKey(std::string_view key) {
    std::string lower(key);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}
