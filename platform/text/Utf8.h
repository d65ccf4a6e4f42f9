#pragma once
// UTF-8 decoding for text layout: bad bytes become U+FFFD, one per byte, and nothing is read past the end.

#include <cstdint>
#include <string_view>
#include <vector>

std::vector<uint32_t> DecodeUtf8(std::string_view text);
