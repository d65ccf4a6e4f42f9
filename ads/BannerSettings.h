#pragma once
// BannerSettings: the offline banners' settings that the program is started with, handed to the
// scene as an engine service.

#include <string>

struct BannerSettings {
    // The configuration's address; empty downloads nothing.
    std::string configLink;
};
