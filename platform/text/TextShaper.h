#pragma once
// TextShaper: lays out UTF-8 text for display in any of the interface languages: paragraphs at line
// feeds, bidirectional and script runs, HarfBuzz shaping with the FontLibrary's faces, wrapping to a
// box, right-to-left reordering and alignment. Shaped texts and finished layouts are kept in bounded
// caches, so asking for the same label every frame neither reshapes nor allocates.

#include "platform/text/TextCache.h"
#include "platform/text/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string_view>

class FontLibrary;
class RunShaper;
class TextItemizer;
struct ShapedText;

class TextShaper {
  public:
    explicit TextShaper(FontLibrary& fonts, size_t layoutCapacity = 512, size_t shapeCapacity = 256);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // The layout of `text` in `box` (unbounded sides: see TextBox). Valid as long as the caller keeps it.
    std::shared_ptr<const TextLayout> Layout(std::string_view text, const TextStyle& style, TextBox box = {});

    // The largest pixel size from style.pixelSize down to `minPixelSize` at which the text fits the box
    // (wrapped, no word split, within its height); `minPixelSize` when none does. A wrapping text that
    // fits without a line break at no less than 80 % of the size takes that size instead of breaking.
    int BestFitSize(std::string_view text, const TextStyle& style, TextBox box, int minPixelSize);
    // The layout at BestFitSize, cached like Layout.
    std::shared_ptr<const TextLayout> LayoutToFit(std::string_view text, const TextStyle& style, TextBox box,
                                                  int minPixelSize);

    // How many texts have been shaped with HarfBuzz (cache misses), for tests and statistics.
    uint64_t ShapeCount() const { return shapeCount; }
    void ClearCaches();

  private:
    std::shared_ptr<const ShapedText> Shape(std::string_view text, const TextStyle& style);
    TextLayout LayoutShaped(const ShapedText& shaped, const TextStyle& style, TextBox box);
    static TextCacheKey LayoutKey(std::string_view text, const TextStyle& style, TextBox box,
                                  int minPixelSize);

    FontLibrary& fonts;
    std::unique_ptr<TextItemizer> itemizer;
    std::unique_ptr<RunShaper> runShaper;
    TextCache<ShapedText> shapes;
    TextCache<TextLayout> layouts;
    uint64_t shapeCount = 0;
};
