/*
 * Splits off the text before the first colon, accepts it as a scheme only if its characters allow
 * it, and lower-cases it so that callers can compare it directly.
 */
#include "platform/net/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

std::string WebAddress::SchemeOf(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return {};
    }
    for (char c : url.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return {};
        }
    }
    return Lower(url.substr(0, colon));
}

bool WebAddress::IsFetchable(std::string_view url) {
    const std::string scheme = SchemeOf(url);
    // The scheme alone is not enough: "http:/a" yields "http" but fails the "://" test, and
    // "localhost:80" yields the scheme "localhost".
    return (scheme == "http" || scheme == "https") && url.substr(scheme.size()).starts_with("://");
}
