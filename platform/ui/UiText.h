#pragma once
// UiText: a label: UTF-8 text laid out inside its object's rectangle in any interface language, tinted
// by its colour. The text is shaped at the pixel size it shows at (font size × canvas scale), so it
// stays crisp on every screen, and rasterised once: the picture is kept while the text, the settings,
// the pixel size and the rectangle stay the same. Ink outside the rectangle is cut; best fit shrinks
// the text until it fits instead. Labels take no taps unless asked to.

#include "platform/text/TextLayout.h"
#include "platform/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

struct TextBitmap;

class UiText : public Graphic {
  public:
    UiText() { SetRaycastTarget(false); }
    // Copies the settings; the copy renders its own picture.
    UiText(const UiText& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<UiText>(*this); }

    const std::string& text() const { return textValue; }
    void SetText(std::string text);
    // The em size in canvas units (pixels at canvas scale 1).
    float fontSize() const { return fontSizeValue; }
    void SetFontSize(float size);
    bool bold() const { return boldValue; }
    void SetBold(bool value);
    HAlign hAlign() const { return hAlignValue; }
    VAlign vAlign() const { return vAlignValue; }
    void SetAlignment(HAlign horizontal, VAlign vertical);
    // Wraps lines at the rectangle's width (on by default); off, each paragraph is one line.
    bool wrap() const { return wrapValue; }
    void SetWrap(bool value);
    // Best fit: the largest size from bestFitMaxSize down to bestFitMinSize at which the text fits the
    // rectangle (fontSize is not used then).
    bool bestFit() const { return bestFitValue; }
    float bestFitMinSize() const { return bestFitMinValue; }
    float bestFitMaxSize() const { return bestFitMaxValue; }
    void SetBestFit(bool value, float minSize, float maxSize);
    // Multiplies the fonts' line height.
    float lineSpacing() const { return lineSpacingValue; }
    void SetLineSpacing(float value);
    // The base direction of paragraphs; Auto takes it from each paragraph's first strong letter.
    TextDirection direction() const { return directionValue; }
    void SetDirection(TextDirection value);
    // A BCP 47 language tag ("ja", "ko", "ar"), which picks the faces for shared characters.
    const std::string& language() const { return languageValue; }
    void SetLanguage(std::string tag);

    // What the last drawn picture shows (null before the first draw): pixel size, lines, fit.
    const std::shared_ptr<const TextLayout>& renderedLayout() const { return rendered.layout; }
    // How many times the picture has been laid out and rasterised (its cache misses).
    int renderCount() const { return rendered.renderCount; }

  protected:
    void OnDraw(UiDrawContext& context, const Rect& screenRect, DrawColor color) override;

  private:
    // The rendered picture and what it was made from; a copy starts empty.
    struct Rendered {
        Rendered() = default;
        Rendered(const Rendered&) {}
        Rendered& operator=(const Rendered&) { return *this; }

        std::shared_ptr<TextBitmap> bitmap;
        std::shared_ptr<const TextLayout> layout;
        uint32_t version = 0;
        uint64_t settings = 0;
        float scale = 0;
        int width = 0, height = 0;
        int renderCount = 0;
    };

    // Setting a value it already has keeps the picture (labels are often set every frame).
    template <class T> void Update(T& field, T value) {
        if (!(field == value)) {
            field = std::move(value);
            ++settingsVersion;
        }
    }
    TextStyle StyleAt(float scale) const;
    void Render(UiDrawContext& context, int width, int height, float scale);

    std::string textValue;
    float fontSizeValue = 40;
    bool boldValue = false;
    HAlign hAlignValue = HAlign::Center;
    VAlign vAlignValue = VAlign::Middle;
    bool wrapValue = true;
    bool bestFitValue = false;
    float bestFitMinValue = 10;
    float bestFitMaxValue = 40;
    float lineSpacingValue = 1;
    TextDirection directionValue = TextDirection::Auto;
    std::string languageValue;
    uint64_t settingsVersion = 1;
    Rendered rendered;
};
