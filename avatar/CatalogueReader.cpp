#include "avatar/CatalogueReader.h"

#include "avatar/InvariantNumber.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

// Builds errors that name the resource and the line of an offset into its text.
class Faults {
  public:
    Faults(std::string_view text, std::string_view resourceName) : text(text), resourceName(resourceName) {}

    int LineOf(std::ptrdiff_t offset) const {
        std::size_t end =
            std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text.size());
        return 1 + static_cast<int>(
                       std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    }
    Error At(std::ptrdiff_t offset, const std::string& what) const {
        return MakeError(std::string(resourceName) + " line " + std::to_string(LineOf(offset)) + ": " + what);
    }
    Error At(const pugi::xml_node& node, const std::string& what) const {
        return At(node.offset_debug(), what);
    }

  private:
    std::string_view text;
    std::string_view resourceName;
};

std::string Lowercase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string Describe(const pugi::xml_node& node) {
    switch (node.type()) {
    case pugi::node_comment:
        return "a comment";
    case pugi::node_pcdata:
    case pugi::node_cdata:
        return "text";
    case pugi::node_pi:
        return "a processing instruction";
    default:
        return "a node that is not an element";
    }
}

std::string ElementName(const pugi::xml_node& element) {
    std::string name = "<" + std::string(element.name());
    if (pugi::xml_attribute file = element.attribute("file")) {
        name += " file=\"" + std::string(file.value()) + "\"";
    }
    return name + ">";
}

// Reads one flag attribute into `value`; absent keeps the default.
Status ReadFlag(const pugi::xml_node& element, const char* name, bool& value, const Faults& faults) {
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) {
        return Status::Ok();
    }
    std::string text = Lowercase(attribute.value());
    if (text != "true" && text != "false") {
        return faults.At(element, ElementName(element) + ": " + name + " \"" + attribute.value() +
                                      "\" is neither true nor false");
    }
    value = text == "true";
    return Status::Ok();
}

Result<CatalogueEntry> ReadLayer(const pugi::xml_node& element, const Faults& faults) {
    CatalogueEntry entry;
    entry.line = faults.LineOf(element.offset_debug());
    entry.title = element.attribute("file").value();
    entry.tag = element.attribute("tag").value();
    if (pugi::xml_attribute z = element.attribute("z")) {
        std::optional<std::int32_t> number = InvariantNumber::ParseInt32(z.value());
        if (!number) {
            return faults.At(element,
                             ElementName(element) + ": z \"" + z.value() + "\" is not a 32-bit integer");
        }
        entry.z = *number;
    }
    const std::pair<const char*, bool*> flags[] = {
        {"nullable", &entry.nullable}, {"multiselect", &entry.multiselect}, {"colorize", &entry.colorize}};
    for (auto [name, value] : flags) {
        AM_TRY(ReadFlag(element, name, *value, faults));
    }
    return entry;
}

Status ExpectElement(const pugi::xml_node& node, const pugi::xml_node& parent, const Faults& faults) {
    if (node.type() == pugi::node_element) {
        return Status::Ok();
    }
    return faults.At(node,
                     Describe(node) + " under " + ElementName(parent) + " where a layer element belongs");
}

// A layer element and its child elements; deeper nodes are not read.
Result<CatalogueEntry> ReadTopLevel(const pugi::xml_node& element, const Faults& faults) {
    AM_TRY_ASSIGN(CatalogueEntry entry, ReadLayer(element, faults));
    for (const pugi::xml_node& node : element.children()) {
        AM_TRY(ExpectElement(node, element, faults));
        AM_TRY_ASSIGN(CatalogueEntry child, ReadLayer(node, faults));
        entry.children.push_back(std::move(child));
    }
    return entry;
}

} // namespace

Result<std::vector<CatalogueEntry>> CatalogueReader::Parse(std::string_view text,
                                                           std::string_view resourceName) {
    Faults faults(text, resourceName);
    pugi::xml_document document;
    // Comments and processing instructions are kept so that they can be refused where layers belong.
    unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
    pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        return faults.At(parsed.offset, std::string("the XML does not parse: ") + parsed.description());
    }
    pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "parts") {
        return faults.At(root, "the document element is <" + std::string(root.name()) + ">, not <parts>");
    }
    std::vector<CatalogueEntry> layers;
    std::unordered_map<std::string, int> firstLines;
    for (const pugi::xml_node& node : root.children()) {
        AM_TRY(ExpectElement(node, root, faults));
        AM_TRY_ASSIGN(CatalogueEntry layer, ReadTopLevel(node, faults));
        auto [known, added] = firstLines.emplace(layer.title, layer.line);
        if (!added) {
            return faults.At(node, "a second top-level layer with file \"" + layer.title +
                                       "\" (the first is on line " + std::to_string(known->second) + ")");
        }
        layers.push_back(std::move(layer));
    }
    return layers;
}
