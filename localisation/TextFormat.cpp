#include "localisation/TextFormat.h"

#include <optional>

namespace {

// The argument number of a placeholder "{n}" starting at `at`, and the placeholder's length.
std::optional<std::pair<std::size_t, std::size_t>> Placeholder(std::string_view format, std::size_t at) {
    std::size_t close = format.find('}', at + 1);
    if (close == std::string_view::npos || close == at + 1 || close - at > 4) {
        return std::nullopt;
    }
    std::size_t number = 0;
    for (std::size_t i = at + 1; i < close; ++i) {
        if (format[i] < '0' || format[i] > '9') {
            return std::nullopt;
        }
        number = number * 10 + static_cast<std::size_t>(format[i] - '0');
    }
    return std::pair{number, close - at + 1};
}

} // namespace

std::string TextFormat::Format(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string text;
    text.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        bool doubled = i + 1 < format.size() && format[i + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            text += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            auto placeholder = Placeholder(format, i);
            if (placeholder && placeholder->first < args.size()) {
                text += *(args.begin() + placeholder->first);
                i += placeholder->second;
                continue;
            }
        }
        text += c;
        ++i;
    }
    return text;
}

std::string TextFormat::IsolateLeftToRight(std::string_view data) {
    static constexpr std::string_view kLeftToRightIsolate = "\u2066";
    static constexpr std::string_view kPopDirectionalIsolate = "\u2069";
    std::string text;
    text.reserve(data.size() + kLeftToRightIsolate.size() + kPopDirectionalIsolate.size());
    text += kLeftToRightIsolate;
    text += data;
    text += kPopDirectionalIsolate;
    return text;
}
