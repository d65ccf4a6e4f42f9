#pragma once
// CharacterPicker: draws one coherent random character: a part for every layer (optional layers
// only sometimes), no two parts of clashing kinds, and one colour per colour tag from its palette,
// so skin, hair with brows and beard, eyes and clothes each share one colour. Parts already worn by
// earlier characters are drawn less often, so that a sheet shows the catalogue's variety.

#include "tools/contact_sheet/AvatarComposer.h"
#include "tools/contact_sheet/CharacterRules.h"

#include <random>

class CharacterPicker {
  public:
    CharacterPicker(const AvatarComposer& composer, const CharacterRules& rules, unsigned seed);

    AvatarChoice Next();

  private:
    std::vector<int> PickParts(const CatalogueLayer& layer, const std::set<std::string>& taken);
    bool Clashes(const std::set<std::string>& kinds, const std::set<std::string>& taken) const;
    int Uniform(int lo, int hi); // lo … hi − 1

    const AvatarComposer& composer;
    const CharacterRules& rules;
    std::mt19937 random;
    std::map<std::string, int> worn; // "title_n" -> characters that wore it so far
};
