/*
 * Turns the text of the engine's options into fields of an EngineConfig. AddTo only registers
 * readers; the config changes later, when the table is parsed and calls the reader of an option it
 * meets. A reader checks its text first and then sets its field, so a refused value leaves the
 * field as it was. An option given twice keeps the later value.
 */
#include "platform/driver/EngineOptions.h"

#include "platform/driver/TextValues.h"
#include "platform/system/DeviceLanguage.h"

#include <cctype>
#include <limits>

namespace {

Status ReadScreen(EngineConfig& config, std::string_view value) {
    auto size = TextValues::Size(value);
    if (!size) {
        return OptionTable::Bad("--screen", value, "a size in pixels like 1080x1920 (each side 1..16384)");
    }
    config.screen = *size;
    return Status::Ok();
}

Status ReadDpi(EngineConfig& config, std::string_view value) {
    auto dpi = TextValues::Number(value);
    // Both ends are allowed, and the test comes before the narrowing to float.
    if (!dpi || *dpi < 1 || *dpi > 10000) {
        return OptionTable::Bad("--dpi", value, "a number of dots per inch between 1 and 10000");
    }
    config.dpi = float(*dpi);
    return Status::Ok();
}

bool IsUnknownName(std::string_view value) {
    std::string lower(value);
    for (char& c : lower) {
        // The cast matters: tolower is undefined for a negative char, which a byte above 127 can
        // be.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == "unknown";
}

Status ReadLanguage(EngineConfig& config, std::string_view value) {
    if (value.empty()) {
        return OptionTable::Bad("--language", value, "a language name (German) or a locale (de_DE)");
    }
    // The answer is weighed against the original text below: "UNKNOWN" may stand for "Unknown",
    // while any other text that gives it is refused as a misspelling would be.
    std::string name = DeviceLanguage::FromOption(value);
    // "Unknown" is a device answer worth testing, but only when asked for by name.
    if (name == "Unknown" && !IsUnknownName(value)) {
        return OptionTable::Bad("--language", value, "a language name (German) or a locale (de_DE)");
    }
    config.language = std::move(name);
    return Status::Ok();
}

Status ReadRegion(EngineConfig& config, std::string_view value) {
    auto region = PlatformInfo::NormaliseRegion(value);
    if (!region) {
        return OptionTable::Bad("--region", value, "a two-letter region code like DE");
    }
    config.region = *region;
    return Status::Ok();
}

Status ReadPlatform(EngineConfig& config, std::string_view value) {
    auto platform = PlatformInfo::PlatformFromName(value);
    if (!platform) {
        return OptionTable::Bad("--platform", value, "one of desktop, android, ios");
    }
    config.platform = *platform;
    return Status::Ok();
}

Status ReadSeed(EngineConfig& config, std::string_view value) {
    auto seed = TextValues::Integer(value);
    // The range is checked on the signed number, because the cast below wraps: -1 would become
    // seed 4294967295.
    if (!seed || *seed < 0 || *seed > std::numeric_limits<std::uint32_t>::max()) {
        return OptionTable::Bad("--seed", value, "a whole number from 0 to 4294967295");
    }
    config.seed = std::uint32_t(*seed);
    return Status::Ok();
}

// A reader that hands the value to one of the functions above, with the config.
OptionTable::Reader Into(EngineConfig& config, Status (*read)(EngineConfig&, std::string_view)) {
    // The function pointer is copied, since this parameter is gone when the reader runs; the
    // config is held by reference, so that the value lands in the caller's object.
    return [&config, read](std::string_view value) { return read(config, value); };
}

} // namespace

void EngineOptions::AddTo(OptionTable& table, EngineConfig& config) {
    table.AddFlag("--help", [&config] { config.showHelp = true; });
    table.AddFlag("--headless", [&config] { config.headless = true; });
    // The name is given twice because a Text reader is not told which option it was registered
    // under and needs it for its error.
    table.AddValue("--script", OptionTable::Text(config.script, "--script"));
    table.AddValue("--resources", OptionTable::Text(config.resourcesDir, "--resources"));
    table.AddValue("--data-dir", OptionTable::Text(config.dataDir, "--data-dir"));
    table.AddValue("--screen", Into(config, ReadScreen));
    table.AddValue("--dpi", Into(config, ReadDpi));
    table.AddValue("--language", Into(config, ReadLanguage));
    table.AddValue("--region", Into(config, ReadRegion));
    table.AddValue("--platform", Into(config, ReadPlatform));
    table.AddValue("--seed", Into(config, ReadSeed));
}
