#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextUtf8Test, DecodesValidTextAndReplacesEachBadByte) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"A\xC3\xA9", {'A', 0xE9}},
        {"\xE0\xB8\xAA\xF0\x9F\x98\x80", {0x0E2A, 0x1F600}},
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},             // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // surrogate
        {"a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},       // cut off at the end
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
    }
}

} // namespace
