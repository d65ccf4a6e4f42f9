#pragma once
// AdsSettings: the advertising accounts' values in one place: the display network's unit ids, the
// video network's game ids and its test mode. These are the networks' test values; a released build
// puts its own accounts here.

#include <string>

struct AdsSettings {
    // The display network (all requests use the Android units, on Android and iOS alike).
    std::string KORVEL_ANDROIDbannerId = "korvel-test/banner-android";
    std::string KORVEL_ANDROIDinterstitialId = "korvel-test/interstitial-android";
    std::string KORVEL_ANDROIDrewardId = "korvel-test/rewarded-android";
    std::string KORVEL_IOSbannerId = "korvel-test/banner-ios";
    std::string KORVEL_IOSinterstitialId = "korvel-test/interstitial-ios";
    std::string KORVEL_IOSrewardId;
    // The video network.
    std::string _androidGameId = "1000001";
    std::string _iOSGameId = "1000002";
    bool _testMode = true;
};
