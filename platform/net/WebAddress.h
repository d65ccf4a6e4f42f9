#pragma once
// WebAddress: what the web clients check of an address before they fetch it: its scheme, and
// whether it is one they fetch (http or https).

#include <string>
#include <string_view>

class WebAddress {
  public:
    // The scheme of an address that has one, in lower case ("HTTP://a" → "http"), else empty.
    static std::string SchemeOf(std::string_view url);
    // "http" and "https", in any letter case, followed by "://".
    static bool IsFetchable(std::string_view url);
};
