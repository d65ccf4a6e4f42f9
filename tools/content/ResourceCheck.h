#pragma once
// ResourceCheck: verifies a built resources directory the way the app relies on it: the catalogue
// parses, every top-level layer has previews and both tab icons, every part picture has a sizes
// entry and a square picture inside the 1024 × 1024 frame, the lowest layer can serve as the
// export's full-frame base, and the gallery cell picture exists.

#include <filesystem>
#include <string>
#include <vector>

class ResourceCheck {
  public:
    // Every problem found; empty when the directory is sound.
    static std::vector<std::string> Run(const std::filesystem::path& resources);
};
