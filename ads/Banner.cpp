#include "ads/Banner.h"

std::string Banner::FileName(std::int32_t id) {
    return "banner" + std::to_string(id) + ".banner";
}

std::string Banner::NewFileName(std::int32_t id) {
    return "newBanner" + std::to_string(id) + ".banner";
}
