#pragma once
// RunShaper: shapes the runs of an itemized paragraph with HarfBuzz, each with its face, direction,
// script and language, giving the paragraph's glyphs in ems and the per-character data for line breaking.

#include "platform/text/ShapedText.h"
#include "platform/text/TextItemizer.h"

#include <string_view>

typedef struct hb_buffer_t hb_buffer_t;

class RunShaper {
  public:
    RunShaper();
    ~RunShaper();
    RunShaper(const RunShaper&) = delete;
    RunShaper& operator=(const RunShaper&) = delete;

    ShapedParagraph Shape(const ItemizedParagraph& paragraph, std::string_view language);

  private:
    void ShapeRun(const ItemizedParagraph& paragraph, const TextRun& run, std::string_view language,
                  ShapedParagraph& out, std::vector<float>& advances);

    hb_buffer_t* buffer; // reused for every run
};
