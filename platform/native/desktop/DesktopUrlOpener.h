#pragma once
// DesktopUrlOpener: the desktop's stand-in for a phone opening an address.
//   Implemented: http and https addresses go to the desktop's opener (xdg-open, started without a
//   shell) when the app has a window; a store address "market://details?id=ID" opens the store's
//   web page for that id instead, as there is no store app.
//   Missing: without a window (headless runs, tests) nothing is opened: the address is logged and
//   recorded in Opened(). Every other scheme is refused.

#include "platform/native/UrlOpener.h"

#include <string>
#include <string_view>
#include <vector>

class DesktopUrlOpener : public UrlOpener {
  public:
    static constexpr std::string_view kStoreWebPage = "https://play.google.com/store/apps/details?id=";

    explicit DesktopUrlOpener(bool window) : window(window) {}

    Status Open(const std::string& url) override;
    // What the desktop opens for an address: http and https as they are, a store address as the
    // store's web page; an error for anything else (other schemes, a store address without a
    // plain package id).
    static Result<std::string> DesktopAddress(std::string_view url);

    // Addresses opened so far, as the desktop opened them.
    const std::vector<std::string>& Opened() const { return opened; }

  private:
    bool window;
    std::vector<std::string> opened;
};
