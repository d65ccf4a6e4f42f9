#include "avatar/AvatarFile.h"

#include "avatar/InvariantNumber.h"
#include "avatar/Utils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>

namespace {

// Numbers with a fraction or an exponent are read straight into 32-bit floats, so a component
// written with its shortest round-trip digits reads back as the very same float.
using Json =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

std::optional<std::int32_t> ReadId(const Json& value) {
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    if (value.is_number_unsigned()) {
        std::uint64_t id = value.get<std::uint64_t>();
        return id <= std::numeric_limits<std::int32_t>::max() ? std::optional(static_cast<std::int32_t>(id))
                                                              : std::nullopt;
    }
    std::int64_t id = value.get<std::int64_t>();
    if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(id);
}

std::optional<float> ReadComponent(const Json& value) {
    if (value.is_number_float()) {
        return value.get<float>();
    }
    if (value.is_number_unsigned()) {
        return static_cast<float>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        return static_cast<float>(value.get<std::int64_t>());
    }
    if (value.is_string()) {
        return InvariantNumber::ParseFloat(value.get_ref<const std::string&>());
    }
    return std::nullopt;
}

// The array under `key` of an object; a missing key is an empty array, another type a fault.
const Json* ArrayAt(const Json& object, const char* key, std::string& fault, const std::string& where) {
    static const Json empty = Json::array();
    auto found = object.find(key);
    if (found == object.end()) {
        return &empty;
    }
    if (!found->is_array()) {
        fault = where + "\"" + key + "\" is not an array";
        return nullptr;
    }
    return &*found;
}

// A wrong value as the message shows it: scalars as written, arrays and objects by their type only,
// since writing a deeply nested value out recurses once per level.
// Over-long scalars (a number of 100,000 digits) are cut to their start and their length.
std::string Describe(const Json& value) {
    constexpr std::size_t kShown = 40;
    if (value.is_structured()) {
        return std::string("an ") + value.type_name();
    }
    std::string text = value.dump();
    if (text.size() <= kShown) {
        return text;
    }
    return text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " characters)";
}

std::string Position(const char* array, std::size_t index) {
    return std::string(array) + " entry " + std::to_string(index + 1) + ": ";
}

// Three whole steps within range, or none.
std::optional<PartNudge> ReadSteps(const Json& nudge) {
    std::int32_t steps[3] = {0, 0, 0};
    bool readable = nudge.is_array() && nudge.size() == 3;
    for (std::size_t k = 0; readable && k < 3; ++k) {
        std::optional<std::int32_t> value = ReadId(nudge[k]);
        readable = value && PartNudge::InRange(*value);
        steps[k] = value.value_or(0);
    }
    return readable ? std::optional<PartNudge>(PartNudge{steps[0], steps[1], steps[2]}) : std::nullopt;
}

// Nudges are additions the readers before them skip; a broken one is left out rather than stopping
// the load, since the parts it would move are fine. Called once the layer's parts are read.
void ReadNudge(const Json& element, AvatarRecord& record) {
    const AvatarLayerRecord& layer = record.layers.back();
    bool refused = false;
    if (auto nudge = element.find("nudge"); nudge != element.end()) {
        std::optional<PartNudge> steps = ReadSteps(*nudge);
        refused = !steps;
        if (steps) {
            record.nudges.push_back({layer.title, *steps});
        }
    }
    if (auto nudges = element.find("nudges"); nudges != element.end()) {
        std::vector<PartNudge> each;
        bool readable = nudges->is_array() && nudges->size() == layer.parts.size();
        for (std::size_t k = 0; readable && k < nudges->size(); ++k) {
            std::optional<PartNudge> steps = ReadSteps((*nudges)[k]);
            readable = steps.has_value();
            each.push_back(steps.value_or(PartNudge{}));
        }
        refused = refused || !readable;
        for (std::size_t k = 0; readable && k < each.size(); ++k) {
            if (!each[k].IsDefault()) {
                record.nudges.push_back({AvatarFile::PartNudgeKey(layer.title, layer.parts[k]), each[k]});
            }
        }
    }
    if (refused) {
        record.refusedNudges.push_back(layer.title);
    }
}

// Reads the "parts" array; false when a fault stopped it.
bool ReadParts(const Json& root, AvatarRecord& record) {
    const Json* parts = ArrayAt(root, "parts", record.fault, "");
    if (!parts) {
        return false;
    }
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const Json& element = (*parts)[i];
        std::string where = Position("parts", i);
        auto title = element.is_object() ? element.find("title") : element.end();
        if (!element.is_object() || title == element.end() || !title->is_string()) {
            record.fault = where + "no \"title\" text";
            return false;
        }
        record.layers.push_back({title->get<std::string>(), {}});
        const Json* ids = ArrayAt(element, "parts", record.fault, where);
        if (!ids) {
            return false;
        }
        for (const Json& value : *ids) {
            std::optional<std::int32_t> id = ReadId(value);
            if (!id) {
                record.fault = where + "part id " + Describe(value) + " is not a 32-bit integer";
                return false;
            }
            record.layers.back().parts.push_back(*id);
        }
        ReadNudge(element, record);
    }
    return true;
}

void ReadColors(const Json& root, AvatarRecord& record) {
    const Json* colors = ArrayAt(root, "colors", record.fault, "");
    if (!colors) {
        return;
    }
    for (std::size_t i = 0; i < colors->size(); ++i) {
        const Json& element = (*colors)[i];
        std::string where = Position("colors", i);
        auto tag = element.is_object() ? element.find("tag") : element.end();
        auto color = element.is_object() ? element.find("color") : element.end();
        if (!element.is_object() || tag == element.end() || !tag->is_string()) {
            record.fault = where + "no \"tag\" text";
            return;
        }
        if (color == element.end() || !color->is_array() || color->size() < 4) {
            record.fault = where + "\"color\" is not an array of four components";
            return;
        }
        float c[4];
        for (std::size_t k = 0; k < 4; ++k) {
            std::optional<float> component = ReadComponent((*color)[k]);
            if (!component) {
                record.fault = where + "colour component " + Describe((*color)[k]) + " is not a number";
                return;
            }
            c[k] = *component;
        }
        if (std::all_of(std::begin(c), std::end(c), [](float v) { return std::isfinite(v); })) {
            record.colors.push_back({tag->get<std::string>(), RgbaColor{c[0], c[1], c[2], c[3]}});
        } else {
            record.refusedColors.push_back(tag->get<std::string>());
        }
    }
}

} // namespace

std::string AvatarFile::Steps(const PartNudge& n) {
    return "[" + PartList(std::vector<std::int32_t>{n.x, n.y, n.scale}) + "]";
}

// ", "nudges" : [...]" for a layer any of whose parts moved on its own, else nothing.
std::string AvatarFile::EachPartsNudge(const AvatarLayerRecord& layer, const NudgeMap& nudges) {
    std::string each;
    bool moved = false;
    for (std::int32_t id : layer.parts) {
        auto nudge = nudges.find(PartNudgeKey(layer.title, id));
        const PartNudge n = nudge != nudges.end() ? nudge->second : PartNudge{};
        moved = moved || !n.IsDefault();
        each += (each.empty() ? "" : ", ") + Steps(n);
    }
    return moved ? ", \"nudges\" : [" + each + "]" : std::string();
}

std::string AvatarFile::PartList(std::span<const std::int32_t> ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    }
    return text;
}

std::string AvatarFile::Compose(const std::vector<AvatarLayerRecord>& layers, const ColorMap& colors,
                                const NudgeMap& nudges) {
    std::string text = "{\n\"parts\" : [\n";
    for (std::size_t i = 0; i < layers.size(); ++i) {
        text += "{\"title\" : \"" + layers[i].title + "\", \"parts\" : [" + PartList(layers[i].parts) + "]";
        auto nudge = nudges.find(layers[i].title);
        if (nudge != nudges.end() && !nudge->second.IsDefault()) {
            text += ", \"nudge\" : " + Steps(nudge->second);
        }
        text += EachPartsNudge(layers[i], nudges);
        text += "}";
        text += i + 1 < layers.size() ? ",\n" : "\n";
    }
    text += "],\n\"colors\" : [\n";
    std::size_t index = 0;
    for (const auto& [tag, color] : colors) {
        text += "{\"tag\" : \"" + tag + "\", \"color\" : " + Utils::ColorToArray(color) + "}";
        text += ++index < colors.size() ? ",\n" : "\n";
    }
    return text + "]\n}";
}

Result<AvatarRecord> AvatarFile::Parse(std::string_view text) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) { // parse_error, or out_of_range for 1e39
        return MakeError(std::string("not JSON (") + error.what() + ")");
    }
    if (!root.is_object()) {
        return MakeError("not a JSON object");
    }
    AvatarRecord record;
    if (ReadParts(root, record)) {
        ReadColors(root, record);
    }
    return record;
}
