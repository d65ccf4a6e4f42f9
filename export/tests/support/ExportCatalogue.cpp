#include "export/tests/support/ExportCatalogue.h"

#include "export/tests/CompositorPictures.h"
#include "platform/pictures/ImageCodec.h"

#include <cstdlib>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& file, const std::string& text) {
    WriteFile(file, std::vector<uint8_t>(text.begin(), text.end()));
}

// A folder for the whole test program, removed when it ends.
class TreeFolder {
  public:
    TreeFolder() {
        std::string pattern = (fs::temp_directory_path() / "am-export-tree-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            root = pattern;
        }
    }
    ~TreeFolder() { fs::remove_all(root); }
    fs::path root;
};

fs::path MakeTree(const std::string& name, const std::string& catalogue,
                  const std::vector<ExportCatalogue::Part>& parts,
                  const std::vector<std::pair<std::string, int>>& previews) {
    static TreeFolder folder;
    fs::path root = folder.root / name;
    ExportCatalogue::Write(root, catalogue, parts, previews);
    return root;
}

} // namespace

void ExportCatalogue::Write(const fs::path& root, const std::string& catalogue,
                            const std::vector<Part>& parts,
                            const std::vector<std::pair<std::string, int>>& previews) {
    WriteText(root / "xml/avatar.xml", catalogue);
    std::map<std::string, int> numbers;
    std::string sizes;
    uint32_t seed = 1;
    for (const Part& part : parts) {
        std::string key = part.leaf + "_" + std::to_string(numbers[part.leaf]++);
        WriteFile(root / ("images/" + key + ".png"),
                  *ImageCodec::EncodePng(*CompositorPictures::Noise(part.side, part.side, seed++, 40)));
        sizes += key + " " + std::to_string(part.entry[0]) + " " + std::to_string(part.entry[1]) + " " +
                 std::to_string(part.entry[2]) + "\n";
    }
    WriteText(root / "images/sizes.txt", sizes);
    std::vector<uint8_t> preview = *ImageCodec::EncodePng(Texture(2, 2));
    for (const auto& [title, count] : previews) {
        for (int n = 0; n < count; ++n) {
            WriteFile(root / ("p/" + title + "_" + std::to_string(n) + ".png"), preview);
        }
    }
}

namespace {

const char* const kFiveLayers = "<parts>\n"
                                "  <layer file=\"background\" z=\"0\"/>\n"
                                "  <layer file=\"body\" z=\"1\" tag=\"skin\"/>\n"
                                "  <layer file=\"eyes\" z=\"2\" nullable=\"true\">\n"
                                "    <layer file=\"eyewhite\" z=\"3\"/>\n"
                                "    <layer file=\"pupil\" z=\"4\" tag=\"iris\"/>\n"
                                "  </layer>\n"
                                "  <layer file=\"hair\" z=\"5\" nullable=\"true\" colorize=\"true\"/>\n"
                                "  <layer file=\"acc\" z=\"6\" multiselect=\"true\" colorize=\"true\"/>\n"
                                "</parts>\n";

// The parts of the five-layer catalogue; the standard one also has a half-size background (the
// fourth), which the sound one leaves out.
std::vector<ExportCatalogue::Part> FiveLayerParts(bool halfSizeBackground) {
    std::vector<ExportCatalogue::Part> parts = {
        {"background", 1024, {1024, 0, 0}}, {"background", 1024, {1024, 0, 0}},
        {"background", 1024, {1024, 0, 0}}, {"body", 300, {300, 362, 300}},
        {"body", 200, {200, 900, -50}},     {"eyewhite", 128, {128, 400, 380}},
        {"eyewhite", 96, {96, 420, 390}},   {"pupil", 64, {64, 430, 410}},
        {"pupil", 48, {48, 440, 420}},      {"hair", 512, {512, 256, -20}},
        {"hair", 700, {700, 0, 600}},       {"acc", 100, {100, 0, 0}},
        {"acc", 150, {150, -50, 700}},      {"acc", 90, {90, 500, 100}},
        {"acc", 40, {40, 1000, 980}},
    };
    if (halfSizeBackground) {
        parts.insert(parts.begin() + 3, {"background", 512, {512, 0, 0}});
    }
    return parts;
}

} // namespace

const fs::path& ExportCatalogue::Standard() {
    static const fs::path root =
        MakeTree("standard", kFiveLayers, FiveLayerParts(true),
                 {{"background", 4}, {"body", 2}, {"eyes", 2}, {"hair", 2}, {"acc", 4}});
    return root;
}

const fs::path& ExportCatalogue::Sound() {
    static const fs::path root =
        MakeTree("sound", kFiveLayers, FiveLayerParts(false),
                 {{"background", 3}, {"body", 2}, {"eyes", 2}, {"hair", 2}, {"acc", 4}});
    return root;
}

const fs::path& ExportCatalogue::TenLayers() {
    static const fs::path root = [] {
        std::string catalogue = "<parts>\n";
        std::vector<Part> parts;
        std::vector<std::pair<std::string, int>> previews;
        for (int i = 0; i < 10; ++i) {
            std::string title = "l" + std::to_string(i);
            catalogue += "  <layer file=\"" + title + "\" z=\"" + std::to_string(i) + "\"" +
                         (i < 3 ? " nullable=\"true\"" : "") + "/>\n";
            int side = i == 3 ? 1024 : 64; // the first layer with a part is the base
            parts.push_back({title, side, {side, 10 * i, 10 * i}});
            previews.emplace_back(title, 1);
        }
        return MakeTree("ten", catalogue + "</parts>\n", parts, previews);
    }();
    return root;
}

const fs::path& ExportCatalogue::NoPictures() {
    static const fs::path root =
        MakeTree("none",
                 "<parts>\n"
                 "  <layer file=\"first\" z=\"0\" nullable=\"true\"/>\n"
                 "  <layer file=\"second\" z=\"1\" nullable=\"true\"/>\n"
                 "</parts>\n",
                 {{"first", 64, {64, 0, 0}}, {"second", 64, {64, 0, 0}}}, {{"first", 1}, {"second", 1}});
    return root;
}
