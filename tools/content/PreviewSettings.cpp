#include "tools/content/PreviewSettings.h"

#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

namespace {

Result<std::vector<StagePart>> ParseStage(const std::string& text, const std::string& where) {
    std::vector<StagePart> stage;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        StagePart part;
        size_t colon = word.find(':');
        part.leaf = word.substr(0, colon);
        if (colon != std::string::npos && std::sscanf(word.c_str() + colon + 1, "%d", &part.part) != 1) {
            return MakeError(where + ": bad stage part \"" + word + "\"");
        }
        stage.push_back(part);
    }
    return stage;
}

Result<PreviewLayer> ParseLayer(const pugi::xml_node& node, const std::string& where) {
    PreviewLayer layer;
    std::string view = node.attribute("view").value();
    if (view != "auto") {
        SvgView v;
        if (std::sscanf(view.c_str(), "%lf %lf %lf", &v.x, &v.y, &v.size) != 3 || v.size <= 0) {
            return MakeError(where + ": view must be \"x y side\" or \"auto\"");
        }
        layer.view = v;
    }
    AM_TRY_ASSIGN(layer.stage, ParseStage(node.attribute("stage").value(), where));
    return layer;
}

} // namespace

Tint PreviewSettings::TintFor(const std::string& tag) const {
    auto it = tints.find(tag);
    return it == tints.end() ? Tint{} : it->second;
}

const PreviewLayer& PreviewSettings::LayerFor(const std::string& title) const {
    static const PreviewLayer whole{SvgView{}, {}};
    auto it = layers.find(title);
    return it == layers.end() ? whole : it->second;
}

std::optional<Tint> PreviewSettings::ParseColor(const std::string& text) {
    unsigned r = 0, g = 0, b = 0;
    if (text.size() != 7 || std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) != 3) {
        return std::nullopt;
    }
    return Tint{r / 255.0, g / 255.0, b / 255.0};
}

Result<PreviewSettings> PreviewSettings::Load(const std::string& path) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        return MakeError(path + ": " + parsed.description());
    }
    pugi::xml_node root = doc.child("previews");
    PreviewSettings settings;
    settings.size = root.attribute("size").as_int(settings.size);
    settings.margin = root.attribute("margin").as_double(settings.margin);
    settings.minimumAutoSide = root.attribute("minimumAutoSide").as_double(settings.minimumAutoSide);
    for (pugi::xml_node tint : root.children("tint")) {
        std::optional<Tint> color = ParseColor(tint.attribute("color").value());
        if (!color) {
            return MakeError(path + ": bad tint colour \"" + tint.attribute("color").value() + "\"");
        }
        settings.tints[tint.attribute("tag").value()] = *color;
    }
    for (pugi::xml_node node : root.children("layer")) {
        std::string title = node.attribute("title").value();
        AM_TRY_ASSIGN(settings.layers[title], ParseLayer(node, path + ": layer " + title));
    }
    return settings;
}
