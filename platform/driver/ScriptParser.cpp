/*
 * Turns script text into a list of commands in file order, or into one error text that covers the
 * bad lines. Parse cuts the text into lines, SplitWords cuts a line into words, and ParseCommand
 * finds the command's table row and lets its reader fill in the arguments. A bad line is noted and
 * parsing goes on, but a single error means that no script is returned, so a script never runs in
 * part because of a typing mistake. KeyFromName serves the table's key reader.
 */
#include "platform/driver/ScriptParser.h"

#include "platform/driver/TextValues.h"

#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using Words = ScriptWords;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // std::tolower is undefined for negative values, which a plain char may hold for non-ASCII
        // bytes, hence the cast.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Splits a line into words; a quoted word keeps its spaces. Stops at a '#' outside quotes.
Result<Words> SplitWords(std::string_view line) {
    Words words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string word;
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // A backslash is dropped only before a quote or another backslash, so `\"` gives a
                // quote, while `\n` stays as two characters.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    ++i;
                }
                word += line[i];
            }
            if (i >= line.size()) {
                return MakeError("a quoted text has no closing quote");
            }
            ++i;
            // Pushed even when empty: `""` is a real word, which lets `check text` expect an empty
            // label.
            words.push_back(std::move(word));
        } else {
            // An unquoted word runs to the next space or tab, so a '#' or a quote in its middle,
            // as in `Item#2`, belongs to the word.
            const size_t end = line.find_first_of(" \t", i);
            words.emplace_back(line.substr(i, end == std::string_view::npos ? end : end - i));
            i = end == std::string_view::npos ? line.size() : end;
        }
    }
    return words;
}

// Needs at least one word; Parse skips blank lines before calling it. The op is set before the
// reader runs, so that the reader can replace it with another form.
Result<ScriptCommand> ParseCommand(const Words& words, int line) {
    ScriptCommand command;
    command.line = line;
    const ScriptCommandSpec* spec = ScriptCommands::Named(words[0]);
    if (!spec) {
        return MakeError("unknown command '" + words[0] + "'");
    }
    command.op = spec->op;
    AM_TRY(spec->read(words, command));
    return command;
}

} // namespace

Result<Script> ScriptParser::Parse(std::string_view text, std::string origin) {
    Script script{std::move(origin), {}};
    std::string errors;
    auto fail = [&](int line, const std::string& message) {
        errors += (errors.empty() ? "" : "\n") + script.origin + ":" + std::to_string(line) + ": " + message;
    };
    int line = 0;
    for (size_t start = 0; start <= text.size();) {
        ++line;
        // A last line without a newline gives npos, which the minimum turns into the end of the
        // text.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view content = text.substr(start, end - start);
        start = end + 1;
        // Lets files with Windows line endings parse; otherwise the carriage return would stick to
        // the last word.
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
        }
        auto words = SplitWords(content);
        if (!words) {
            fail(line, words.error());
            continue;
        }
        if (words->empty()) {
            continue; // a blank or comment line
        }
        auto command = ParseCommand(*words, line);
        if (!command) {
            fail(line, command.error());
            continue;
        }
        script.commands.push_back(std::move(command.value()));
    }
    if (!errors.empty()) {
        return MakeError(errors);
    }
    return script;
}

// The path becomes the script's origin, so it starts each parse error and each failure message of
// the run. An empty file gives a script without commands, not an error.
Result<Script> ScriptParser::ParseFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return MakeError("cannot read the script " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}

std::optional<Key> ScriptParser::KeyFromName(std::string_view name) {
    // These names must be lower case, as they are compared with the lowered input.
    static const std::array<std::pair<std::string_view, Key>, 14> named{{
        {"escape", Key::Escape},
        {"esc", Key::Escape},
        {"return", Key::Return},
        {"enter", Key::Return},
        {"space", Key::Space},
        {"backspace", Key::Backspace},
        {"tab", Key::Tab},
        {"delete", Key::Delete},
        {"left", Key::Left},
        {"right", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
        {"ctrl", Key::Ctrl},
        {"shift", Key::Shift},
    }};
    const std::string lower = Lower(name);
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
        // Relies on the letters A to Z being consecutive in Key: 'c' is Key::A + 2. The digits
        // below need the same from Key::Digit0.
        return Key(int(Key::A) + (lower[0] - 'a'));
    }
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') {
        return Key(int(Key::Digit0) + (lower[0] - '0'));
    }
    for (const auto& [known, key] : named) {
        if (known == lower) {
            return key;
        }
    }
    return std::nullopt;
}
