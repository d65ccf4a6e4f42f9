#include "platform/SharedLibrary.h"
#include "platform/input/SdlLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::StartsWith;

TEST(SharedLibraryTest, AMissingFileOrFunctionIsAnErrorThatNamesIt) {
    auto missing = SharedLibrary::Open("libam-missing.so.1");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(),
              "Cannot load libam-missing.so.1: cannot open shared object file: No such file or "
              "directory");

    auto libc = SharedLibrary::Open("libc.so.6");
    ASSERT_TRUE(libc) << libc.error();
    auto absent = libc->Symbol("am_no_such_function");
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error(), "libc.so.6 has no function am_no_such_function");
}

TEST(SharedLibraryTest, AResolvedFunctionIsCalledThroughItsTypedPointer) {
    auto libc = SharedLibrary::Open("libc.so.6");
    ASSERT_TRUE(libc) << libc.error();
    int (*absolute)(int) = nullptr;
    ASSERT_TRUE(libc->Resolve(absolute, "abs"));
    EXPECT_EQ(absolute(-42), 42);
}

TEST(SharedLibraryTest, SdlLoadsOnlyFromALibraryThatHasEveryFunction) {
    auto notSdl = SdlLibrary::Load("libz.so.1");
    ASSERT_FALSE(notSdl);
    EXPECT_EQ(notSdl.error(), "libz.so.1 has no function SDL_GetError");
    EXPECT_THAT(SdlLibrary::Load("libSDL2-missing.so.0").error(),
                StartsWith("Cannot load libSDL2-missing.so.0: "));

    auto sdl = SdlLibrary::Shared();
    ASSERT_TRUE(sdl) << sdl.error();
    EXPECT_EQ(SdlLibrary::IfOpened(), sdl.value());
    EXPECT_EQ(SdlLibrary::Shared().value(), sdl.value()) << "one table for the process";
    // These tests link SDL as well: the table must reach the very library the rest of the process uses.
    EXPECT_EQ(sdl.value()->SDL_RenderCopy, &::SDL_RenderCopy);
    EXPECT_EQ(sdl.value()->SDL_Quit, &::SDL_Quit);
}

} // namespace
