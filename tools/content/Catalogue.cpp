#include "tools/content/Catalogue.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <sstream>

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

Result<bool> ParseFlag(const pugi::xml_node& node, const char* attribute, const std::string& where) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) {
        return false;
    }
    std::string value = Lower(a.value());
    if (value == "true") {
        return true;
    }
    if (value == "false") {
        return false;
    }
    return MakeError(where + ": " + attribute + "=\"" + a.value() + "\" is neither true nor false");
}

Result<int> ParseZ(const pugi::xml_node& node, const std::string& where) {
    pugi::xml_attribute a = node.attribute("z");
    if (!a) {
        return -1;
    }
    const char* text = a.value();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    bool whole = end != text && *end == '\0';
    if (!whole || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return MakeError(where + ": z=\"" + text + "\" is not a 32-bit integer");
    }
    return static_cast<int>(value);
}

// "file:line" of a node, for error messages.
std::string Where(const std::string& name, const pugi::xml_node& node, std::string_view text) {
    ptrdiff_t offset = node.offset_debug();
    int line = 1;
    for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i) {
        line += text[i] == '\n' ? 1 : 0;
    }
    return name + ":" + std::to_string(line);
}

Result<CatalogueLayer> ParseLayer(const pugi::xml_node& node, const std::string& where) {
    if (node.type() != pugi::node_element) {
        return MakeError(where + ": only layer elements may stand here");
    }
    CatalogueLayer layer;
    layer.title = node.attribute("file").value();
    AM_TRY_ASSIGN(layer.z, ParseZ(node, where));
    AM_TRY_ASSIGN(bool nullable, ParseFlag(node, "nullable", where));
    AM_TRY_ASSIGN(bool multiselect, ParseFlag(node, "multiselect", where));
    AM_TRY_ASSIGN(bool colorize, ParseFlag(node, "colorize", where));
    std::string tag = node.attribute("tag").value();
    layer.hasOwnTag = !tag.empty();
    layer.tag = tag.empty() ? layer.title : tag;
    layer.multiselect = multiselect;
    layer.nullable = nullable || multiselect;
    layer.colorize = colorize || layer.hasOwnTag;
    layer.colorizeManager = colorize;
    return layer;
}

void Inherit(const CatalogueLayer& parent, CatalogueLayer& child) {
    if (parent.nullable || parent.multiselect) {
        child.nullable = true;
    }
    if (parent.multiselect) {
        child.multiselect = true;
    }
}

} // namespace

Result<Catalogue> Catalogue::Parse(std::string_view text, const std::string& name) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments);
    if (!parsed) {
        return MakeError(name + ": " + parsed.description() + " at offset " + std::to_string(parsed.offset));
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "parts") {
        return MakeError(name + ": the document element must be <parts>");
    }
    Catalogue catalogue;
    std::set<std::string> titles;
    for (pugi::xml_node node : root.children()) {
        std::string where = Where(name, node, text);
        AM_TRY_ASSIGN(CatalogueLayer layer, ParseLayer(node, where));
        if (!titles.insert(layer.title).second) {
            return MakeError(where + ": two top-level layers share the file \"" + layer.title + "\"");
        }
        for (pugi::xml_node childNode : node.children()) {
            AM_TRY_ASSIGN(CatalogueLayer child, ParseLayer(childNode, Where(name, childNode, text)));
            Inherit(layer, child);
            layer.childs.push_back(std::move(child));
        }
        catalogue.layers.push_back(std::move(layer));
    }
    return catalogue;
}

Result<Catalogue> Catalogue::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return MakeError(path + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

const CatalogueLayer* Catalogue::Find(std::string_view title) const {
    for (const CatalogueLayer& layer : layers) {
        if (layer.title == title) {
            return &layer;
        }
    }
    return nullptr;
}

std::vector<const CatalogueLayer*> Catalogue::LeavesOf(const CatalogueLayer& layer) {
    std::vector<const CatalogueLayer*> leaves;
    if (layer.IsLeaf()) {
        leaves.push_back(&layer);
    }
    for (const CatalogueLayer& child : layer.childs) {
        leaves.push_back(&child);
    }
    return leaves;
}

std::vector<const CatalogueLayer*> Catalogue::Leaves() const {
    std::vector<const CatalogueLayer*> leaves;
    for (const CatalogueLayer& layer : layers) {
        for (const CatalogueLayer* leaf : LeavesOf(layer)) {
            leaves.push_back(leaf);
        }
    }
    std::stable_sort(leaves.begin(), leaves.end(),
                     [](const CatalogueLayer* a, const CatalogueLayer* b) { return a->z < b->z; });
    return leaves;
}
