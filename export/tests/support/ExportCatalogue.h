#pragma once
// ExportCatalogue: resource trees for the export tests, written once per test program into a
// temporary folder: the catalogue, seeded noise part pictures of chosen sides (transparent, opaque
// and half-transparent runs, colour under clear pixels too), their sizes entries and the previews
// that give each top-level layer its part count.
//
// Standard(): the usual export avatar, leaves in drawing order:
//   background  z 0  mandatory; parts 0–2 1024 × 1024, part 3 only 512 × 512
//   body        z 1  mandatory, tag "skin"; part 0 300 wide inside the frame, part 1 200 wide
//                    reaching past the left edge (and above the top)
//   eyewhite    z 3  } children of the nullable "eyes" (z 2), 2 parts
//   pupil       z 4  } (tag "iris")
//   hair        z 5  nullable, colorize; part 1 reaches below the bottom
//   acc         z 6  multiselect, colorize; part 0 at the top-right corner, part 1 past the right edge
// Sound(): the same layers without the small background, so that every random avatar composes.
// TenLayers(): "l0" … "l9" at z 0 … 9, one part each; l0 … l2 nullable (so empty at first), l3 the
// 1024 × 1024 base, the others 64 wide.
// NoPictures(): two nullable layers, nothing shown at start.

#include "avatar/SizesTable.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ExportCatalogue {
  public:
    static const std::filesystem::path& Standard();
    static const std::filesystem::path& Sound();
    static const std::filesystem::path& TenLayers();
    static const std::filesystem::path& NoPictures();

    struct Part {
        std::string leaf;
        int side;
        SizesEntry entry;
    };
    // Writes a tree: the catalogue text, the parts (numbered per leaf in order) with their entries,
    // and `previews` previews for each top-level title given.
    static void Write(const std::filesystem::path& root, const std::string& catalogue,
                      const std::vector<Part>& parts,
                      const std::vector<std::pair<std::string, int>>& previews);
};
