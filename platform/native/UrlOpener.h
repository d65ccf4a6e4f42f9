#pragma once
// UrlOpener: opens an address with the system, as a phone does: a store address in the store app,
// a web address in the browser. The app provides one as an engine service.

#include "platform/base/Result.h"

#include <string>

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Fails when the address is not one the system opens or the opener cannot start.
    virtual Status Open(const std::string& url) = 0;
};
