#pragma once
// AvatarLink: an avatar as a web address that holds the whole avatar file in its fragment (the
// part after "#", which a browser never sends to a server): "#avatar=1." and the file text
// deflated (zlib) and written in URL-safe base64 without padding. Any page address may carry it
// (the app's own page, or the page the browser build is served from); the reader looks only at the
// fragment.
//
// Reading refuses, with a message and nothing changed, a link without such a fragment, one whose
// text is not URL-safe base64, does not inflate, inflates beyond kMaxText bytes or does not read
// as an avatar file.

#include "platform/base/Result.h"

#include <cstddef>
#include <string>
#include <string_view>

class AvatarLink {
  public:
    // The page links are made on unless the app is told another (its --link-page setting, or the
    // page the browser build runs in).
    static constexpr std::string_view kDefaultPage = "https://avatarmaker.app/";
    static constexpr std::string_view kMarker = "avatar=1.";
    // Far above any real avatar file (a few kilobytes), far below what could hurt.
    static constexpr std::size_t kMaxText = 64 * 1024;
    static constexpr std::size_t kMaxLink = 64 * 1024;

    // The link on `page`; a fragment the page address has already is left out.
    static std::string Make(std::string_view avatarText, std::string_view page = kDefaultPage);
    // The avatar file text the link holds.
    static Result<std::string> Read(std::string_view link);

    static std::string Base64Url(std::string_view bytes);
    static Result<std::string> FromBase64Url(std::string_view text);
};
