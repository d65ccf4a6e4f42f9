#include "tools/contact_sheet/AvatarComposer.h"

#include "tools/content/PngFile.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int kFrame = 1024;

const CatalogueLayer* TopLevelOf(const Catalogue& catalogue, const CatalogueLayer* leaf) {
    for (const CatalogueLayer& layer : catalogue.Layers()) {
        for (const CatalogueLayer* l : Catalogue::LeavesOf(layer)) {
            if (l == leaf) {
                return &layer;
            }
        }
    }
    return nullptr;
}

} // namespace

Result<AvatarComposer> AvatarComposer::Open(const fs::path& resources) {
    AvatarComposer composer;
    composer.dir = resources;
    Result<Catalogue> catalogue = Catalogue::Load((resources / "xml" / "avatar.xml").string());
    if (!catalogue) {
        return MakeError(catalogue.error());
    }
    composer.catalogue = std::move(*catalogue);
    std::ifstream in(resources / "images" / "sizes.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Result<SizesTable> sizes = SizesTable::Parse(text.str(), "images/sizes");
    if (!in || !sizes) {
        return MakeError(in ? sizes.error() : (resources / "images" / "sizes.txt").string() + ": missing");
    }
    composer.sizes = std::move(*sizes);
    for (const CatalogueLayer& layer : composer.catalogue.Layers()) {
        int n = 0;
        while (fs::exists(resources / "p" / (layer.title + "_" + std::to_string(n) + ".png"))) {
            ++n;
        }
        composer.partCounts[layer.title] = n;
    }
    return composer;
}

int AvatarComposer::PartCount(const std::string& title) const {
    auto it = partCounts.find(title);
    return it == partCounts.end() ? 0 : it->second;
}

Result<const Raster*> AvatarComposer::Picture(const std::string& key) {
    auto it = pictures.find(key);
    if (it != pictures.end()) {
        return it->second.get();
    }
    fs::path path = dir / "images" / (key + ".png");
    std::unique_ptr<Raster> picture;
    if (fs::exists(path)) {
        Result<Raster> read = PngFile::Read(path.string());
        if (!read) {
            return MakeError(read.error());
        }
        picture = std::make_unique<Raster>(std::move(*read));
    }
    const Raster* result = picture.get();
    pictures[key] = std::move(picture);
    return result;
}

Result<Raster> AvatarComposer::Compose(const AvatarChoice& choice) {
    Raster canvas(kFrame, kFrame);
    for (const CatalogueLayer* leaf : catalogue.Leaves()) {
        const CatalogueLayer* top = TopLevelOf(catalogue, leaf);
        auto selected = choice.parts.find(top->title);
        if (selected == choice.parts.end()) {
            continue;
        }
        for (int n : selected->second) {
            std::string key = leaf->title + "_" + std::to_string(n);
            Result<const Raster*> picture = Picture(key);
            if (!picture) {
                return MakeError(picture.error());
            }
            const SizesTable::Entry* entry = sizes.Find(key);
            if (!*picture || !entry) {
                continue;
            }
            Raster tinted = (*picture)->Copy(PixelBox{0, 0, (*picture)->Width(), (*picture)->Height()});
            auto perPart = choice.colors.find(top->title + "_" + std::to_string(n));
            auto byTag = choice.colors.find(leaf->tag);
            if (top->multiselect && perPart != choice.colors.end()) {
                tinted.Multiply(perPart->second);
            } else if (byTag != choice.colors.end()) {
                tinted.Multiply(byTag->second);
            }
            canvas.DrawOver(tinted, kFrame - (*entry)[0] - (*entry)[1], (*entry)[2]);
        }
    }
    return canvas;
}
