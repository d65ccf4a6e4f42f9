#include "avatar/tests/support/TestCatalogue.h"

#include "platform/pictures/ImageCodec.h"
#include "platform/pictures/Texture.h"

#include <fstream>

namespace {

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Png(int width, int height, RgbaColor color) {
    Texture texture(width, height);
    texture.SetPixels(std::vector<RgbaColor>(static_cast<size_t>(width * height), color));
    std::vector<uint8_t> bytes = *ImageCodec::EncodePng(texture);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

void TestCatalogue::Standard() {
    Clear();
    catalogue = "<parts>\n"
                "  <layer file=\"background\" z=\"0\"/>\n"
                "  <layer file=\"body\" z=\"1\" tag=\"skin\"/>\n"
                "  <layer file=\"ears\" z=\"2\" tag=\"skin\"/>\n"
                "  <layer file=\"eyes\" z=\"3\" nullable=\"true\">\n"
                "    <layer file=\"eyewhite\" z=\"4\"/>\n"
                "    <layer file=\"pupil\" z=\"5\" tag=\"iris\"/>\n"
                "  </layer>\n"
                "  <layer file=\"hair\" z=\"6\" nullable=\"true\" colorize=\"true\"/>\n"
                "  <layer file=\"acc\" z=\"7\" multiselect=\"true\" colorize=\"true\"/>\n"
                "</parts>\n";
    const std::pair<const char*, int> leaves[] = {
        {"background", 4}, {"body", 2}, {"ears", 2}, {"eyewhite", 3}, {"pupil", 3}, {"hair", 4}, {"acc", 6}};
    for (auto [title, count] : leaves) {
        AddPictures(title, count);
    }
    const std::pair<const char*, int> tops[] = {{"background", 4}, {"body", 2}, {"ears", 2},
                                                {"eyes", 3},       {"hair", 4}, {"acc", 6}};
    for (auto [title, count] : tops) {
        AddPreviews(title, count);
    }
}

void TestCatalogue::AddPictures(const std::string& title, int count) {
    for (int n = 0; n < count; ++n) {
        std::string key = title + "_" + std::to_string(n);
        pictures["images/" + key] = ColorOf(n);
        SizesEntry entry = EntryOf(n);
        sizesLines.push_back(key + " " + std::to_string(entry[0]) + " " + std::to_string(entry[1]) + " " +
                             std::to_string(entry[2]));
    }
}

void TestCatalogue::AddPictureWithoutEntry(const std::string& title, int n) {
    pictures["images/" + title + "_" + std::to_string(n)] = ColorOf(n);
}

void TestCatalogue::AddPreviews(const std::string& title, int count) {
    for (int n = 0; n < count; ++n) {
        AddPreview(title, n);
    }
}

void TestCatalogue::AddPreview(const std::string& title, int n) {
    pictures["p/" + title + "_" + std::to_string(n)] = ColorOf(n);
}

void TestCatalogue::AddBrokenPreview(const std::string& title, int n) {
    std::string path = "p/" + title + "_" + std::to_string(n);
    pictures.erase(path);
    brokenPictures.push_back(path);
}

void TestCatalogue::SetSizesText(std::optional<std::string> text) {
    sizesOverride = std::move(text);
    sizesOverridden = true;
}

void TestCatalogue::Clear() {
    catalogue.reset();
    pictures.clear();
    brokenPictures.clear();
    sizesLines.clear();
    sizesOverride.reset();
    sizesOverridden = false;
}

void TestCatalogue::WriteTo(const std::filesystem::path& root) const {
    std::filesystem::create_directories(root);
    for (const auto& [path, color] : pictures) {
        WriteFile(root / (path + ".png"), Png(kWidth, kHeight, color));
    }
    for (const std::string& path : brokenPictures) {
        WriteFile(root / (path + ".png"), std::string("not a picture"));
    }
    if (catalogue) {
        WriteFile(root / "xml/avatar.xml", *catalogue);
    }
    std::string sizes;
    for (const std::string& line : sizesLines) {
        sizes += line + "\n";
    }
    if (!sizesOverridden) {
        WriteFile(root / "images/sizes.txt", sizes);
    } else if (sizesOverride) {
        WriteFile(root / "images/sizes.txt", *sizesOverride);
    }
}
