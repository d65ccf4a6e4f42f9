#pragma once
// CharacterRules: what makes a believable random character for the contact sheet, read from
// content/art/characters.xml: colour palettes per colour tag, how often optional layers are worn,
// and kinds of parts that do not go together (a hat over a tall hair style, two pairs of glasses).

#include "platform/Result.h"
#include "tools/content/Raster.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct LayerRule {
    double chance = 1.0; // of wearing anything, for optional layers
    int first = 0;       // lowest part number drawn
    int most = 1;        // parts at most, for multi-select layers
};

struct CharacterRules {
    std::map<std::string, std::vector<Tint>> palettes; // colour tag -> colours to draw from
    std::map<std::string, LayerRule> layers;
    std::map<std::string, std::set<std::string>> kinds; // "title_n" -> kinds of that part
    std::map<std::string, double> weights;              // "title_n" -> how often, 1 when absent
    std::vector<std::pair<std::string, std::string>> clashes;

    const LayerRule& RuleFor(const std::string& title) const;
    std::set<std::string> KindsOf(const std::string& title, int n) const;
    double WeightOf(const std::string& title, int n) const;

    static Result<CharacterRules> Load(const std::string& path);
};
