#include "platform/text/RunShaper.h"

#include "platform/text/FontFace.h"
#include "platform/text/LineBreaker.h"

#include <hb.h>

RunShaper::RunShaper() : buffer(hb_buffer_create()) {}

RunShaper::~RunShaper() {
    hb_buffer_destroy(buffer);
}

ShapedParagraph RunShaper::Shape(const ItemizedParagraph& paragraph, std::string_view language) {
    const auto n = static_cast<uint32_t>(paragraph.text.size());
    ShapedParagraph out;
    out.textOffset = paragraph.textOffset;
    out.length = n;
    out.rightToLeft = paragraph.rightToLeft;
    out.flags.assign(n, 0);
    std::vector<float> advances(n, 0.0f);
    for (const TextRun& run : paragraph.runs) {
        ShapeRun(paragraph, run, language, out, advances);
    }
    out.offsets.assign(n + 1, 0.0f);
    for (uint32_t i = 0; i < n; ++i) {
        out.offsets[i + 1] = out.offsets[i] + advances[i];
    }
    LineBreaker::MarkBreaks(paragraph.text, out.flags);
    return out;
}

// The whole paragraph goes into the buffer as context, so letters join across run boundaries.
void RunShaper::ShapeRun(const ItemizedParagraph& paragraph, const TextRun& run, std::string_view language,
                         ShapedParagraph& out, std::vector<float>& advances) {
    ShapedRun shaped{run.start, run.end, run.level, run.face, static_cast<uint32_t>(out.glyphs.size()), 0};
    out.flags[run.start] |= kClusterStart;
    if (run.face != nullptr) {
        const auto n = static_cast<int>(paragraph.text.size());
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf32(buffer, paragraph.text.data(), n, run.start,
                            static_cast<int>(run.end - run.start));
        hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, static_cast<hb_script_t>(run.script));
        if (!language.empty()) {
            hb_buffer_set_language(
                buffer, hb_language_from_string(language.data(), static_cast<int>(language.size())));
        }
        int flags = (run.start == 0 ? HB_BUFFER_FLAG_BOT : 0) |
                    (run.end == paragraph.text.size() ? HB_BUFFER_FLAG_EOT : 0);
        hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
        hb_shape(run.face->HarfBuzzFont(), buffer, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        const float scale = 1.0f / run.face->UnitsPerEm();
        for (unsigned i = 0; i < count; ++i) {
            uint32_t cluster = infos[i].cluster;
            ShapedGlyph glyph{run.face,
                              infos[i].codepoint,
                              cluster,
                              positions[i].x_advance * scale,
                              positions[i].x_offset * scale,
                              positions[i].y_offset * scale};
            out.glyphs.push_back(glyph);
            advances[cluster] += glyph.advance;
            out.flags[cluster] |= kClusterStart;
        }
    }
    shaped.glyphCount = static_cast<uint32_t>(out.glyphs.size()) - shaped.firstGlyph;
    out.runs.push_back(shaped);
}
