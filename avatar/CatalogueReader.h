#pragma once
// CatalogueReader: reads the catalogue of layers, an XML document whose element <parts> holds one
// element per top-level layer, each holding one element per child layer. A layer is read through its
// attributes only (names case-sensitive, others ignored):
//   file         the title (default empty)
//   z            decimal 32-bit stacking order (default -1)
//   tag          colour tag (default empty: the title)
//   nullable     "true" / "false" in any letter case (default false)
//   multiselect  the same; also makes the layer nullable
//   colorize     the same; the layer gets a palette tab, and is coloured and saved
// The whole document is checked before anything is built, so a fault never leaves half a catalogue.

#include "platform/base/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One layer element as the catalogue gives it, before the flags are combined (see Layers).
struct CatalogueEntry {
    std::string title;
    std::int32_t z = -1;
    std::string tag; // empty when the element gives none
    bool nullable = false;
    bool multiselect = false;
    bool colorize = false;
    int line = 0; // of the element in the catalogue text, for messages
    std::vector<CatalogueEntry> children;
};

class CatalogueReader {
  public:
    // The top-level layers in document order, or an error naming the resource and the line of the
    // fault: XML that does not parse, a document element other than <parts>, a node that is not an
    // element where a layer is expected (a comment, text), a z that is not a 32-bit integer, a flag
    // other than true or false, two top-level layers with the same file.
    static Result<std::vector<CatalogueEntry>> Parse(std::string_view text, std::string_view resourceName);
};
