#include "tools/content/ContentPipeline.h"

#include "tools/content/JobPool.h"
#include "tools/content/PartCrop.h"
#include "tools/content/PngFile.h"
#include "tools/content/SizesTable.h"
#include "tools/content/SvgRenderer.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr int kFrame = 1024;
constexpr const char* kManifest = ".am-content-outputs"; // top-level entries written by the last build

Status WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        return MakeError(path.string() + ": cannot be written");
    }
    return Status::Ok();
}

const CatalogueLayer* FindLeaf(const Catalogue& catalogue, const std::string& title) {
    for (const CatalogueLayer* leaf : catalogue.Leaves()) {
        if (leaf->title == title) {
            return leaf;
        }
    }
    return nullptr;
}

} // namespace

ContentPipeline::ContentPipeline(fs::path content, fs::path output)
    : contentDir(std::move(content)), outputDir(std::move(output)), partsDir(contentDir / "art" / "parts"),
      picturesDir(contentDir / "art" / "pictures") {}

fs::path ContentPipeline::PartSvg(const fs::path& dir, const std::string& leaf, int n) {
    return dir / (leaf + "_" + std::to_string(n) + ".svg");
}

int ContentPipeline::CountParts(const CatalogueLayer& layer, const fs::path& dir) {
    std::vector<const CatalogueLayer*> leaves = Catalogue::LeavesOf(layer);
    int n = 0;
    while (n < 1000 && std::any_of(leaves.begin(), leaves.end(), [&](const CatalogueLayer* leaf) {
               return fs::exists(PartSvg(dir, leaf->title, n));
           })) {
        ++n;
    }
    return n;
}

std::vector<std::string> ContentPipeline::CheckStrayParts(const Catalogue& catalogue) const {
    std::set<std::string> expected;
    for (const CatalogueLayer& layer : catalogue.Layers()) {
        int count = CountParts(layer, partsDir);
        for (const CatalogueLayer* leaf : Catalogue::LeavesOf(layer)) {
            for (int n = 0; n < count; ++n) {
                expected.insert(PartSvg(partsDir, leaf->title, n).filename().string());
            }
        }
    }
    std::vector<std::string> problems;
    for (const fs::directory_entry& entry : fs::directory_iterator(partsDir)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".svg" && !expected.count(name)) {
            problems.push_back(entry.path().string() +
                               ": no catalogue layer uses this part (or a part before it is missing)");
        }
    }
    return problems;
}

Status ContentPipeline::RenderPart(const PartJob& job, std::array<int, 3>& entry) const {
    fs::path svg = PartSvg(partsDir, job.leaf, job.n);
    AM_TRY_ASSIGN(Raster raster, SvgRenderer::Render(svg.string()));
    if (raster.Width() != kFrame || raster.Height() != kFrame) {
        return MakeError(svg.string() + ": a part is drawn on the 1024 x 1024 avatar frame");
    }
    std::optional<PixelBox> bounds = PartCrop::VisibleBounds(raster);
    if (!bounds) {
        return MakeError(svg.string() + ": the part draws nothing");
    }
    PartSquare square = PartCrop::SquareAround(*bounds, kFrame);
    entry = {square.side, square.FromRight(kFrame), square.FromTop()};
    fs::path png = outputDir / "images" / (job.leaf + "_" + std::to_string(job.n) + ".png");
    return PngFile::Write(png.string(), raster, PixelBox{square.x, square.y, square.side, square.side});
}

Result<SvgView> ContentPipeline::AutoView(const CatalogueLayer& layer, int n,
                                          const PreviewSettings& settings) const {
    constexpr int kProbe = 256;
    std::optional<PixelBox> all;
    for (const CatalogueLayer* leaf : Catalogue::LeavesOf(layer)) {
        fs::path svg = PartSvg(partsDir, leaf->title, n);
        if (!fs::exists(svg)) {
            continue;
        }
        AM_TRY_ASSIGN(Raster probe, SvgRenderer::RenderView(svg.string(), SvgView{}, kProbe));
        std::optional<PixelBox> box = PartCrop::VisibleBounds(probe);
        if (box && !all) {
            all = box;
        } else if (box) {
            int right = std::max(all->x + all->width, box->x + box->width);
            int bottom = std::max(all->y + all->height, box->y + box->height);
            all->x = std::min(all->x, box->x);
            all->y = std::min(all->y, box->y);
            all->width = right - all->x;
            all->height = bottom - all->y;
        }
    }
    if (!all) {
        return SvgView{};
    }
    double unit = double(kFrame) / kProbe;
    double side = std::max(all->width, all->height) * unit * (1 + 2 * settings.margin);
    side = std::clamp(side, settings.minimumAutoSide, double(kFrame));
    double cx = (all->x + all->width / 2.0) * unit, cy = (all->y + all->height / 2.0) * unit;
    return SvgView{std::clamp(cx - side / 2, 0.0, kFrame - side),
                   std::clamp(cy - side / 2, 0.0, kFrame - side), side};
}

Status ContentPipeline::RenderPreview(const Catalogue& catalogue, const PreviewSettings& settings,
                                      const CatalogueLayer& layer, int n) const {
    const PreviewLayer& preview = settings.LayerFor(layer.title);
    SvgView view;
    if (preview.view) {
        view = *preview.view;
    } else {
        AM_TRY_ASSIGN(view, AutoView(layer, n, settings));
    }
    struct Drawn {
        const CatalogueLayer* leaf;
        int part;
    };
    std::vector<Drawn> drawn;
    for (const StagePart& stage : preview.stage) {
        const CatalogueLayer* leaf = FindLeaf(catalogue, stage.leaf);
        if (!leaf) {
            return MakeError("previews: layer " + layer.title + " is staged on an unknown layer " +
                             stage.leaf);
        }
        drawn.push_back({leaf, stage.part});
    }
    for (const CatalogueLayer* leaf : Catalogue::LeavesOf(layer)) {
        drawn.push_back({leaf, n});
    }
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const Drawn& a, const Drawn& b) { return a.leaf->z < b.leaf->z; });
    Raster picture(settings.size, settings.size);
    for (const Drawn& d : drawn) {
        fs::path svg = PartSvg(partsDir, d.leaf->title, d.part);
        if (!fs::exists(svg)) {
            continue;
        }
        AM_TRY_ASSIGN(Raster part, SvgRenderer::RenderView(svg.string(), view, settings.size));
        part.Multiply(settings.TintFor(d.leaf->tag));
        picture.DrawOver(part, 0, 0);
    }
    fs::path png = outputDir / "p" / (layer.title + "_" + std::to_string(n) + ".png");
    return PngFile::Write(png.string(), picture);
}

Status ContentPipeline::RenderPicture(const fs::path& svg) const {
    AM_TRY_ASSIGN(Raster raster, SvgRenderer::Render(svg.string()));
    fs::path png = outputDir / fs::relative(svg, picturesDir).replace_extension(".png");
    std::error_code error;
    fs::create_directories(png.parent_path(), error);
    return PngFile::Write(png.string(), raster);
}

std::vector<std::string> ContentPipeline::OwnedEntries() const {
    std::vector<std::string> entries = {"images", "p", "xml", "Localization"};
    if (fs::exists(picturesDir)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(picturesDir)) {
            std::string name = entry.path().filename().string();
            if (entry.is_directory()) {
                entries.push_back(name);
            } else if (entry.path().extension() == ".svg") {
                entries.push_back(entry.path().stem().string() + ".png");
            }
        }
    }
    return entries;
}

void ContentPipeline::RemovePreviousOutput() const {
    // Only what this pipeline wrote last time (and will write now) goes: other tools may keep
    // their own files in the same resources directory.
    std::vector<std::string> entries = OwnedEntries();
    std::ifstream manifest(outputDir / kManifest);
    for (std::string line; std::getline(manifest, line);) {
        if (!line.empty() && line.find('/') == std::string::npos && line != "." && line != "..") {
            entries.push_back(line);
        }
    }
    std::error_code error;
    for (const std::string& entry : entries) {
        fs::remove_all(outputDir / entry, error);
    }
}

Status ContentPipeline::WriteManifest() const {
    std::string text;
    for (const std::string& entry : OwnedEntries()) {
        text += entry + "\n";
    }
    return WriteText(outputDir / kManifest, text);
}

Status ContentPipeline::CopyTree(const fs::path& from, const fs::path& to) const {
    if (!fs::exists(from)) {
        return Status::Ok();
    }
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) {
        return MakeError(from.string() + ": cannot be copied to " + to.string() + ": " + error.message());
    }
    return Status::Ok();
}

std::vector<std::string> ContentPipeline::Build(PipelineReport& report) {
    Result<Catalogue> catalogue = Catalogue::Load((contentDir / "xml" / "avatar.xml").string());
    if (!catalogue) {
        return {catalogue.error()};
    }
    Result<PreviewSettings> settings = PreviewSettings::Load((contentDir / "art" / "previews.xml").string());
    if (!settings) {
        return {settings.error()};
    }
    std::vector<std::string> problems = CheckStrayParts(*catalogue);
    if (!problems.empty()) {
        return problems;
    }
    std::error_code error;
    RemovePreviousOutput();
    for (const char* sub : {"images", "p", "xml"}) {
        fs::create_directories(outputDir / sub, error);
    }
    if (error) {
        return {outputDir.string() + ": cannot be created: " + error.message()};
    }

    std::vector<PartJob> parts;
    std::vector<JobPool::Job> jobs;
    for (const CatalogueLayer& layer : catalogue->Layers()) {
        int count = CountParts(layer, partsDir);
        report.parts += count;
        for (int n = 0; n < count; ++n) {
            for (const CatalogueLayer* leaf : Catalogue::LeavesOf(layer)) {
                if (fs::exists(PartSvg(partsDir, leaf->title, n))) {
                    parts.push_back({leaf->title, n});
                }
            }
            jobs.push_back([this, &catalogue, &settings, &layer, n] {
                return RenderPreview(*catalogue, *settings, layer, n);
            });
        }
        if (count == 0) {
            problems.push_back("layer " + layer.title + " has no parts in " + partsDir.string());
        }
    }
    report.previews = static_cast<int>(jobs.size());
    std::vector<std::array<int, 3>> entries(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        jobs.push_back([this, &parts, &entries, i] { return RenderPart(parts[i], entries[i]); });
    }
    if (fs::exists(picturesDir)) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(picturesDir)) {
            if (entry.path().extension() == ".svg") {
                jobs.push_back([this, svg = entry.path()] { return RenderPicture(svg); });
                ++report.pictures;
            }
        }
    }
    report.partPictures = static_cast<int>(parts.size());
    std::vector<std::string> failed = JobPool::Run(jobs);
    problems.insert(problems.end(), failed.begin(), failed.end());

    SizesTable sizes;
    for (size_t i = 0; i < parts.size(); ++i) {
        sizes.Add(parts[i].leaf + "_" + std::to_string(parts[i].n), entries[i]);
    }
    for (Status status :
         {WriteText(outputDir / "images" / "sizes.txt", sizes.Format()),
          CopyTree(contentDir / "xml", outputDir / "xml"),
          CopyTree(contentDir / "Localization", outputDir / "Localization"), WriteManifest()}) {
        if (!status) {
            problems.push_back(status.error());
        }
    }
    return problems;
}
