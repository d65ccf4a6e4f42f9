#include "platform/ads/desktop/TestAdQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TestAdQueueTest, DueNoticesRunInTheOrderTheyWerePromised) {
    TestAdQueue queue;
    std::string ran;
    int a = 0, b = 0;
    queue.Post(1.0, &a, [&] { ran += "a"; });
    queue.Post(0.5, &b, [&] { ran += "b"; });
    queue.Post(1.0, &b, [&] { ran += "c"; });
    queue.Deliver(0.4);
    EXPECT_EQ(ran, "");
    queue.Deliver(0.5);
    EXPECT_EQ(ran, "b");
    queue.Deliver(2);
    EXPECT_EQ(ran, "bac");
    EXPECT_TRUE(queue.Empty());
}

TEST(TestAdQueueTest, ANoticePromisedWhileOthersRunWaitsForTheNextDelivery) {
    TestAdQueue queue;
    int owner = 0, runs = 0;
    // A notice that promises another at once, as a network failing without delay would.
    std::function<void()> again = [&] {
        ++runs;
        queue.Post(0, &owner, again);
    };
    queue.Post(0, &owner, again);
    queue.Deliver(1);
    EXPECT_EQ(runs, 1);
    queue.Deliver(1);
    EXPECT_EQ(runs, 2);
}

TEST(TestAdQueueTest, AForgottenOwnerHearsNothingEvenWhenForgottenDuringADelivery) {
    TestAdQueue queue;
    int first = 0, second = 0;
    std::string ran;
    queue.Post(0, &first, [&] {
        ran += "1";
        queue.Forget(&second);
    });
    queue.Post(0, &second, [&] { ran += "2"; });
    queue.Post(0, &first, [&] { ran += "3"; });
    queue.Deliver(0);
    EXPECT_EQ(ran, "13");
    queue.Post(5, &first, [&] { ran += "4"; });
    queue.Forget(&first);
    queue.Deliver(10);
    EXPECT_EQ(ran, "13");
    EXPECT_TRUE(queue.Empty());
}

} // namespace
