// Fuzzes the catalogue reader. Accepted layers carry lines within the text, and top-level titles
// are unique.

#include "FuzzCheck.h"
#include "avatar/CatalogueReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

void CheckLines(const CatalogueEntry& entry, int lastLine) {
    FuzzCheck(entry.line >= 1 && entry.line <= lastLine, "a layer's line lies within the text");
    for (const CatalogueEntry& child : entry.children) {
        FuzzCheck(child.children.empty(), "layers below the second level are not read");
        CheckLines(child, lastLine);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<std::vector<CatalogueEntry>> layers = CatalogueReader::Parse(text, "fuzz/catalogue.xml");
    if (!layers) {
        FuzzCheck(!layers.error().empty(), "a refused catalogue says why");
        return 0;
    }
    int lastLine = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    std::set<std::string> titles;
    for (const CatalogueEntry& layer : *layers) {
        FuzzCheck(titles.insert(layer.title).second, "top-level titles are unique");
        CheckLines(layer, lastLine);
    }
    return 0;
}
