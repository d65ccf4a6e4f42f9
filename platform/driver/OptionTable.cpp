/*
 * Matches arguments against the registered options and passes their values to the readers. Parse
 * goes from left to right, keeps one command word and leaves the rest to ReadOption, which also
 * steps over a value standing in its own argument. Readers run as their options are met, so an
 * error further on does not undo fields already set.
 */
#include "platform/driver/OptionTable.h"

#include <algorithm>

void OptionTable::AddFlag(std::string_view name, std::function<void()> set) {
    // A flag is stored as a reader that ignores its text, so flags and values share one list and
    // one lookup.
    options.push_back({std::string(name), false, [set = std::move(set)](std::string_view) {
                           set();
                           return Status::Ok();
                       }});
}

void OptionTable::AddValue(std::string_view name, Reader read) {
    options.push_back({std::string(name), true, std::move(read)});
}

void OptionTable::AddCommand(std::string_view word) {
    commands.emplace_back(word);
}

// The first of two options with the same name wins. The pointer leads into the vector, so adding
// an option can leave it dangling.
const OptionTable::Option* OptionTable::Find(std::string_view name) const {
    for (const Option& option : options) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

std::vector<std::string_view> OptionTable::Names() const {
    std::vector<std::string_view> names;
    for (const Option& option : options) {
        // These views point at the table's own strings and hold only while the table lives and
        // gets no further option.
        names.push_back(option.name);
    }
    return names;
}

bool OptionTable::IsCommand(std::string_view word) const {
    return std::find(commands.begin(), commands.end(), word) != commands.end();
}

// Reads the option at args[i] (and its value), moving i past what it used.
Status OptionTable::ReadOption(const std::vector<std::string_view>& args, size_t& i) const {
    std::string_view arg = args[i];
    std::optional<std::string_view> inlineValue;
    // Only the first '=' splits: "--data-dir=a=b" gives the value "a=b". "--seed=" gives an empty
    // value, which still counts as given and does not take the next argument.
    if (auto equals = arg.find('='); equals != std::string_view::npos) {
        inlineValue = arg.substr(equals + 1);
        arg = arg.substr(0, equals);
    }
    const Option* option = Find(arg == "-h" ? "--help" : arg);
    if (!option) {
        return MakeError("unknown option '" + std::string(arg) + "'");
    }
    if (!option->takesValue) {
        if (inlineValue) {
            return MakeError(std::string(arg) + " takes no value");
        }
        return option->read({});
    }
    if (inlineValue) {
        return option->read(*inlineValue);
    }
    if (i + 1 >= args.size()) {
        return MakeError(std::string(arg) + " needs a value");
    }
    // The next argument is taken whatever it looks like, even a command word or a text starting
    // with '-'. The index stays on it, and the loop in Parse then moves past.
    return option->read(args[++i]);
}

Result<std::string> OptionTable::Parse(const std::vector<std::string_view>& args) const {
    std::string command;
    for (size_t i = 0; i < args.size(); ++i) {
        if (command.empty() && IsCommand(args[i])) {
            command = std::string(args[i]);
            continue;
        }
        if (!args[i].starts_with("-")) {
            return MakeError("unexpected argument '" + std::string(args[i]) + "'");
        }
        AM_TRY(ReadOption(args, i));
    }
    return command;
}

std::vector<std::string_view> OptionTable::Arguments(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return args;
}

OptionTable::Reader OptionTable::Text(std::optional<std::string>& field, std::string_view name) {
    // Both captures refer to outside storage: the field and the characters of the name must
    // outlive the reader.
    return [&field, name](std::string_view value) {
        if (value.empty()) {
            return Status(MakeError(std::string(name) + ": needs a non-empty value"));
        }
        field = std::string(value);
        return Status::Ok();
    };
}

Status OptionTable::Bad(std::string_view name, std::string_view value, std::string_view expected) {
    return MakeError(std::string(name) + ": '" + std::string(value) + "' is not " + std::string(expected));
}
