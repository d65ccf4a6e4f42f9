#include "tools/contact_sheet/CharacterPicker.h"

#include <algorithm>

CharacterPicker::CharacterPicker(const AvatarComposer& c, const CharacterRules& r, unsigned seed)
    : composer(c), rules(r), random(seed) {}

int CharacterPicker::Uniform(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi - 1)(random);
}

bool CharacterPicker::Clashes(const std::set<std::string>& kinds, const std::set<std::string>& taken) const {
    for (const std::string& kind : kinds) {
        if (taken.count(kind)) {
            return true; // one part of each kind at most (one hat, one pair of glasses)
        }
        for (const auto& [a, b] : rules.clashes) {
            if ((kind == a && taken.count(b)) || (kind == b && taken.count(a))) {
                return true;
            }
        }
    }
    return false;
}

std::vector<int> CharacterPicker::PickParts(const CatalogueLayer& layer, const std::set<std::string>& taken) {
    const LayerRule& rule = rules.RuleFor(layer.title);
    int count = composer.PartCount(layer.title);
    std::vector<int> parts;
    if (count <= rule.first) {
        return parts;
    }
    bool wear = !layer.nullable || std::uniform_real_distribution<double>(0, 1)(random) < rule.chance;
    int wanted = wear ? (layer.multiselect ? Uniform(1, rule.most + 1) : 1) : 0;
    std::vector<double> weights;
    for (int n = rule.first; n < count; ++n) {
        auto seen = worn.find(layer.title + "_" + std::to_string(n));
        double repeats = seen == worn.end() ? 0 : seen->second;
        weights.push_back(rules.WeightOf(layer.title, n) / (1 + 2 * repeats));
    }
    std::discrete_distribution<int> draw(weights.begin(), weights.end());
    std::set<std::string> used = taken;
    for (int attempt = 0; attempt < 40 && static_cast<int>(parts.size()) < wanted; ++attempt) {
        int n = rule.first + draw(random);
        std::set<std::string> kinds = rules.KindsOf(layer.title, n);
        if (std::find(parts.begin(), parts.end(), n) != parts.end() || Clashes(kinds, used)) {
            continue;
        }
        parts.push_back(n);
        used.insert(kinds.begin(), kinds.end());
    }
    return parts;
}

AvatarChoice CharacterPicker::Next() {
    AvatarChoice choice;
    std::set<std::string> taken;
    for (const CatalogueLayer& layer : composer.GetCatalogue().Layers()) {
        std::vector<int> parts = PickParts(layer, taken);
        for (int n : parts) {
            std::set<std::string> kinds = rules.KindsOf(layer.title, n);
            taken.insert(kinds.begin(), kinds.end());
            ++worn[layer.title + "_" + std::to_string(n)];
        }
        choice.parts[layer.title] = parts;
    }
    for (const auto& [tag, palette] : rules.palettes) {
        if (!palette.empty()) {
            choice.colors[tag] = palette[static_cast<size_t>(Uniform(0, static_cast<int>(palette.size())))];
        }
    }
    return choice;
}
