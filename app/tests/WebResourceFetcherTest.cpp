#include "app/WebResourceFetcher.h"
#include "platform/scene/Engine.h"
#include "platform/tests/support/FakeWebClient.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Each fetch is a download below the base address; its answer comes in the frame after the
// download ends: the body, or the download's error as the reason.
TEST(WebResourceFetcherTest, AFetchIsADownloadBelowTheBaseAnsweredTheFrameAfterItEnds) {
    Engine engine;
    FakeWebClient web;
    engine.SetWebClient(&web);
    WebResourceFetcher fetcher(engine, web, "http://127.0.0.1:8080/resources/");
    std::optional<Result<std::vector<uint8_t>>> good, bad;
    fetcher.Fetch("images/hair_3.png", [&](Result<std::vector<uint8_t>> bytes) { good = std::move(bytes); });
    fetcher.Fetch("p/hair_3.png", [&](Result<std::vector<uint8_t>> bytes) { bad = std::move(bytes); });
    engine.StepFrames(2);
    EXPECT_FALSE(good || bad);
    ASSERT_NE(web.Pending("http://127.0.0.1:8080/resources/images/hair_3.png"), nullptr);
    ASSERT_NE(web.Pending("http://127.0.0.1:8080/resources/p/hair_3.png"), nullptr);
    web.Pending("http://127.0.0.1:8080/resources/images/hair_3.png")->Succeed({1, 2, 3});
    web.Pending("http://127.0.0.1:8080/resources/p/hair_3.png")->Fail("HTTP status 404");
    EXPECT_FALSE(good || bad);
    engine.Step();
    ASSERT_TRUE(good && bad);
    ASSERT_TRUE(good->ok());
    EXPECT_EQ(**good, (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_FALSE(bad->ok());
    EXPECT_EQ(bad->error(), "HTTP status 404");
}
