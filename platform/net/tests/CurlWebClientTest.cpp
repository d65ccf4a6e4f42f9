#include "platform/net/CurlWebClient.h"
#include "platform/net/tests/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::unique_ptr<CurlWebClient> MakeClient(WebClientOptions options = {}) {
    auto client = CurlWebClient::Create(std::move(options));
    EXPECT_TRUE(client.ok()) << client.error();
    return std::move(client.value());
}

// Polls as the frame loop would (sleeping between polls instead of drawing) until the download is
// done; returns the number of polls it took.
int PollUntilDone(CurlWebClient& client, const WebDownload& download) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    int polls = 0;
    while (!download.Done() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        ++polls;
        if (!download.Done()) {
            client.WaitForActivity(20);
        }
    }
    EXPECT_TRUE(download.Done()) << "no answer for " << download.Url();
    return polls;
}

std::string Text(const WebDownload& download) {
    return std::string(download.Body().begin(), download.Body().end());
}

TEST(CurlWebClientTest, ABodyArrivesWhole_AndOnlyInsideAPoll) {
    LoopbackServer server;
    server.Serve("/config.json", ServerReply::Ok("{\"version\": 3}", "application/json"));
    auto client = MakeClient();

    auto download = client->Download(server.Url("/config.json?i=17"));
    EXPECT_FALSE(download->Done()) << "completion waits for the frame loop's poll";
    PollUntilDone(*client, *download);

    EXPECT_EQ(download->Error(), "");
    EXPECT_EQ(Text(*download), "{\"version\": 3}");
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/config.json?i=17"});
    EXPECT_EQ(client->ActiveCount(), 0u);
}

TEST(CurlWebClientTest, AnAnswerOutsideTwoHundredFailsWithItsStatus) {
    LoopbackServer server;
    server.Serve("/gone", ServerReply::Status(410, "gone for good"));
    server.Serve("/broken", ServerReply::Status(500, "oops"));
    auto client = MakeClient();
    const struct {
        std::string path;
        std::string status;
    } cases[] = {
        {"/gone", "HTTP status 410"}, {"/broken", "HTTP status 500"}, {"/missing", "HTTP status 404"}};
    for (const auto& c : cases) {
        auto download = client->Download(server.Url(c.path));
        PollUntilDone(*client, *download);
        EXPECT_NE(download->Error().find(c.status), std::string::npos) << c.path << ": " << download->Error();
        EXPECT_NE(download->Error().find(server.Url(c.path)), std::string::npos)
            << "the text names the address";
    }
}

TEST(CurlWebClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
    LoopbackServer server;
    server.Serve("/x", ServerReply::Ok("x"));
    auto client = MakeClient();
    const std::string refused[] = {"file:///etc/passwd",
                                   "ftp://127.0.0.1/x",
                                   "market://details?id=com.example",
                                   "javascript:alert(1)",
                                   "127.0.0.1:" + std::to_string(server.Port()) + "/x",
                                   "",
                                   "http:/x",
                                   "gopher://127.0.0.1:" + std::to_string(server.Port()) + "/x"};
    for (const std::string& url : refused) {
        auto download = client->Download(url);
        EXPECT_FALSE(download->Done());
        client->Poll();
        ASSERT_TRUE(download->Done()) << url << ": a refused address fails at the next poll";
        EXPECT_NE(download->Error().find("only http and https"), std::string::npos)
            << url << ": " << download->Error();
        EXPECT_TRUE(download->Body().empty());
    }
    EXPECT_TRUE(server.Targets().empty()) << "no refused address reached the server";

    // Letter case of the scheme does not matter.
    auto upper = client->Download("HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/x");
    PollUntilDone(*client, *upper);
    EXPECT_EQ(upper->Error(), "");
    EXPECT_EQ(Text(*upper), "x");
}

TEST(CurlWebClientTest, RedirectsAreFollowedALimitedWayAndOnlyToHttp) {
    LoopbackServer server;
    server.Serve("/moved", ServerReply::Redirect("/final", 301));
    server.Serve("/final", ServerReply::Ok("arrived"));
    server.Serve("/to-file", ServerReply::Redirect("file:///etc/passwd"));
    server.Serve("/loop", ServerReply::Redirect("/loop"));
    WebClientOptions options;
    options.maxRedirects = 3;
    auto client = MakeClient(options);

    auto moved = client->Download(server.Url("/moved"));
    PollUntilDone(*client, *moved);
    EXPECT_EQ(moved->Error(), "");
    EXPECT_EQ(Text(*moved), "arrived");

    auto toFile = client->Download(server.Url("/to-file"));
    PollUntilDone(*client, *toFile);
    EXPECT_NE(toFile->Error(), "") << "a redirect to a file address is not followed";
    EXPECT_TRUE(toFile->Body().empty());

    auto loop = client->Download(server.Url("/loop"));
    PollUntilDone(*client, *loop);
    EXPECT_NE(loop->Error(), "");
    EXPECT_EQ(server.Count("/loop"), 4) << "the first request and three redirects, then it gives up";
}

TEST(CurlWebClientTest, ABodyPastTheCapFails_WithOrWithoutAnAnnouncedLength) {
    LoopbackServer server;
    server.Serve("/announced", ServerReply::Ok(std::string(5000, 'a')));
    server.Serve("/streamed", ServerReply::Stream(200'000));
    server.Serve("/fits", ServerReply::Ok(std::string(4096, 'b')));
    WebClientOptions options;
    options.maxBodyBytes = 4096;
    auto client = MakeClient(options);

    for (const char* path : {"/announced", "/streamed"}) {
        auto download = client->Download(server.Url(path));
        PollUntilDone(*client, *download);
        EXPECT_NE(download->Error().find("larger than 4096 bytes"), std::string::npos)
            << path << ": " << download->Error();
        EXPECT_TRUE(download->Body().empty());
    }
    auto fits = client->Download(server.Url("/fits"));
    PollUntilDone(*client, *fits);
    EXPECT_EQ(fits->Error(), "");
    EXPECT_EQ(fits->Body().size(), 4096u);
}

TEST(CurlWebClientTest, OneFrameTakesAboutItsBudgetOfBytes) {
    LoopbackServer server;
    constexpr std::size_t kBody = 3'000'000;
    server.Serve("/big", ServerReply::Stream(kBody));
    WebClientOptions options;
    options.bytesPerPoll = 256 * 1024;
    auto client = MakeClient(options);

    auto download = client->Download(server.Url("/big"));
    const int polls = PollUntilDone(*client, *download);
    EXPECT_EQ(download->Error(), "");
    EXPECT_EQ(download->Body().size(), kBody);
    EXPECT_GE(polls, static_cast<int>(kBody / (options.bytesPerPoll + 64 * 1024)))
        << "a paused transfer resumes in the next frame, not in the same one";
}

TEST(CurlWebClientTest, UnreachableServersAndSilentOnesFail) {
    int closedPort = 0;
    {
        LoopbackServer gone;
        closedPort = gone.Port();
    }
    LoopbackServer server;
    server.Serve("/slow", ServerReply::Delayed(5000, "late"));
    WebClientOptions options;
    options.totalTimeoutMs = 300;
    auto client = MakeClient(options);

    auto refused = client->Download("http://127.0.0.1:" + std::to_string(closedPort) + "/x");
    PollUntilDone(*client, *refused);
    EXPECT_NE(refused->Error().find("failed"), std::string::npos) << refused->Error();

    auto slow = client->Download(server.Url("/slow"));
    PollUntilDone(*client, *slow);
    EXPECT_NE(slow->Error().find("failed"), std::string::npos) << slow->Error();
    EXPECT_TRUE(slow->Body().empty());
}

TEST(CurlWebClientTest, HttpsIsVerified_NoPlainAnswerPassesForIt) {
    LoopbackServer server; // plain HTTP only
    server.Serve("/x", ServerReply::Ok("plain"));
    auto client = MakeClient();
    auto download = client->Download("https://127.0.0.1:" + std::to_string(server.Port()) + "/x");
    PollUntilDone(*client, *download);
    EXPECT_NE(download->Error(), "");
    EXPECT_TRUE(download->Body().empty());
}

TEST(CurlWebClientTest, ADownloadNobodyHoldsIsAbortedAtTheNextPoll) {
    LoopbackServer server;
    server.Serve("/slow", ServerReply::Delayed(3000, "late"));
    auto client = MakeClient();
    auto download = client->Download(server.Url("/slow"));
    client->Poll();
    EXPECT_EQ(client->ActiveCount(), 1u);
    download.reset();
    client->Poll();
    EXPECT_EQ(client->ActiveCount(), 0u);
}

// The test links libcurl itself: the table must reach the very functions the process uses, whether
// it opened them at run time or they are linked.
TEST(CurlWebClientTest, TheLibraryTableHoldsTheFunctionsTheProcessUses) {
    auto curl = CurlLibrary::Load();
    ASSERT_TRUE(curl) << curl.error();
    EXPECT_EQ(curl.value()->curl_easy_init, &::curl_easy_init);
    EXPECT_EQ(curl.value()->curl_multi_poll, &::curl_multi_poll);
    EXPECT_EQ(curl.value()->curl_global_cleanup, &::curl_global_cleanup);
}

#if !AM_LINKED_LIBRARIES
// libcurl is opened at the first download; without it every download fails with the reason and
// nothing reaches the network.
TEST(CurlWebClientTest, WithoutLibcurlEveryDownloadFailsWithTheReason) {
    LoopbackServer server;
    server.Serve("/a", ServerReply::Ok("body", "text/plain"));
    const struct {
        const char* file;
        std::string reason;
    } cases[] = {
        {"libcurl-missing.so.4",
         "Cannot load libcurl-missing.so.4: cannot open shared object file: No such file or directory"},
        {"libz.so.1", "libz.so.1 has no function curl_global_init"},
    };
    for (const auto& [file, reason] : cases) {
        WebClientOptions options;
        options.libraryFile = file;
        auto client = MakeClient(options);
        auto first = client->Download(server.Url("/a"));
        auto second = client->Download(server.Url("/a"));
        client->Poll();
        for (const auto& download : {first, second}) {
            ASSERT_TRUE(download->Done()) << file;
            EXPECT_EQ(download->Error(), "Download of " + server.Url("/a") + " failed: " + reason);
        }
        EXPECT_EQ(client->ActiveCount(), 0u);
        client->WaitForActivity(1); // nothing to wait on, and no libcurl to wait with
    }
    EXPECT_TRUE(server.Targets().empty());
}
#endif

TEST(CurlWebClientTest, SchemesAreReadFromTheAddress) {
    EXPECT_EQ(CurlWebClient::SchemeOf("HTTPS://a.example/x"), "https");
    EXPECT_EQ(CurlWebClient::SchemeOf("market://details?id=a"), "market");
    EXPECT_EQ(CurlWebClient::SchemeOf("no scheme here"), "");
    EXPECT_EQ(CurlWebClient::SchemeOf("://x"), "");
    EXPECT_EQ(CurlWebClient::SchemeOf("1http://x"), "");
    EXPECT_TRUE(CurlWebClient::IsFetchable("http://a.example"));
    EXPECT_FALSE(CurlWebClient::IsFetchable("http:a.example"));
    EXPECT_FALSE(CurlWebClient::IsFetchable("httpx://a.example"));
}

} // namespace
