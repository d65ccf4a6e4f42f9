#pragma once
// ExportAds: the advertising the picture export asks for: an interstitial once the user has closed
// the dialog of a saved picture. The scene provides the app's answer as an engine service (the live
// ad controller); without one, no ad shows.

class ExportAds {
  public:
    virtual ~ExportAds() = default;

    virtual void ShowInterstitial() = 0;
};
