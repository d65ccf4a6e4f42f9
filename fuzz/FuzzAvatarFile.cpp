// Fuzzes the avatar file reader. Beyond not crashing: a file read without fault, written again by
// Compose, reads back as the same layers and colours (titles and tags that need no JSON escape only,
// since Compose writes them as they are).

#include "FuzzCheck.h"
#include "avatar/AvatarFile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool IsPlain(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

bool SameComponent(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool SameColor(RgbaColor a, RgbaColor b) {
    return SameComponent(a.r, b.r) && SameComponent(a.g, b.g) && SameComponent(a.b, b.b) &&
           SameComponent(a.a, b.a);
}

void CheckRoundTrip(const AvatarRecord& record) {
    AvatarFile::ColorMap colors;
    for (const AvatarColorRecord& color : record.colors) {
        if (!IsPlain(color.tag)) {
            return;
        }
        colors.insert_or_assign(color.tag, color.color);
    }
    for (const AvatarLayerRecord& layer : record.layers) {
        if (!IsPlain(layer.title)) {
            return;
        }
    }
    Result<AvatarRecord> again = AvatarFile::Parse(AvatarFile::Compose(record.layers, colors));
    FuzzCheck(again.ok() && again->fault.empty(), "a composed file reads without fault");
    FuzzCheck(again->layers.size() == record.layers.size(), "the layers read back");
    for (size_t i = 0; i < record.layers.size(); ++i) {
        FuzzCheck(again->layers[i].title == record.layers[i].title, "a title reads back");
        FuzzCheck(again->layers[i].parts == record.layers[i].parts, "a part list reads back");
    }
    FuzzCheck(again->colors.size() == colors.size(), "the colours read back");
    size_t index = 0;
    for (const auto& [tag, color] : colors) {
        FuzzCheck(again->colors[index].tag == tag, "a colour tag reads back");
        FuzzCheck(SameColor(again->colors[index].color, color), "a colour reads back as the same floats");
        ++index;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<AvatarRecord> record = AvatarFile::Parse(text);
    if (!record) {
        FuzzCheck(!record.error().empty(), "a refused file says why");
        return 0;
    }
    if (record->fault.empty()) {
        CheckRoundTrip(*record);
    }
    return 0;
}
