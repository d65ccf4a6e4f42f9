#pragma once
// ContentPipeline: turns the content sources into the app's resources directory.
//
//   content/xml/*.xml               -> xml/*.xml (the catalogue "xml/avatar")
//   content/Localization/*          -> Localization/*
//   content/art/parts/<leaf>_<n>.svg -> images/<leaf>_<n>.png, cut to the smallest square around the
//                                      part, and one line of images/sizes.txt
//   (per top-level layer and part)  -> p/<title>_<n>.png, the grid preview
//   content/art/pictures/<path>.svg -> <path>.png at the SVG's own size (icons, MediaIcon, buttons,
//                                      cards, banners, loading frames, app icon)
//
// Every SVG of a part is drawn on the 1024 × 1024 avatar frame; all pictures render in parallel.

#include "platform/base/Result.h"
#include "tools/content/Catalogue.h"
#include "tools/content/PreviewSettings.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

struct PipelineReport {
    int parts = 0;
    int partPictures = 0;
    int previews = 0;
    int pictures = 0;
};

class ContentPipeline {
  public:
    ContentPipeline(std::filesystem::path contentDir, std::filesystem::path outputDir);

    // Renders and copies everything. What the previous run wrote is removed first, so nothing
    // stale survives; files of other tools in the output directory are left alone. Returns every
    // problem met (an empty list on success).
    std::vector<std::string> Build(PipelineReport& report);

    // The number of parts of a top-level layer: indices 0, 1, … for which some drawn layer of it
    // has an SVG, up to the first index without one.
    static int CountParts(const CatalogueLayer& layer, const std::filesystem::path& partsDir);
    static std::filesystem::path PartSvg(const std::filesystem::path& partsDir, const std::string& leaf,
                                         int n);

  private:
    struct PartJob {
        std::string leaf;
        int n = 0;
    };

    std::vector<std::string> CheckStrayParts(const Catalogue& catalogue) const;
    Status RenderPart(const PartJob& job, std::array<int, 3>& entry) const;
    Status RenderPreview(const Catalogue& catalogue, const PreviewSettings& settings,
                         const CatalogueLayer& layer, int n) const;
    Result<SvgView> AutoView(const CatalogueLayer& layer, int n, const PreviewSettings& settings) const;
    Status RenderPicture(const std::filesystem::path& svg) const;
    Status CopyTree(const std::filesystem::path& from, const std::filesystem::path& to) const;
    // Top-level entries of the output directory this pipeline writes.
    std::vector<std::string> OwnedEntries() const;
    void RemovePreviousOutput() const;
    Status WriteManifest() const;

    std::filesystem::path contentDir;
    std::filesystem::path outputDir;
    std::filesystem::path partsDir;
    std::filesystem::path picturesDir;
};
