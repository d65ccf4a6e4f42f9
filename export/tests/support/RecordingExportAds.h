#pragma once
// RecordingExportAds: stands in for the app's advertising and counts the interstitials the export
// asks for, telling a test at each one.

#include "export/ExportAds.h"

#include <functional>

class RecordingExportAds : public ExportAds {
  public:
    int interstitials = 0;
    std::function<void()> onInterstitial;

    void ShowInterstitial() override {
        ++interstitials;
        if (onInterstitial) {
            onInterstitial();
        }
    }
};
