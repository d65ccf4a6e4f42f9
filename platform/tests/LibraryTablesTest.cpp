// The function tables of SDL and ICU, whether opened at run time or linked (AM_LINKED_LIBRARIES): these
// tests link both libraries themselves, so each table must reach the very functions the rest of the
// process uses.

#include "platform/sdl/SdlLibrary.h"
#include "platform/text/IcuLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::StartsWith;

TEST(LibraryTablesTest, SdlIsOneTableOfTheFunctionsTheProcessUses) {
    auto sdl = SdlLibrary::Shared();
    ASSERT_TRUE(sdl) << sdl.error();
    EXPECT_EQ(SdlLibrary::IfOpened(), sdl.value());
    EXPECT_EQ(SdlLibrary::Shared().value(), sdl.value()) << "one table for the process";
    EXPECT_EQ(sdl.value()->SDL_RenderCopy, &::SDL_RenderCopy);
    EXPECT_EQ(sdl.value()->SDL_Quit, &::SDL_Quit);
    EXPECT_EQ(sdl.value()->SDL_SetTextureAlphaMod, &::SDL_SetTextureAlphaMod);
}

TEST(LibraryTablesTest, IcuIsOneTableOfTheFunctionsTheProcessUsesInBothLibraries) {
    auto icu = IcuLibrary::Shared();
    ASSERT_TRUE(icu) << icu.error();
    EXPECT_EQ(IcuLibrary::Shared().value(), icu.value()) << "one table for the process";
    EXPECT_EQ(icu.value()->ubrk_open, &::ubrk_open);
    EXPECT_EQ(icu.value()->u_strToUTF8, &::u_strToUTF8);
    EXPECT_EQ(icu.value()->udat_open, &::udat_open);
    EXPECT_EQ(icu.value()->udat_close, &::udat_close);
}

#if AM_LINKED_LIBRARIES
TEST(LibraryTablesTest, LinkedSdlOpensNoFile) {
    auto sdl = SdlLibrary::Load("libSDL2-missing.so.0");
    ASSERT_TRUE(sdl) << sdl.error();
    EXPECT_EQ(sdl.value()->SDL_GetError, &::SDL_GetError);
}
#else
TEST(LibraryTablesTest, SdlLoadsOnlyFromALibraryThatHasEveryFunction) {
    auto notSdl = SdlLibrary::Load("libz.so.1");
    ASSERT_FALSE(notSdl);
    EXPECT_EQ(notSdl.error(), "libz.so.1 has no function SDL_GetError");
    EXPECT_THAT(SdlLibrary::Load("libSDL2-missing.so.0").error(),
                StartsWith("Cannot load libSDL2-missing.so.0: "));
}
#endif

} // namespace
