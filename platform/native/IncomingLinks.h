#pragma once
// IncomingLinks: links the system hands the app to open, as a phone hands an app the links it owns,
// and the address the app's own links should carry so that they come back to it. The browser build
// has one (web/WebPageLinks: the page's address); the desktop takes its link on the command line.

#include <optional>
#include <string>

class IncomingLinks {
  public:
    virtual ~IncomingLinks() = default;
    // Where the app is reached: a link made on this address opens the app again. Empty: no address
    // of its own.
    virtual std::string OwnAddress() const = 0;
    // The oldest link handed over and not yet taken; once taken the system forgets it.
    virtual std::optional<std::string> TakeLink() = 0;
};
