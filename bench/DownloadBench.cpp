// Benchmarks of the download work one frame does: the web client's poll while a large body streams
// in from a server on the loopback interface (per frame budget of body bytes against none), an idle
// poll, and reading and filtering a banner configuration.

#include "ads/BannerConfig.h"
#include "platform/base/Log.h"
#include "platform/net/CurlWebClient.h"
#include "platform/net/tests/LoopbackServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <string>

namespace {

std::unique_ptr<CurlWebClient> Client(std::size_t bytesPerPoll) {
    WebClientOptions options;
    options.bytesPerPoll = bytesPerPoll;
    options.maxBodyBytes = std::size_t{1} << 30;
    return std::move(CurlWebClient::Create(options).value());
}

void BM_PollIdle(benchmark::State& state) {
    auto client = Client(std::size_t{1} << 20);
    for (auto _ : state) {
        client->Poll();
    }
}
BENCHMARK(BM_PollIdle);

// The processor time of this thread: on a busy machine the wall clock would count the moments the
// thread was not running as part of a poll.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One iteration downloads a 16 MiB body as the frame loop does: a poll per frame, the time between
// frames spent waiting for the network. The iteration's time is the processor time spent inside the
// polls (the frame loop's share of the work); the counters give the slowest and the mean poll and the number
// of polls (frames) the body took. Argument: the frame's budget of body bytes in KiB, 0 for none.
void BM_DownloadByFrames(benchmark::State& state) {
    Log::SetQuiet(true);
    LoopbackServer server;
    constexpr std::size_t kBody = std::size_t{16} << 20;
    // Announced length (as pictures and configurations come); range(1) = 1 streams it in chunks instead.
    server.Serve("/big",
                 state.range(1) ? ServerReply::Stream(kBody) : ServerReply::Ok(std::string(kBody, 'x')));
    const std::size_t budget =
        state.range(0) == 0 ? std::numeric_limits<std::size_t>::max() : std::size_t(state.range(0)) << 10;
    auto client = Client(budget);
    double slowest = 0;
    double total = 0;
    std::int64_t polls = 0;
    for (auto _ : state) {
        auto download = client->Download(server.Url("/big"));
        double inside = 0;
        while (!download->Done()) {
            const double begin = ThreadSeconds();
            client->Poll();
            const double spent = ThreadSeconds() - begin;
            inside += spent;
            slowest = std::max(slowest, spent);
            ++polls;
            if (!download->Done()) {
                client->WaitForActivity(1);
            }
        }
        if (download->Body().size() != kBody) {
            state.SkipWithError(download->Error().c_str());
            break;
        }
        total += inside;
        state.SetIterationTime(inside);
    }
    state.counters["poll_max_ms"] = slowest * 1e3;
    state.counters["poll_mean_ms"] = polls ? total / double(polls) * 1e3 : 0;
    state.counters["polls"] = benchmark::Counter(double(polls), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * std::int64_t(kBody));
}
BENCHMARK(BM_DownloadByFrames)
    ->Args({256, 0})
    ->Args({1024, 0})
    ->Args({0, 0})
    ->Args({1024, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

std::string Configuration(int entries) {
    std::string text = "{\"version\": 12, \"banners\": [";
    for (int i = 0; i < entries; ++i) {
        const std::string n = std::to_string(i);
        text +=
            (i ? "," : "") + std::string("{\"id\": ") + n +
            ", \"rate\": 0.5, \"age\": " + (i % 3 ? "12" : "21") + ", \"androidBundle\": \"com.example.app" +
            n + "\", \"androidUrl\": \"market://details?id=com.example.app" + n +
            "\", \"iosBundle\": \"com.example.app" + n + "\", \"iosUrl\": \"https://apps.apple.com/app/id" +
            n + "\", \"banner\": \"https://cdn.example.com/banners/" + n +
            ".png\", \"banner-German\": " + "\"https://cdn.example.com/banners/" + n + "-de.png\"}";
    }
    return text + "]}";
}

// Reading and filtering a configuration of N banners, as a re-apply does.
void BM_ParseAndApplyConfig(benchmark::State& state) {
    const std::string text = Configuration(int(state.range(0)));
    const BannerAudience audience{RunningPlatform::Android, "com.avatarmaker.app", "German", 18};
    for (auto _ : state) {
        auto config = BannerConfig::Parse(text);
        auto kept = config->Apply(audience);
        benchmark::DoNotOptimize(kept.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseAndApplyConfig)->Arg(10)->Arg(200);

} // namespace
