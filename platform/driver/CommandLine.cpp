#include "platform/driver/CommandLine.h"

#include "platform/DeviceLanguage.h"
#include "platform/driver/TextValues.h"

#include <cctype>
#include <functional>
#include <limits>

namespace {

constexpr std::int64_t kMaxExportCount = 100000;
constexpr std::int64_t kMaxMonkeySeconds = 24 * 3600;

using Setter = std::function<Status(AppConfig&, std::string_view)>;

// One option: its name, whether it takes a value, and what it sets.
struct OptionSpec {
    std::string_view name;
    bool takesValue;
    Setter set;
};

Status Bad(std::string_view option, std::string_view value, std::string_view expected) {
    return MakeError(std::string(option) + ": '" + std::string(value) + "' is not " + std::string(expected));
}

Setter Flag(bool AppConfig::*field) {
    return [field](AppConfig& config, std::string_view) {
        config.*field = true;
        return Status::Ok();
    };
}

Setter Text(std::optional<std::string> AppConfig::*field, std::string_view option) {
    return [field, option](AppConfig& config, std::string_view value) {
        if (value.empty()) {
            return Status(MakeError(std::string(option) + ": needs a non-empty value"));
        }
        config.*field = std::string(value);
        return Status::Ok();
    };
}

Status SetScreen(AppConfig& config, std::string_view value) {
    auto size = TextValues::Size(value);
    if (!size) {
        return Bad("--screen", value, "a size in pixels like 1080x1920 (each side 1..16384)");
    }
    config.screen = *size;
    return Status::Ok();
}

Status SetDpi(AppConfig& config, std::string_view value) {
    auto dpi = TextValues::Number(value);
    if (!dpi || *dpi < 1 || *dpi > 10000) {
        return Bad("--dpi", value, "a number of dots per inch between 1 and 10000");
    }
    config.dpi = float(*dpi);
    return Status::Ok();
}

bool IsUnknownName(std::string_view value) {
    std::string lower(value);
    for (char& c : lower) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == "unknown";
}

Status SetLanguage(AppConfig& config, std::string_view value) {
    if (value.empty()) {
        return Bad("--language", value, "a language name (German) or a locale (de_DE)");
    }
    std::string name = DeviceLanguage::FromOption(value);
    // "Unknown" is a device answer worth testing, but only when asked for by name.
    if (name == "Unknown" && !IsUnknownName(value)) {
        return Bad("--language", value, "a language name (German) or a locale (de_DE)");
    }
    config.language = std::move(name);
    return Status::Ok();
}

Status SetRegion(AppConfig& config, std::string_view value) {
    auto region = PlatformInfo::NormaliseRegion(value);
    if (!region) {
        return Bad("--region", value, "a two-letter region code like DE");
    }
    config.region = *region;
    return Status::Ok();
}

Status SetPlatform(AppConfig& config, std::string_view value) {
    auto platform = PlatformInfo::PlatformFromName(value);
    if (!platform) {
        return Bad("--platform", value, "one of desktop, android, ios");
    }
    config.platform = *platform;
    return Status::Ok();
}

Status SetSeed(AppConfig& config, std::string_view value) {
    auto seed = TextValues::Integer(value);
    if (!seed || *seed < 0 || *seed > std::numeric_limits<std::uint32_t>::max()) {
        return Bad("--seed", value, "a whole number from 0 to 4294967295");
    }
    config.seed = std::uint32_t(*seed);
    return Status::Ok();
}

Status SetFrames(AppConfig& config, std::string_view value) {
    auto frames = TextValues::Integer(value);
    if (!frames || *frames < 1 || *frames > 100000) {
        return Bad("--frames", value, "a number of frames from 1 to 100000");
    }
    config.screenshotFrames = int(*frames);
    return Status::Ok();
}

Status SetGalleryMode(AppConfig& config, std::string_view value) {
    auto mode = GalleryModes::FromName(value);
    if (!mode) {
        return Bad("--gallery-mode", value, "one of authorised, refused, failing");
    }
    config.galleryMode = *mode;
    return Status::Ok();
}

Status SetDisplayAds(AppConfig& config, std::string_view value) {
    auto mode = DisplayAdsModeFromName(value);
    if (!mode) {
        return Bad("--display-ads", value, "one of fill, nofill, flaky, failshow");
    }
    config.displayAds = *mode;
    return Status::Ok();
}

Status SetVideoAds(AppConfig& config, std::string_view value) {
    auto mode = VideoAdsModeFromName(value);
    if (!mode) {
        return Bad("--video-ads", value, "one of fill, nofill, flaky, failinit");
    }
    config.videoAds = *mode;
    return Status::Ok();
}

Status SetCount(AppConfig& config, std::string_view value) {
    auto count = TextValues::Integer(value);
    if (!count || *count < 1 || *count > kMaxExportCount) {
        return Bad("--count", value, "a number of pictures from 1 to " + std::to_string(kMaxExportCount));
    }
    config.exportCount = int(*count);
    return Status::Ok();
}

Status SetSeconds(AppConfig& config, std::string_view value) {
    auto seconds = TextValues::Integer(value);
    if (!seconds || *seconds < 1 || *seconds > kMaxMonkeySeconds) {
        return Bad("--seconds", value, "a number of seconds from 1 to " + std::to_string(kMaxMonkeySeconds));
    }
    config.monkeySeconds = double(*seconds);
    config.monkeySecondsGiven = true;
    return Status::Ok();
}

Status SetFault(AppConfig& config, std::string_view value) {
    if (value != "five-parts") {
        return Bad("--fault", value, "five-parts");
    }
    config.monkeyFault = std::string(value);
    return Status::Ok();
}

Status SetKeep(AppConfig& config, std::string_view value) {
    for (size_t start = 0; start <= value.size();) {
        size_t comma = std::min(value.find(',', start), value.size());
        std::string_view title = value.substr(start, comma - start);
        if (title.empty()) {
            return Bad("--keep", value, "layer titles separated by commas");
        }
        config.exportKeep.emplace_back(title);
        start = comma + 1;
    }
    return Status::Ok();
}

// An http or https address, in any letter case; empty turns the downloads off.
Status SetBannerConfig(AppConfig& config, std::string_view value) {
    std::string lower(value.substr(0, 8));
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const bool web = (lower.starts_with("http://") && value.size() > 7) ||
                     (lower.starts_with("https://") && value.size() > 8);
    if (!value.empty() && !web) {
        return Bad("--banner-config", value, "an http or https address");
    }
    config.bannerConfig = std::string(value);
    return Status::Ok();
}

const std::vector<OptionSpec>& Options() {
    static const std::vector<OptionSpec> options = {
        {"--help", false, Flag(&AppConfig::showHelp)},
        {"--headless", false, Flag(&AppConfig::headless)},
        {"--dev-host", false, Flag(&AppConfig::devHost)},
        {"--script", true, Text(&AppConfig::script, "--script")},
        {"--out", true, Text(&AppConfig::screenshotOut, "--out")},
        {"--frames", true, SetFrames},
        {"--resources", true, Text(&AppConfig::resourcesDir, "--resources")},
        {"--data-dir", true, Text(&AppConfig::dataDir, "--data-dir")},
        {"--gallery-dir", true, Text(&AppConfig::galleryDir, "--gallery-dir")},
        {"--gallery-mode", true, SetGalleryMode},
        {"--display-ads", true, SetDisplayAds},
        {"--video-ads", true, SetVideoAds},
        {"--slot", true, Text(&AppConfig::exportSlot, "--slot")},
        {"--random", false, Flag(&AppConfig::exportRandom)},
        {"--count", true, SetCount},
        {"--keep", true, SetKeep},
        {"--transparent", false, Flag(&AppConfig::exportTransparent)},
        {"--screen", true, SetScreen},
        {"--dpi", true, SetDpi},
        {"--language", true, SetLanguage},
        {"--region", true, SetRegion},
        {"--platform", true, SetPlatform},
        {"--seed", true, SetSeed},
        {"--banner-config", true, SetBannerConfig},
        {"--seconds", true, SetSeconds},
        {"--replay", true, Text(&AppConfig::monkeyReplay, "--replay")},
        {"--fault", true, SetFault},
    };
    return options;
}

const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& spec : Options()) {
        if (spec.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

// Reads the option at args[i] (and its value), moving i past what it used.
Status ReadOption(const std::vector<std::string_view>& args, size_t& i, AppConfig& config) {
    std::string_view arg = args[i];
    std::optional<std::string_view> inlineValue;
    if (auto equals = arg.find('='); equals != std::string_view::npos) {
        inlineValue = arg.substr(equals + 1);
        arg = arg.substr(0, equals);
    }
    const OptionSpec* spec = FindOption(arg == "-h" ? "--help" : arg);
    if (!spec) {
        return MakeError("unknown option '" + std::string(arg) + "'");
    }
    if (!spec->takesValue) {
        if (inlineValue) {
            return MakeError(std::string(arg) + " takes no value");
        }
        return spec->set(config, {});
    }
    if (inlineValue) {
        return spec->set(config, *inlineValue);
    }
    if (i + 1 >= args.size()) {
        return MakeError(std::string(arg) + " needs a value");
    }
    return spec->set(config, args[++i]);
}

enum class Command { None, Screenshot, Export, Monkey };

// Combinations that make no sense as a whole.
Status CheckCombination(const AppConfig& config, Command command) {
    const bool monkeyOptions = config.monkeySecondsGiven || config.monkeyReplay || config.monkeyFault;
    if (command != Command::Monkey && monkeyOptions) {
        return MakeError("--seconds, --replay and --fault belong to the monkey command: avatar-maker monkey");
    }
    if (command == Command::Monkey) {
        if (config.screenshotOut || config.script) {
            return MakeError("monkey: --out and --script belong to other commands");
        }
        return Status::Ok();
    }
    std::string_view name = command == Command::Export ? "export" : "screenshot";
    if (command != Command::None && !config.screenshotOut) {
        return MakeError(std::string(name) + " needs --out FILE");
    }
    if (command == Command::None && config.screenshotOut) {
        return MakeError(
            "--out belongs to the screenshot command or the export command: avatar-maker export --out FILE");
    }
    if (command != Command::None && config.script) {
        return MakeError(std::string(name) + " and --script cannot run together");
    }
    return Status::Ok();
}

// The export command's choice of avatar.
Status CheckExport(const AppConfig& config, Command command) {
    bool asked = config.exportSlot || config.exportRandom || config.exportCount ||
                 !config.exportKeep.empty() || config.exportTransparent;
    if (command != Command::Export && asked) {
        return MakeError("--slot, --random, --count, --keep and --transparent belong to the export command: "
                         "avatar-maker export --out FILE");
    }
    if (!config.exportKeep.empty() && !config.exportRandom) {
        return MakeError("export: --keep needs --random");
    }
    if (config.exportSlot && config.exportRandom) {
        return MakeError("export: --slot and --random cannot go together");
    }
    if (config.exportCount && !config.exportRandom) {
        return MakeError("export: --count needs --random");
    }
    return Status::Ok();
}

} // namespace

Result<AppConfig> CommandLine::Parse(const std::vector<std::string_view>& args) {
    AppConfig config;
    Command command = Command::None;
    for (size_t i = 0; i < args.size(); ++i) {
        // The command word may come after options, as with git: avatar-maker --data-dir D export ...
        if (command == Command::None &&
            (args[i] == "screenshot" || args[i] == "export" || args[i] == "monkey")) {
            command = args[i] == "export"   ? Command::Export
                      : args[i] == "monkey" ? Command::Monkey
                                            : Command::Screenshot;
            continue;
        }
        if (!args[i].starts_with("-")) {
            return MakeError("unexpected argument '" + std::string(args[i]) + "'");
        }
        AM_TRY(ReadOption(args, i, config));
    }
    if (config.showHelp) {
        return config;
    }
    AM_TRY(CheckCombination(config, command));
    AM_TRY(CheckExport(config, command));
    config.monkey = command == Command::Monkey;
    // --out names the file of whichever command was given.
    if (command == Command::Export) {
        config.exportOut = std::move(config.screenshotOut);
        config.screenshotOut.reset();
    }
    return config;
}

Result<AppConfig> CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Parse(args);
}

std::string CommandLine::Usage(std::string_view program) {
    const std::string p(program);
    return "Usage: " + p + " [options]                  the app in a window\n" + "       " + p +
           " --headless --script FILE  run a UI script without a window, then quit\n" + "       " + p +
           " screenshot --out FILE     write a screenshot of the first frames, then quit\n" + "       " + p +
           " export --out FILE [--slot NAME | --random [--seed N] [--count N]]\n" +
           "                   [--keep TITLES] [--transparent]\n" +
           "                                      write the avatar's 1024 x 1024 picture, then quit\n" +
           "       " + p + " monkey [--seconds N] [--seed S] [--replay FILE]\n" +
           "                                      a random session with checks after every step\n" +
           "\n"
           "Options:\n"
           "  --headless           no window; the frame clock is virtual (1/60 s a frame); needs\n"
           "                       --script FILE or a command, which ends the run\n"
           "  --script FILE        run a UI script, then quit; exit status 1 when a check failed\n"
           "  --out FILE           screenshot, export: the PNG file to write\n"
           "  --frames N           screenshot: frames to run first (default 10)\n"
           "  --slot NAME          export: the avatar saved in this slot (default: the automatic save)\n"
           "  --random             export: a random avatar (reproducible with --seed)\n"
           "  --count N            export --random: N pictures, numbered before FILE's extension\n"
           "  --keep TITLES        export --random: leave these layers as saved (comma-separated titles)\n"
           "  --transparent        export: without the background layer, on a clear canvas\n"
           "  --seconds N          monkey: virtual seconds of random use (default 60)\n"
           "  --replay FILE        monkey: play the script a failed session wrote, with the same checks\n"
           "  --fault five-parts   monkey: a multi-select layer takes a fifth part (shows the checks work)\n"
           "  --resources DIR      the app's read-only resources (default: the built-in ones)\n"
           "  --data-dir DIR       the app's private data (default: the XDG data directory)\n"
           "  --gallery-dir DIR    where exported pictures go (default: \"Avatar Maker\" in the XDG "
           "pictures\n"
           "                       folder)\n"
           "  --gallery-mode MODE  how the gallery answers: authorised (default), refused, failing\n"
           "  --display-ads MODE   how the test display ad network answers (android, ios): fill\n"
           "                       (default), nofill, flaky (by --seed), failshow\n"
           "  --video-ads MODE     how the test video ad network answers: fill (default), nofill,\n"
           "                       flaky (by --seed), failinit\n"
           "  --screen WxH         screen size in pixels (headless default 1080x1920)\n"
           "  --dpi N              screen dots per inch (headless default 480)\n"
           "  --language NAME      the device language, e.g. German (default: the locale)\n"
           "  --region CC          the device's two-letter region code (default: the locale's)\n"
           "  --platform NAME      the running platform: desktop, android or ios (default desktop)\n"
           "  --dev-host           run as the desktop development host\n"
           "  --seed N             seed of the random numbers (default: the time)\n"
           "  --banner-config URL  where the offline banners' configuration is downloaded from at\n"
           "                       start-up (http or https; default: none, the built-in banners)\n"
           "  --help               this text\n"
           "\n"
           "Exit status: 0 done, 1 a script check or the start failed, 2 bad command line.\n";
}
