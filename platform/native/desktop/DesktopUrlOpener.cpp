#include "platform/native/desktop/DesktopUrlOpener.h"

#include "platform/base/Log.h"
#include "platform/native/desktop/SystemOpener.h"

#include <cctype>
#include <cstdlib>

namespace {

// What follows "market" in a store address.
constexpr std::string_view kStoreDetails = "://details?id=";

std::string LowerScheme(std::string_view url) {
    std::string scheme(url.substr(0, url.find(':')));
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

// A package identifier: letters, digits, dots and underscores.
bool IsPackageId(std::string_view id) {
    if (id.empty()) {
        return false;
    }
    for (char c : id) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') {
            return false;
        }
    }
    return true;
}

} // namespace

Result<std::string> DesktopUrlOpener::DesktopAddress(std::string_view url) {
    if (url.find(':') == std::string_view::npos) {
        return MakeError("'" + std::string(url) + "' is not an address");
    }
    const std::string scheme = LowerScheme(url);
    const std::string_view rest = url.substr(scheme.size());
    if ((scheme == "http" || scheme == "https") && rest.starts_with("://") && rest.size() > 3) {
        return std::string(url);
    }
    if (scheme == "market" && rest.starts_with(kStoreDetails)) {
        const std::string_view id = rest.substr(kStoreDetails.size());
        if (IsPackageId(id)) {
            return std::string(kStoreWebPage) + std::string(id);
        }
        return MakeError("'" + std::string(url) + "' names no package id");
    }
    return MakeError("'" + std::string(url) + "' is not an http, https or store address");
}

Status DesktopUrlOpener::Open(const std::string& url) {
    auto address = DesktopAddress(url);
    if (!address) {
        return MakeError(address.error());
    }
    opened.push_back(*address);
    if (!window) {
        Log::Info("Open " + *address + " (headless: nothing is opened)");
        return Status::Ok();
    }
    const char* path = std::getenv("PATH");
    auto program = SystemOpener::FindProgram(SystemOpener::kOpener, path ? path : "");
    if (!program) {
        return MakeError("cannot open " + *address + ": " + std::string(SystemOpener::kOpener) +
                         " is not installed");
    }
    Log::Info("Open " + *address);
    return SystemOpener::Launch(*program, {*address});
}
