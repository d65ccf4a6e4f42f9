#pragma once
// TestCatalogue: writes a small resource tree for the avatar tests: tiny part pictures, previews, the
// sizes table and the catalogue. Standard() describes the usual test avatar:
//   background  z 0  mandatory, 4 parts
//   body        z 1  mandatory, tag "skin", 2 parts
//   ears        z 2  mandatory, tag "skin", 2 parts
//   eyes        z 3  nullable parent with children eyewhite (z 4) and pupil (z 5, tag "iris"), 3 parts
//   hair        z 6  nullable, colorize, 4 parts
//   acc         z 7  multiselect, colorize, 6 parts
// Every picture images/<title>_<n> is kWidth × kHeight of ColorOf(n) and has the sizes entry EntryOf(n).

#include "avatar/SizesTable.h"

#include "platform/base/RgbaColor.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TestCatalogue {
  public:
    static constexpr int kWidth = 8;
    static constexpr int kHeight = 6;

    static SizesEntry EntryOf(int n) { return {n, 3 * n + 1, 5 * n + 2}; }
    static RgbaColor ColorOf(int n) { return {static_cast<float>(n % 4) / 4.0f, 0.5f, 1, 1}; }

    // Fills in the standard avatar (replacing whatever was described before).
    void Standard();
    void SetCatalogue(std::string xml) { catalogue = std::move(xml); }
    // Part pictures 0 .. count - 1 of a leaf layer, with their sizes entries.
    void AddPictures(const std::string& title, int count);
    // A picture without a sizes entry.
    void AddPictureWithoutEntry(const std::string& title, int n);
    void AddPreviews(const std::string& title, int count);
    void AddPreview(const std::string& title, int n);
    // A preview file whose bytes are no picture.
    void AddBrokenPreview(const std::string& title, int n);
    // Replaces the generated sizes table with this text; none removes the resource.
    void SetSizesText(std::optional<std::string> text);
    void RemoveCatalogue() { catalogue.reset(); }
    void Clear();

    // Writes the whole tree under `root` (a fresh directory).
    void WriteTo(const std::filesystem::path& root) const;

  private:
    std::optional<std::string> catalogue;
    std::map<std::string, RgbaColor> pictures; // relative path without extension → colour
    std::vector<std::string> brokenPictures;   // relative paths without extension
    std::vector<std::string> sizesLines;
    std::optional<std::string> sizesOverride;
    bool sizesOverridden = false;
};
