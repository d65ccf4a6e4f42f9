/*
 * Checks links that carry a whole avatar file in their fragment, the part after "#".
 * AvatarLink::Make packs a text and puts it behind a page address; AvatarLink::Read takes it out
 * again, and the result must equal the text byte for byte. The last test turns to input that Read
 * must refuse, both damaged links and well-formed ones whose content is no good avatar.
 */
#include "avatar/AvatarLink.h"

#include "avatar/AvatarFile.h"
#include "avatar/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// One avatar with the different shapes of entry in it: layers with one part, several and none,
// colours with and without a part number, and a nudge.
std::string SampleText() {
    return AvatarFile::Compose({{"background", {2}}, {"eyes", {1}}, {"accessory", {2, 5}}, {"hair", {}}},
                               {{"skin", {1, 0.5f, 0.25f, 1}}, {"accessory_5", {0.1f, 0.2f, 0.3f, 0.4f}}},
                               {{"eyes", PartNudge{-2, 1, 2}}});
}

TEST(AvatarLinkTest, ALinkGivesBackTheAvatarFileByteForByte) {
    for (const std::string& text : {SampleText(), AvatarFile::Compose({}, {}),
                                    AvatarFile::Compose({{"background", {Layer::kCustomPart}}}, {})}) {
        const std::string link = AvatarLink::Make(text);
        // rfind with position 0 can match only at the very start, so this is a test for a prefix.
        EXPECT_EQ(link.rfind(std::string(AvatarLink::kDefaultPage) + "#avatar=1.", 0), 0u) << link;
        const std::string fragment = link.substr(link.find('#') + 1);
        // Characters such as "+", "/" and "%" are not in the list, so the fragment can pass
        // through an address without escaping.
        EXPECT_EQ(
            fragment.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_=."),
            std::string::npos)
            << "URL-safe: " << link;
        Result<std::string> read = AvatarLink::Read(link);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, text);
        // Any page may carry it: only the fragment counts.
        for (const std::string& page :
             {std::string("http://127.0.0.1:8080/index.html?x=1"),
              std::string("file:///home/me/avatar maker/index.html"), std::string()}) {
            Result<std::string> elsewhere = AvatarLink::Read(page + "#" + fragment);
            ASSERT_TRUE(elsewhere) << page << ": " << elsewhere.error();
            EXPECT_EQ(*elsewhere, text);
        }
    }
    EXPECT_LT(AvatarLink::Make(SampleText()).size(), SampleText().size()) << "the text is packed";
}

// A link made on another page (where the app is served) carries the same fragment, and a page
// address that has a fragment already does not keep it.
TEST(AvatarLinkTest, ALinkIsMadeOnThePageItIsGiven) {
    // Cut at the length of the default page, the fragment still begins with "#", as does the piece
    // it is compared with below.
    const std::string fragment = AvatarLink::Make(SampleText()).substr(AvatarLink::kDefaultPage.size());
    for (const auto& [page, start] : std::vector<std::pair<std::string, std::string>>{
             {"http://127.0.0.1:8080/app/index.html", "http://127.0.0.1:8080/app/index.html#avatar=1."},
             {"https://example.org/#avatar=1.AAAA", "https://example.org/#avatar=1."},
             {"https://example.org/?a=1#", "https://example.org/?a=1#avatar=1."}}) {
        // An old fragment is cut off before the new one is added, and a bare "#" at the end of the
        // page is not doubled.
        const std::string link = AvatarLink::Make(SampleText(), page);
        EXPECT_EQ(link.rfind(start, 0), 0u) << link;
        EXPECT_EQ(link.substr(link.find('#')), fragment) << link;
        Result<std::string> read = AvatarLink::Read(link);
        ASSERT_TRUE(read) << link << ": " << read.error();
        EXPECT_EQ(*read, SampleText());
    }
}

TEST(AvatarLinkTest, Base64UrlRoundTripsEveryLength) {
    std::string bytes;
    // Base64 works on groups of three bytes, so the lengths 0 to 39 meet each possible remainder
    // many times. The bytes run 200, 237, 18 and so on, with values above 127 among them, which
    // are negative where char is signed.
    for (int i = 0; i < 40; ++i) {
        Result<std::string> back = AvatarLink::FromBase64Url(AvatarLink::Base64Url(bytes));
        ASSERT_TRUE(back) << i;
        EXPECT_EQ(*back, bytes) << i;
        bytes += static_cast<char>(i * 37 + 200);
    }
}

// A damaged or foreign link is refused with a reason.
TEST(AvatarLinkTest, DamagedAndForeignLinksAreRefused) {
    const std::string good = AvatarLink::Make(SampleText());
    // The packed text alone, past the "#" and the marker, to be put behind other beginnings below.
    const std::string packed = good.substr(good.find('#') + 1 + AvatarLink::kMarker.size());
    std::string flipped = good;
    // The new character is sure to differ from the old one: an "A" becomes "B", anything else
    // becomes "A".
    flipped[flipped.size() / 2 + 20] = flipped[flipped.size() / 2 + 20] == 'A' ? 'B' : 'A';
    // Spaces between the keys leave the JSON valid and pack into very little, so that row is about
    // the length of the unpacked text.
    const std::string huge(200000, ' ');
    // The rows built with Make are packed correctly and must fail on their content. The one with
    // part id "x" is stricter than AvatarFile::Parse, which would keep the layer and report a
    // fault; a link is taken whole or not at all. The "+/" row swaps two characters for ones of
    // the ordinary Base64 alphabet and keeps the length.
    const std::vector<std::string> bad = {
        "",
        "https://avatarmaker.app/",
        "https://example.com/#section-2",
        "https://avatarmaker.app/#avatar=2." + packed,
        good.substr(0, good.size() - 7),
        good + "AAAA",
        flipped,
        "https://avatarmaker.app/#avatar=1." + packed.substr(0, 10) + "+/" + packed.substr(12),
        AvatarLink::Make("hello, not an avatar"),
        AvatarLink::Make("[1, 2, 3]"),
        AvatarLink::Make(R"({"parts" : [{"title" : "eyes", "parts" : ["x"]}]})"),
        AvatarLink::Make("{\"parts\" : []," + huge + "\"colors\" : []}"),
        "https://avatarmaker.app/#avatar=1." + std::string(AvatarLink::kMaxLink, 'A'),
    };
    for (const std::string& link : bad) {
        Result<std::string> read = AvatarLink::Read(link);
        EXPECT_FALSE(read) << link.substr(0, 120);
        // The error may be asked for only when reading failed; a link that was wrongly accepted
        // has already been reported above.
        if (!read) {
            EXPECT_FALSE(read.error().empty());
        }
    }
}

} // namespace
