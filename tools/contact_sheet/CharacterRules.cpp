#include "tools/contact_sheet/CharacterRules.h"

#include "tools/content/PreviewSettings.h"

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

} // namespace

const LayerRule& CharacterRules::RuleFor(const std::string& title) const {
    static const LayerRule always;
    auto it = layers.find(title);
    return it == layers.end() ? always : it->second;
}

std::set<std::string> CharacterRules::KindsOf(const std::string& title, int n) const {
    auto it = kinds.find(title + "_" + std::to_string(n));
    return it == kinds.end() ? std::set<std::string>{} : it->second;
}

double CharacterRules::WeightOf(const std::string& title, int n) const {
    auto it = weights.find(title + "_" + std::to_string(n));
    return it == weights.end() ? 1.0 : it->second;
}

Result<CharacterRules> CharacterRules::Load(const std::string& path) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        return MakeError(path + ": " + parsed.description());
    }
    pugi::xml_node root = doc.child("characters");
    CharacterRules rules;
    for (pugi::xml_node palette : root.children("palette")) {
        std::vector<Tint>& colors = rules.palettes[palette.attribute("tag").value()];
        for (const std::string& word : Words(palette.text().get())) {
            std::optional<Tint> color = PreviewSettings::ParseColor(word);
            if (!color) {
                return MakeError(path + ": bad colour \"" + word + "\"");
            }
            colors.push_back(*color);
        }
    }
    for (pugi::xml_node layer : root.children("layer")) {
        LayerRule& rule = rules.layers[layer.attribute("title").value()];
        rule.chance = layer.attribute("chance").as_double(1.0);
        rule.first = layer.attribute("first").as_int(0);
        rule.most = layer.attribute("most").as_int(1);
    }
    for (pugi::xml_node part : root.children("part")) {
        std::string key = std::string(part.attribute("layer").value()) + "_" + part.attribute("n").value();
        if (part.attribute("weight")) {
            rules.weights[key] = std::max(0.0, part.attribute("weight").as_double(1.0));
        }
        for (const std::string& kind : Words(part.attribute("kinds").value())) {
            rules.kinds[key].insert(kind);
        }
    }
    for (pugi::xml_node clash : root.children("clash")) {
        rules.clashes.emplace_back(clash.attribute("a").value(), clash.attribute("b").value());
    }
    return rules;
}
