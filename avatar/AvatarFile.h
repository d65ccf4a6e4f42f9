#pragma once
// AvatarFile: the text of an avatar file, a small JSON object with the selected parts of every saved
// layer and the saved colours:
//   {
//   "parts" : [
//   {"title" : "hair", "parts" : [3]},
//   {"title" : "eyes", "parts" : [2, 5]}
//   ],
//   "colors" : [
//   {"tag" : "skin", "color" : [1, 0.5, 0.25, 1]}
//   ]
//   }
// Lines end with a line feed, none after the last; titles and tags are written as they are. The
// reader takes any JSON spacing and keys everything on titles and tags.

#include "avatar/PartNudge.h"
#include "platform/base/Result.h"
#include "platform/base/RgbaColor.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct AvatarLayerRecord {
    std::string title;
    std::vector<std::int32_t> parts; // in selection order
};

struct AvatarNudgeRecord {
    std::string title;
    PartNudge nudge;
};

struct AvatarColorRecord {
    std::string tag;
    RgbaColor color;
};

// What a file holds, in file order. When the file breaks off with a fault (a value of the wrong
// type), the records hold everything before the fault and `fault` says what stopped the reading.
// Colours with a component that is not finite (NaN, infinity, beyond the float range) are left out of
// `colors`; their tags are in `refusedColors`.
struct AvatarRecord {
    std::vector<AvatarLayerRecord> layers;
    std::vector<AvatarColorRecord> colors;
    std::vector<std::string> refusedColors;
    // The layers whose parts the user moved or scaled, by title, and the parts that moved one by one,
    // by AvatarFile::PartNudgeKey; a "nudge" that is not three whole steps within range, or "nudges"
    // that are not one such nudge for each part, are left out and the layer's title is kept in
    // `refusedNudges`.
    std::vector<AvatarNudgeRecord> nudges;
    std::vector<std::string> refusedNudges;
    std::string fault;
};

class AvatarFile {
  public:
    using ColorMap = std::map<std::string, RgbaColor, std::less<>>;
    using NudgeMap = std::map<std::string, PartNudge, std::less<>>;

    // The file text: the layers in the given order, the colours in ascending order of their keys.
    // A layer with a nudge other than none ends its line with "nudge" : [right, up, scale] in steps.
    // A layer whose parts move one by one (the accessories; `nudges` keys them PartNudgeKey) ends it
    // with "nudges" : [[right, up, scale], ...], one for each of its parts in order, when any of them
    // moved. A file without nudges is exactly what it was before nudges existed.
    static std::string Compose(const std::vector<AvatarLayerRecord>& layers, const ColorMap& colors,
                               const NudgeMap& nudges = {});
    // The key of part `id` of layer `title` in a NudgeMap and in AvatarRecord::nudges: "title_id",
    // as the part's picture is named.
    static std::string PartNudgeKey(std::string_view title, std::int32_t id) {
        return std::string(title) + "_" + std::to_string(id);
    }
    // The part list: the ids joined by ", "; empty for no id.
    static std::string PartList(std::span<const std::int32_t> ids);

    // An error when the text is not JSON or not a JSON object (then nothing is to be applied).
    // Missing "parts" or "colors" count as empty. A part id must be a 32-bit integer; a colour
    // component a number or a text holding one; a colour needs four components (more are ignored).
    static Result<AvatarRecord> Parse(std::string_view text);

  private:
    static std::string Steps(const PartNudge& nudge);
    static std::string EachPartsNudge(const AvatarLayerRecord& layer, const NudgeMap& nudges);
};
