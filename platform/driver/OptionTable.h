#pragma once
// OptionTable: a program's command line as a table of options and command words, which the engine
// reads for every program and each program fills with its own. An option is a flag or takes a value,
// as the next argument or after '=' ("--screen 1080x1920", "--screen=1080x1920"); "-h" stands for
// "--help". One command word may stand anywhere among the options ("program --data-dir D run").
// An unknown option, a missing or unexpected value, or a second word is an error naming it.

#include "platform/base/Result.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class OptionTable {
  public:
    // Reads an option's value; the error says what was wrong with it.
    using Reader = std::function<Status(std::string_view value)>;

    void AddFlag(std::string_view name, std::function<void()> set);
    void AddValue(std::string_view name, Reader read);
    void AddCommand(std::string_view word);

    // Reads every argument after the program's name; gives the command word, or empty for none.
    Result<std::string> Parse(const std::vector<std::string_view>& args) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string_view> Names() const;

    // The arguments after the program's name.
    static std::vector<std::string_view> Arguments(int argc, const char* const* argv);
    // A reader of any non-empty text into `field`.
    static Reader Text(std::optional<std::string>& field, std::string_view name);
    // "NAME: 'VALUE' is not EXPECTED".
    static Status Bad(std::string_view name, std::string_view value, std::string_view expected);

  private:
    struct Option {
        std::string name;
        bool takesValue;
        Reader read;
    };
    const Option* Find(std::string_view name) const;
    Status ReadOption(const std::vector<std::string_view>& args, size_t& i) const;
    bool IsCommand(std::string_view word) const;

    std::vector<Option> options;
    std::vector<std::string> commands;
};
