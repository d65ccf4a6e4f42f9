#include "app/AppCommandLine.h"

#include "platform/driver/CommandLine.h"

namespace {

constexpr std::string_view kFonts = "--fonts";
constexpr std::string_view kPick = "--pick-picture";
constexpr std::string_view kWindow = "--window";
constexpr std::string_view kShowcase = "--showcase";

constexpr std::string_view kEditorKeys =
    "\n"
    "Keys in the editor window (not while a panel, a dialog or the game is open):\n"
    "  Ctrl+Z undo; Ctrl+Shift+Z or Ctrl+Y redo; Left / Right the previous / next part of the layer;\n"
    "  Tab / Shift+Tab the next / previous tab; R a random avatar; Ctrl+S save to a slot; Ctrl+O load a\n"
    "  slot; Ctrl+E export; Escape closes what is open, then quits.\n"
    "  A long press on a tab keeps its layer from the random button; one on export leaves the background "
    "out.\n";

constexpr std::string_view kOwnUsage =
    "  --fonts DIR          font files by name (NotoSans-Regular.ttf ...) instead of the system fonts\n"
    "  --pick-picture FILE  the gallery's next pick takes this picture (again for more)\n"
    "  --window             screenshot: draw in a real window instead of headless\n"
    "  --showcase           the widget showcase instead of the editor\n";

// An option word split at its '=': the name, and the value written after it.
struct Word {
    std::string_view name;
    std::optional<std::string_view> value;
};

Word Split(std::string_view arg) {
    if (const auto equals = arg.find('='); equals != std::string_view::npos) {
        return {arg.substr(0, equals), arg.substr(equals + 1)};
    }
    return {arg, std::nullopt};
}

// The value of a program option that takes one, moving i past it.
Result<std::string> ValueOf(const Word& word, const std::vector<std::string_view>& args, size_t& i) {
    std::string_view value;
    if (word.value) {
        value = *word.value;
    } else if (i + 1 < args.size()) {
        value = args[++i];
    } else {
        return MakeError(std::string(word.name) + " needs a value");
    }
    if (value.empty()) {
        return MakeError(std::string(word.name) + ": needs a non-empty value");
    }
    return std::string(value);
}

// Takes the program's option at args[i] into `options`; false when it is not one of them.
Result<bool> TakeOwn(const std::vector<std::string_view>& args, size_t& i, AppOptions& options) {
    const Word word = Split(args[i]);
    if (word.name == kWindow) {
        if (word.value) {
            return MakeError(std::string(kWindow) + " takes no value");
        }
        options.windowScreenshot = true;
        return true;
    }
    if (word.name == kShowcase) {
        if (word.value) {
            return MakeError(std::string(kShowcase) + " takes no value");
        }
        options.showcase = true;
        return true;
    }
    if (word.name != kFonts && word.name != kPick) {
        return false;
    }
    AM_TRY_ASSIGN(std::string value, ValueOf(word, args, i));
    if (word.name == kFonts) {
        options.fontsDir = std::move(value);
    } else {
        options.picks.push_back(std::move(value));
    }
    return true;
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
    std::vector<std::string_view> driverArgs;
    for (size_t i = 0; i < args.size(); ++i) {
        AM_TRY_ASSIGN(bool own, TakeOwn(args, i, options));
        if (!own) {
            driverArgs.push_back(args[i]);
        }
    }
    AM_TRY_ASSIGN(options.config, CommandLine::Parse(driverArgs));
    if (options.config.showHelp) {
        return options;
    }
    AM_TRY(CheckWindow(options));
    AM_TRY(CheckHeadless(options.config));
    return options;
}

Result<AppOptions> AppCommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Parse(args);
}

std::string AppCommandLine::Usage(std::string_view program) {
    std::string usage = CommandLine::Usage(program);
    const auto help = usage.find("  --help ");
    usage.insert(help == std::string::npos ? usage.size() : help, kOwnUsage);
    return usage.append(kEditorKeys);
}
