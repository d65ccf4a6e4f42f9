#pragma once
// WebPageLinks: the page's address as the app's links. The page's own address (without its query
// and fragment) is the address links are made on; a page opened with a fragment in its address, or
// whose fragment changes while it runs (hashchange), hands that address over. A link taken is
// cleared from the address bar (history.replaceState, which keeps the query), so a reload does not
// open it again.
//   Implemented: the first address, every hashchange to a non-empty fragment, in order.
//   Missing: links are not handed between tabs: one opened in a second tab opens there, in the tab
//   that keeps no changes.

#include "platform/native/IncomingLinks.h"

class WebPageLinks : public IncomingLinks {
  public:
    // Listens to the page from now on; one listener per page at a time.
    WebPageLinks();
    ~WebPageLinks() override;
    WebPageLinks(const WebPageLinks&) = delete;
    WebPageLinks& operator=(const WebPageLinks&) = delete;

    std::string OwnAddress() const override;
    std::optional<std::string> TakeLink() override;
};
