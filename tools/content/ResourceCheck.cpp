#include "tools/content/ResourceCheck.h"

#include "tools/content/Catalogue.h"
#include "tools/content/PngFile.h"
#include "tools/content/SizesTable.h"

#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int kFrame = 1024;

struct Checker {
    fs::path dir;
    std::vector<std::string> problems;
    std::set<std::string> seenPictures;

    void Problem(std::string text) { problems.push_back(std::move(text)); }
    bool Exists(const std::string& resource) const { return fs::exists(dir / (resource + ".png")); }

    int CountPreviews(const std::string& title) const {
        int n = 0;
        while (n < 1000 && Exists("p/" + title + "_" + std::to_string(n))) {
            ++n;
        }
        return n;
    }

    void CheckPicture(const std::string& key, const SizesTable& sizes, bool fullFrame) {
        std::string path = (dir / "images" / (key + ".png")).string();
        seenPictures.insert(key);
        const SizesTable::Entry* entry = sizes.Find(key);
        if (!entry) {
            Problem(path + ": no entry in images/sizes");
            return;
        }
        Result<std::pair<int, int>> size = PngFile::ReadSize(path);
        if (!size) {
            Problem(size.error());
            return;
        }
        auto [w, h] = *size;
        auto [side, fromRight, fromTop] = *entry;
        if (w != h || w != side) {
            Problem(path + ": " + std::to_string(w) + "x" + std::to_string(h) +
                    " is not the square of side " + std::to_string(side) + " the sizes table gives");
        }
        if (fromRight < 0 || fromTop < 0 || side + fromRight > kFrame || side + fromTop > kFrame) {
            Problem(path + ": placed outside the 1024 x 1024 frame");
        }
        if (fullFrame && side != kFrame) {
            Problem(path + ": the lowest layer's parts must fill the whole frame (the export draws on them)");
        }
    }

    void CheckLayer(const CatalogueLayer& layer, const SizesTable& sizes, const std::string& baseLeaf) {
        int count = CountPreviews(layer.title);
        if (count == 0) {
            Problem("layer " + layer.title + ": no preview p/" + layer.title + "_0");
        }
        for (const char* suffix : {"", "_fill"}) {
            if (!Exists("icons/" + layer.title + suffix)) {
                Problem("layer " + layer.title + ": no tab icon icons/" + layer.title + suffix);
            }
        }
        for (int n = 0; n < count; ++n) {
            bool shown = false;
            for (const CatalogueLayer* leaf : Catalogue::LeavesOf(layer)) {
                std::string key = leaf->title + "_" + std::to_string(n);
                if (Exists("images/" + key)) {
                    shown = true;
                    CheckPicture(key, sizes, leaf->title == baseLeaf);
                }
            }
            if (!shown) {
                Problem("layer " + layer.title + ": part " + std::to_string(n) +
                        " has a preview but no picture");
            }
        }
    }

    void CheckStrays(const SizesTable& sizes) {
        for (const auto& [key, entry] : sizes.Entries()) {
            if (!seenPictures.count(key)) {
                Problem("images/sizes: " + key + " belongs to no part of the catalogue");
            }
        }
        for (const fs::directory_entry& file : fs::directory_iterator(dir / "images")) {
            std::string stem = file.path().stem().string();
            if (file.path().extension() == ".png" && !seenPictures.count(stem)) {
                Problem(file.path().string() + ": belongs to no part of the catalogue");
            }
        }
    }
};

Result<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return MakeError(path.string() + ": missing");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::vector<std::string> ResourceCheck::Run(const fs::path& resources) {
    Result<Catalogue> catalogue = Catalogue::Load((resources / "xml" / "avatar.xml").string());
    if (!catalogue) {
        return {catalogue.error()};
    }
    Result<std::string> text = ReadText(resources / "images" / "sizes.txt");
    if (!text) {
        return {text.error()};
    }
    Result<SizesTable> sizes = SizesTable::Parse(*text, "images/sizes");
    if (!sizes) {
        return {sizes.error()};
    }
    Checker checker{resources, {}, {}};
    std::vector<const CatalogueLayer*> leaves = catalogue->Leaves();
    std::string baseLeaf = leaves.empty() ? "" : leaves.front()->title;
    if (catalogue->Layers().empty()) {
        checker.Problem("xml/avatar: the catalogue has no layers");
    }
    for (const CatalogueLayer& layer : catalogue->Layers()) {
        checker.CheckLayer(layer, *sizes, baseLeaf);
    }
    checker.CheckStrays(*sizes);
    if (!checker.Exists("MediaIcon")) {
        checker.Problem("MediaIcon: the gallery cell picture is missing");
    }
    return checker.problems;
}
