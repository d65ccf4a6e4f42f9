#include "platform/text/TextShaper.h"

#include "platform/text/FontLibrary.h"
#include "platform/text/LineLayouter.h"
#include "platform/text/RunShaper.h"
#include "platform/text/ShapedText.h"
#include "platform/text/TextItemizer.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace {

constexpr int kSmallestPixelSize = 1;
constexpr int kLargestPixelSize = 4096;
// How far a label may shrink to keep from breaking a line.
constexpr float kShrinkBeforeBreaking = 0.8f;

int ClampSize(int size) {
    return std::clamp(size, kSmallestPixelSize, kLargestPixelSize);
}

// Unbounded sides are all the same key.
TextBox Normalised(TextBox box) {
    return {std::max(box.width, 0.0f), std::max(box.height, 0.0f)};
}

// The largest size in low..high that passes `fits`, or 0 when none does. Sizes that fit form a
// prefix of the sizes, so a binary search finds it.
int LargestFitting(int low, int high, const std::function<bool(int)>& fits) {
    if (low > high || !fits(low)) {
        return 0;
    }
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

} // namespace

TextShaper::TextShaper(FontLibrary& fonts, size_t layoutCapacity, size_t shapeCapacity)
    : fonts(fonts), itemizer(std::make_unique<TextItemizer>(fonts)), runShaper(std::make_unique<RunShaper>()),
      shapes(shapeCapacity), layouts(layoutCapacity) {}

TextShaper::~TextShaper() = default;

std::shared_ptr<const TextLayout> TextShaper::Layout(std::string_view text, const TextStyle& style,
                                                     TextBox box) {
    box = Normalised(box);
    TextCacheKey key = LayoutKey(text, style, box, 0);
    if (auto cached = layouts.Find(key)) {
        return cached;
    }
    auto shaped = Shape(text, style);
    auto layout = std::make_shared<const TextLayout>(LayoutShaped(*shaped, style, box));
    layouts.Insert(key, layout);
    return layout;
}

int TextShaper::BestFitSize(std::string_view text, const TextStyle& style, TextBox box, int minPixelSize) {
    box = Normalised(box);
    const int low = ClampSize(std::min(minPixelSize, style.pixelSize));
    const int high = ClampSize(style.pixelSize);
    auto shaped = Shape(text, style);
    // A short label shrinks a little rather than break: the largest size down to a fraction of the
    // asked one at which every paragraph keeps to one line wins over a larger, wrapped layout.
    if (style.wrap) {
        const int shrunk =
            std::max(low, static_cast<int>(std::ceil(static_cast<float>(high) * kShrinkBeforeBreaking)));
        const size_t paragraphs = shaped->paragraphs.size();
        const int unbroken = LargestFitting(shrunk, high, [&](int size) {
            TextStyle trial = style;
            trial.pixelSize = size;
            const TextLayout layout = LayoutShaped(*shaped, trial, box);
            return layout.fits && layout.lines.size() <= paragraphs;
        });
        if (unbroken > 0) {
            return unbroken;
        }
    }
    const int fitting = LargestFitting(low, high, [&](int size) {
        TextStyle trial = style;
        trial.pixelSize = size;
        return LayoutShaped(*shaped, trial, box).fits;
    });
    return fitting > 0 ? fitting : low;
}

std::shared_ptr<const TextLayout> TextShaper::LayoutToFit(std::string_view text, const TextStyle& style,
                                                          TextBox box, int minPixelSize) {
    box = Normalised(box);
    TextCacheKey key = LayoutKey(text, style, box, std::max(minPixelSize, 1));
    if (auto cached = layouts.Find(key)) {
        return cached;
    }
    TextStyle fitted = style;
    fitted.pixelSize = BestFitSize(text, style, box, minPixelSize);
    auto layout = std::make_shared<const TextLayout>(LayoutShaped(*Shape(text, fitted), fitted, box));
    layouts.Insert(key, layout);
    return layout;
}

void TextShaper::ClearCaches() {
    layouts.Clear();
    shapes.Clear();
}

// Shaping does not depend on the pixel size: one shaped text serves every size and box.
std::shared_ptr<const ShapedText> TextShaper::Shape(std::string_view text, const TextStyle& style) {
    TextCacheKey key{text, style.language, {}};
    key.numbers[0] = static_cast<int32_t>(style.weight);
    key.numbers[1] = static_cast<int32_t>(style.direction);
    if (auto cached = shapes.Find(key)) {
        return cached;
    }
    ++shapeCount;
    auto shaped = std::make_shared<ShapedText>();
    for (const ItemizedParagraph& paragraph :
         itemizer->Itemize(DecodeUtf8(text), style.direction, style.weight, style.language)) {
        shaped->paragraphs.push_back(runShaper->Shape(paragraph, style.language));
    }
    shapes.Insert(key, shaped);
    return shaped;
}

TextLayout TextShaper::LayoutShaped(const ShapedText& shaped, const TextStyle& style, TextBox box) {
    TextStyle clamped = style;
    clamped.pixelSize = ClampSize(style.pixelSize);
    clamped.lineSpacing = style.lineSpacing > 0 ? style.lineSpacing : 1.0f;
    return LineLayouter::Layout(shaped, clamped, box, fonts.Face(FontScript::Main, style.weight));
}

TextCacheKey TextShaper::LayoutKey(std::string_view text, const TextStyle& style, TextBox box,
                                   int minPixelSize) {
    TextCacheKey key{text, style.language, {}};
    key.numbers = {style.pixelSize,
                   static_cast<int32_t>(style.weight),
                   static_cast<int32_t>(style.direction),
                   static_cast<int32_t>(style.hAlign),
                   static_cast<int32_t>(style.vAlign),
                   style.wrap ? 1 : 0,
                   std::bit_cast<int32_t>(style.lineSpacing),
                   std::bit_cast<int32_t>(box.width),
                   std::bit_cast<int32_t>(box.height),
                   minPixelSize,
                   0,
                   0};
    return key;
}
