#include "app/AppCommandLine.h"

#include "avatar/PictureFormat.h"
#include "platform/driver/EngineOptions.h"
#include "platform/driver/OptionTable.h"
#include "platform/driver/TextValues.h"
#include "platform/pictures/Texture.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::int64_t kMaxExportCount = 100000;
constexpr std::int64_t kMaxMonkeySeconds = 24 * 3600;

constexpr std::string_view kEditorKeys =
    "\n"
    "Keys in the editor window (not while a panel, a dialog or the game is open):\n"
    "  Ctrl+Z undo; Ctrl+Shift+Z or Ctrl+Y redo; Left / Right the previous / next part of the layer;\n"
    "  Tab / Shift+Tab the next / previous tab; R a random avatar; Ctrl+S save to a slot; Ctrl+O load a\n"
    "  slot; Ctrl+E export; Escape closes what is open, then quits.\n"
    "  A long press on a tab keeps its layer from the random button; one on export opens its choices:\n"
    "  the size, the frame and the background left out.\n";

using Reader = OptionTable::Reader;
constexpr auto Bad = &OptionTable::Bad;

Reader Frames(AppConfig& config) {
    return [&config](std::string_view value) {
        auto frames = TextValues::Integer(value);
        if (!frames || *frames < 1 || *frames > 100000) {
            return Bad("--frames", value, "a number of frames from 1 to 100000");
        }
        config.screenshotFrames = int(*frames);
        return Status::Ok();
    };
}

Reader GalleryModeOf(AppConfig& config) {
    return [&config](std::string_view value) {
        auto mode = GalleryModes::FromName(value);
        if (!mode) {
            return Bad("--gallery-mode", value, "one of authorised, refused, failing");
        }
        config.galleryMode = *mode;
        return Status::Ok();
    };
}

Reader DisplayAds(AppConfig& config) {
    return [&config](std::string_view value) {
        auto mode = DisplayAdsModeFromName(value);
        if (!mode) {
            return Bad("--display-ads", value, "one of fill, nofill, flaky, failshow");
        }
        config.displayAds = *mode;
        return Status::Ok();
    };
}

Reader VideoAds(AppConfig& config) {
    return [&config](std::string_view value) {
        auto mode = VideoAdsModeFromName(value);
        if (!mode) {
            return Bad("--video-ads", value, "one of fill, nofill, flaky, failinit");
        }
        config.videoAds = *mode;
        return Status::Ok();
    };
}

Reader SizeOf(AppConfig& config) {
    return [&config](std::string_view value) {
        auto side = TextValues::Integer(value);
        if (!side || *side < 0 || *side > Texture::kMaxDimension ||
            !PictureFormat::IsOfferedSize(int(*side))) {
            return Bad("--size", value, "one of 256, 512, 1024, 2048");
        }
        config.exportFormat.size = int(*side);
        config.exportFormatGiven = true;
        return Status::Ok();
    };
}

Reader FrameOf(AppConfig& config) {
    return [&config](std::string_view value) {
        auto frame = PictureFormat::FrameNamed(value);
        if (!frame) {
            return Bad("--frame", value, "one of square, circle, rounded");
        }
        config.exportFormat.frame = *frame;
        config.exportFormatGiven = true;
        return Status::Ok();
    };
}

Reader Count(AppConfig& config) {
    return [&config](std::string_view value) {
        auto count = TextValues::Integer(value);
        if (!count || *count < 1 || *count > kMaxExportCount) {
            return Bad("--count", value, "a number of pictures from 1 to " + std::to_string(kMaxExportCount));
        }
        config.exportCount = int(*count);
        return Status::Ok();
    };
}

Reader Seconds(AppConfig& config) {
    return [&config](std::string_view value) {
        auto seconds = TextValues::Integer(value);
        if (!seconds || *seconds < 1 || *seconds > kMaxMonkeySeconds) {
            return Bad("--seconds", value,
                       "a number of seconds from 1 to " + std::to_string(kMaxMonkeySeconds));
        }
        config.monkeySeconds = double(*seconds);
        config.monkeySecondsGiven = true;
        return Status::Ok();
    };
}

Reader Fault(AppConfig& config) {
    return [&config](std::string_view value) {
        if (value != "five-parts") {
            return Bad("--fault", value, "five-parts");
        }
        config.monkeyFault = std::string(value);
        return Status::Ok();
    };
}

Reader Keep(AppConfig& config) {
    return [&config](std::string_view value) {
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
    };
}

// An http or https address with something after the scheme, in any letter case.
bool IsWebAddress(std::string_view value) {
    std::string lower(value.substr(0, 8));
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return (lower.starts_with("http://") && value.size() > 7) ||
           (lower.starts_with("https://") && value.size() > 8);
}

// An http or https address; empty turns the downloads off.
Reader BannerConfig(AppConfig& config) {
    return [&config](std::string_view value) {
        if (!value.empty() && !IsWebAddress(value)) {
            return Bad("--banner-config", value, "an http or https address");
        }
        config.bannerConfig = std::string(value);
        return Status::Ok();
    };
}

// The page links are made on: an http or https address whose fragment the link fills.
Reader LinkPage(AppConfig& config) {
    return [&config](std::string_view value) {
        if (!IsWebAddress(value) || value.find('#') != std::string_view::npos) {
            return Bad("--link-page", value, "an http or https address without a fragment (#)");
        }
        config.linkPage = std::string(value);
        return Status::Ok();
    };
}

// A file the option names, kept in order as often as the option is given (--pick-picture).
Reader Append(std::vector<std::string>& list, std::string_view name) {
    return [&list, name](std::string_view value) {
        if (value.empty()) {
            return Status(MakeError(std::string(name) + ": needs a non-empty value"));
        }
        list.emplace_back(value);
        return Status::Ok();
    };
}

// The commands, then the options other than the engine's, reading into `options`.
void AddAppOptions(OptionTable& table, AppOptions& options) {
    AppConfig& c = options.config;
    for (std::string_view command : {"screenshot", "export", "monkey"}) {
        table.AddCommand(command);
    }
    table.AddFlag("--dev-host", [&c] { c.devHost = true; });
    table.AddValue("--out", OptionTable::Text(c.screenshotOut, "--out"));
    table.AddValue("--frames", Frames(c));
    table.AddValue("--gallery-dir", OptionTable::Text(c.galleryDir, "--gallery-dir"));
    table.AddValue("--gallery-mode", GalleryModeOf(c));
    table.AddValue("--display-ads", DisplayAds(c));
    table.AddValue("--video-ads", VideoAds(c));
    table.AddValue("--slot", OptionTable::Text(c.exportSlot, "--slot"));
    table.AddFlag("--random", [&c] { c.exportRandom = true; });
    table.AddValue("--count", Count(c));
    table.AddValue("--keep", Keep(c));
    table.AddFlag("--transparent", [&c] { c.exportTransparent = true; });
    table.AddValue("--size", SizeOf(c));
    table.AddValue("--frame", FrameOf(c));
    table.AddValue("--open", OptionTable::Text(c.openLink, "--open"));
    table.AddValue("--link-page", LinkPage(c));
    table.AddValue("--banner-config", BannerConfig(c));
    table.AddValue("--seconds", Seconds(c));
    table.AddValue("--replay", OptionTable::Text(c.monkeyReplay, "--replay"));
    table.AddValue("--fault", Fault(c));
    table.AddValue("--fonts", OptionTable::Text(options.fontsDir, "--fonts"));
    table.AddValue("--pick-picture", Append(options.picks, "--pick-picture"));
    table.AddFlag("--window", [&options] { options.windowScreenshot = true; });
    table.AddFlag("--showcase", [&options] { options.showcase = true; });
}

enum class Command { None, Screenshot, Export, Monkey };

Command CommandOf(std::string_view word) {
    return word == "export"       ? Command::Export
           : word == "monkey"     ? Command::Monkey
           : word == "screenshot" ? Command::Screenshot
                                  : Command::None;
}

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
                 !config.exportKeep.empty() || config.exportTransparent || config.exportFormatGiven;
    if (command != Command::Export && asked) {
        return MakeError("--slot, --random, --count, --keep, --transparent, --size and --frame belong to the "
                         "export command: avatar-maker export --out FILE");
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

Status CheckWindow(const AppOptions& options) {
    if (!options.windowScreenshot) {
        return Status::Ok();
    }
    if (!options.config.screenshotOut) {
        return MakeError(
            "--window belongs to the screenshot command: avatar-maker screenshot --window --out FILE");
    }
    if (options.config.headless) {
        return MakeError("--window and --headless cannot run together");
    }
    return Status::Ok();
}

// A headless run ends with its script or command; without either nothing would end it but a signal,
// and it would spin on the virtual clock meanwhile.
Status CheckHeadless(const AppConfig& config) {
    const bool command = config.monkey || config.screenshotOut || config.exportOut;
    if (config.headless && !config.script && !command) {
        return MakeError("--headless needs --script FILE (or the screenshot, export or monkey command): "
                         "without one the run would never end");
    }
    return Status::Ok();
}

} // namespace

Result<AppOptions> AppCommandLine::Parse(const std::vector<std::string_view>& args) {
    AppOptions options;
    OptionTable table;
    EngineOptions::AddTo(table, options.config);
    AddAppOptions(table, options);
    AM_TRY_ASSIGN(const std::string word, table.Parse(args));
    AppConfig& config = options.config;
    if (config.showHelp) {
        return options;
    }
    const Command command = CommandOf(word);
    AM_TRY(CheckCombination(config, command));
    AM_TRY(CheckExport(config, command));
    config.monkey = command == Command::Monkey;
    // --out names the file of whichever command was given.
    if (command == Command::Export) {
        config.exportOut = std::move(config.screenshotOut);
        config.screenshotOut.reset();
    }
    AM_TRY(CheckWindow(options));
    AM_TRY(CheckHeadless(config));
    return options;
}

std::vector<std::string> AppCommandLine::OptionNames() {
    AppOptions options;
    OptionTable table;
    EngineOptions::AddTo(table, options.config);
    AddAppOptions(table, options);
    // The table's names die with it: copy them out.
    std::vector<std::string_view> names = table.Names();
    return {names.begin(), names.end()};
}

Result<AppOptions> AppCommandLine::Parse(int argc, const char* const* argv) {
    return Parse(OptionTable::Arguments(argc, argv));
}

std::string AppCommandLine::Usage(std::string_view program) {
    const std::string p(program);
    return "Usage: " + p + " [options]                  the app in a window\n" + "       " + p +
           " --headless --script FILE  run a UI script without a window, then quit\n" + "       " + p +
           " screenshot --out FILE     write a screenshot of the first frames, then quit\n" + "       " + p +
           " export --out FILE [--slot NAME | --random [--seed N] [--count N]]\n" +
           "                   [--keep TITLES] [--transparent] [--size N] [--frame circle|rounded]\n" +
           "                                      write the avatar's picture (1024 x 1024), then quit\n" +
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
           "  --size N             export: the picture's side, 256, 512, 1024 (default) or 2048\n"
           "  --frame FRAME        export: square (default), circle or rounded, clear outside the frame\n"
           "  --open LINK          open the avatar of a link (\"Copy link\" in the menu) in the editor\n"
           "  --link-page URL      the page \"Copy link\" makes links on (default https://avatarmaker.app/;\n"
           "                       in the browser, the page's own address)\n"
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
           "  --fonts DIR          font files by name (NotoSans-Regular.ttf ...) instead of the system "
           "fonts\n"
           "  --pick-picture FILE  the gallery's next pick takes this picture (again for more)\n"
           "  --window             screenshot: draw in a real window instead of headless\n"
           "  --showcase           the widget showcase instead of the editor\n"
           "  --help               this text\n"
           "\n"
           "Exit status: 0 done, 1 a script check or the start failed, 2 bad command line.\n" +
           std::string(kEditorKeys);
}
