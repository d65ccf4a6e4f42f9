// The loader behind the run-time loading of SDL, ICU and libcurl (built only when they are not linked).

#include "platform/system/SharedLibrary.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
