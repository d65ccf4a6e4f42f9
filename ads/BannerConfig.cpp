#include "ads/BannerConfig.h"

#include "platform/base/FloatChars.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::json;

constexpr std::string_view kPictureKey = "banner";
constexpr std::string_view kLanguagePictureKey = "banner-";

std::string_view TrimSpace(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A number written as text: optional spaces around it, a sign, digits with a fraction or exponent.
double NumberInText(std::string_view text) {
    text = TrimSpace(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = FloatChars::Parse(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

double ReadNumber(const Json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    if (value.is_string()) {
        return NumberInText(value.get_ref<const std::string&>());
    }
    return 0;
}

// Whole numbers drop their fraction and hold at the ends of the 32-bit range.
std::int32_t ToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), lo, hi));
}

std::int32_t IntAt(const Json& object, const char* key, std::int32_t absent) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return absent;
    }
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    if (found->is_number_unsigned()) {
        return static_cast<std::int32_t>(std::min<std::uint64_t>(found->get<std::uint64_t>(), hi));
    }
    if (found->is_number_integer()) {
        return static_cast<std::int32_t>(std::clamp(found->get<std::int64_t>(), lo, hi));
    }
    return ToInt32(ReadNumber(*found));
}

float FloatAt(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) {
        return 0;
    }
    const double value = ReadNumber(*found);
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -largest, largest));
}

// Text as it stands; a number or a truth value as JSON writes it; anything else reads as empty.
std::string TextOf(const Json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number() || value.is_boolean()) {
        return value.dump();
    }
    return {};
}

std::string TextAt(const Json& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? std::string() : TextOf(*found);
}

BannerEntry ReadEntry(const Json& object) {
    BannerEntry entry;
    Banner& banner = entry.banner;
    banner.id = IntAt(object, "id", 0);
    banner.rate = FloatAt(object, "rate");
    banner.age = IntAt(object, "age", 18);
    banner.androidBundle = TextAt(object, "androidBundle");
    banner.iosBundle = TextAt(object, "iosBundle");
    banner.pcBundle = TextAt(object, "pcBundle");
    banner.androidUrl = TextAt(object, "androidUrl");
    banner.iosUrl = TextAt(object, "iosUrl");
    banner.pcUrl = TextAt(object, "pcUrl");
    for (const auto& [key, value] : object.items()) {
        if (key == kPictureKey) {
            entry.pictures.emplace_back("", TextOf(value));
        } else if (key.size() > kLanguagePictureKey.size() && key.starts_with(kLanguagePictureKey)) {
            entry.pictures.emplace_back(key.substr(kLanguagePictureKey.size()), TextOf(value));
        }
    }
    return entry;
}

// The scheme of an address in lower case, when it has one followed by "://" and more.
std::string WebScheme(std::string_view url) {
    const std::size_t end = url.find("://");
    if (end == std::string_view::npos || end == 0 || end + 3 == url.size()) {
        return {};
    }
    std::string scheme(url.substr(0, end));
    for (char& c : scheme) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return {};
        }
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

// Whether arrays and objects nest deeper than `limit`, found before any parse (which would
// allocate for every level): strings are skipped, brackets counted.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

bool BannerConfig::IsPictureAddress(std::string_view url) {
    const std::string scheme = WebScheme(url);
    return scheme == "http" || scheme == "https";
}

bool BannerConfig::IsTapAddress(std::string_view url) {
    return IsPictureAddress(url) || WebScheme(url) == "market";
}

std::optional<std::string> BannerEntry::PictureAddress(std::string_view language) const {
    const std::pair<std::string, std::string>* general = nullptr;
    for (const auto& picture : pictures) {
        if (!language.empty() && picture.first == language) {
            return picture.second;
        }
        if (picture.first.empty() && !general) {
            general = &picture;
        }
    }
    return general ? std::optional(general->second) : std::nullopt;
}

Result<BannerConfig> BannerConfig::Parse(std::string_view text) {
    if (NestsDeeperThan(text, kMaxNesting)) {
        return MakeError("nested deeper than " + std::to_string(kMaxNesting) + " levels");
    }
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        return MakeError("not JSON");
    }
    if (!root.is_object()) {
        return MakeError("not a JSON object");
    }
    BannerConfig config;
    config.version = IntAt(root, "version", 0);
    auto banners = root.find("banners");
    if (banners == root.end() || banners->is_null()) {
        return config;
    }
    if (!banners->is_array()) {
        return MakeError("\"banners\" is not an array");
    }
    if (banners->size() > kMaxEntries) {
        return MakeError(std::to_string(banners->size()) + " banners, more than " +
                         std::to_string(kMaxEntries));
    }
    for (const Json& object : *banners) {
        if (object.is_object()) {
            config.entries.push_back(ReadEntry(object));
        }
    }
    return config;
}

const std::string& BannerConfig::PlatformUrl(const Banner& banner, RunningPlatform platform) {
    switch (platform) {
    case RunningPlatform::Ios:
        return banner.iosUrl;
    case RunningPlatform::Android:
        return banner.androidUrl;
    case RunningPlatform::Desktop:
        break;
    }
    return banner.pcUrl;
}

const std::string& BannerConfig::PlatformBundle(const Banner& banner, RunningPlatform platform) {
    switch (platform) {
    case RunningPlatform::Ios:
        return banner.iosBundle;
    case RunningPlatform::Android:
        return banner.androidBundle;
    case RunningPlatform::Desktop:
        break;
    }
    return banner.pcBundle;
}

std::vector<Banner> BannerConfig::Apply(const BannerAudience& audience) const {
    std::vector<Banner> kept;
    for (const BannerEntry& entry : entries) {
        if (entry.PictureAddress(audience.language) && audience.userAge >= entry.banner.age) {
            kept.push_back(entry.banner);
        }
    }
    std::erase_if(kept, [&](const Banner& banner) { return PlatformUrl(banner, audience.platform).empty(); });
    std::erase_if(kept, [&](const Banner& banner) {
        const std::string& bundle = PlatformBundle(banner, audience.platform);
        return bundle.empty() || bundle == audience.applicationId;
    });
    return kept;
}
