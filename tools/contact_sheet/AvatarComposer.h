#pragma once
// AvatarComposer: draws an avatar from the built resources the way the app composes its export:
// every drawn layer in ascending z, each selected part picture multiplied by its colour and placed
// by the sizes table (distance from the right and top edges of the 1024 × 1024 frame).

#include "platform/Result.h"
#include "tools/content/Catalogue.h"
#include "tools/content/Raster.h"
#include "tools/content/SizesTable.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct AvatarChoice {
    std::map<std::string, std::vector<int>> parts; // top-level title -> selected part numbers
    std::map<std::string, Tint> colors;            // colour tag (or per-part picture name) -> tint
};

class AvatarComposer {
  public:
    static Result<AvatarComposer> Open(const std::filesystem::path& resources);

    const Catalogue& GetCatalogue() const { return catalogue; }
    // The number of parts of a top-level layer (its previews).
    int PartCount(const std::string& title) const;

    // The composed 1024 × 1024 avatar.
    Result<Raster> Compose(const AvatarChoice& choice);

  private:
    Result<const Raster*> Picture(const std::string& key);

    std::filesystem::path dir;
    Catalogue catalogue;
    SizesTable sizes;
    std::map<std::string, int> partCounts;
    std::map<std::string, std::unique_ptr<Raster>> pictures;
};
