#pragma once
// WebUrlOpener: opens addresses from the browser build.
//   Implemented: the addresses the desktop opens (http and https as they are, a store address as
//   the store's web page; DesktopUrlOpener::DesktopAddress) open in a new tab, without a link back
//   to the app's page. Every other scheme is refused.
//   Missing: a browser that blocks pop-ups may keep the tab from opening, and the app cannot tell
//   (a tab without a link back gives the page no handle to look at).

#include "platform/native/UrlOpener.h"

class WebUrlOpener : public UrlOpener {
  public:
    Status Open(const std::string& url) override;
};
