#include "platform/base/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

int calls = 0;

Result<std::unique_ptr<int>> Make(bool ok) {
    ++calls;
    if (!ok) {
        return MakeError("no number");
    }
    return std::make_unique<int>(41);
}

Status Check(bool ok) {
    ++calls;
    return ok ? Status::Ok() : Status(MakeError("check failed"));
}

// Reaches the end only when both steps succeed.
Result<int> Both(bool make, bool check) {
    AM_TRY_ASSIGN(std::unique_ptr<int> number, Make(make));
    AM_TRY(Check(check));
    return *number + 1;
}

Status StatusOf(bool make) {
    AM_TRY(Make(make));
    return Status::Ok();
}

} // namespace

TEST(ResultTryTest, AFailurePassesOnUnchangedAndSuccessGoesOn) {
    calls = 0;
    Result<int> done = Both(true, true);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(*done, 42) << "the value moved into the declaration";
    EXPECT_EQ(calls, 2) << "each expression runs once";

    calls = 0;
    Result<int> first = Both(false, true);
    ASSERT_FALSE(first.ok());
    EXPECT_EQ(first.error(), "no number");
    EXPECT_EQ(calls, 1) << "nothing after the failure runs";

    Result<int> second = Both(true, false);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error(), "check failed");

    EXPECT_TRUE(StatusOf(true).ok());
    EXPECT_EQ(StatusOf(false).error(), "no number");
}
