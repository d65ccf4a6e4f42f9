#include "platform/files/PreferenceStore.h"

#include "platform/base/Log.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using State = std::map<std::string, std::int32_t>;

// Two complete states of different sizes and key sets, so that any mix or cut of the two shows.
const State kOld = {{"NPA", 0}, {"SlotsCount", 10}, {"launchNumber", 1}, {"unlocks-hair", 3}};
const State kNew = {{"NPA", 1},           {"SlotsCount", 12},  {"launchNumber", 200000},
                    {"unlocks-hair", 17}, {"unlocks-eyes", 5}, {"LastRewardedTime", 1700000000}};

void Apply(PreferenceStore& store, const State& from, const State& to) {
    for (const auto& [key, value] : from) {
        if (!to.contains(key)) {
            store.DeleteKey(key);
        }
    }
    for (const auto& [key, value] : to) {
        store.SetInt(key, value);
    }
}

// The child's whole life: save the two states in turn until killed, telling the parent through
// `ready` once the first save is done. An alarm ends a child the parent forgot.
[[noreturn]] void WriteForever(const DataDirectory& data, int ready) {
    ::alarm(20);
    Log::SetQuiet(true);
    PreferenceStore store(data);
    bool told = false;
    while (true) {
        Apply(store, kOld, kNew);
        if (!store.Save().ok()) {
            ::_exit(2);
        }
        if (!told && ::write(ready, "s", 1) != 1) {
            ::_exit(3);
        }
        told = true;
        Apply(store, kNew, kOld);
        if (!store.Save().ok()) {
            ::_exit(2);
        }
    }
}

class PreferenceStoreCrashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/am-crash-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        Result<DataDirectory> opened = DataDirectory::Open(pattern);
        ASSERT_TRUE(opened.ok()) << opened.error();
        data = std::make_unique<DataDirectory>(std::move(opened).value());
    }
    void TearDown() override { std::filesystem::remove_all(data->Root()); }

    // Starts a writer, lets it run for `delay` after its first save, and kills it.
    void KillWriterAfter(std::chrono::microseconds delay) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            WriteForever(*data, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        char signal = 0;
        ssize_t got = ::read(pipeEnds[0], &signal, 1);
        ::close(pipeEnds[0]);
        if (got == 1) {
            ::usleep(static_cast<useconds_t>(delay.count()));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "the writer ended before its first save";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with status " << status;
    }

    std::unique_ptr<DataDirectory> data;
};

// A process killed at any moment of a save leaves the file whole: exactly the old or the new state.
TEST_F(PreferenceStoreCrashTest, AKillDuringASaveNeverLeavesATornFile) {
    {
        PreferenceStore store(*data);
        Apply(store, {}, kOld);
        ASSERT_TRUE(store.Save().ok());
    }
    const nlohmann::json oldJson(kOld);
    const nlohmann::json newJson(kNew);
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int rounds = 0;
    for (; rounds < 30 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        SCOPED_TRACE("round " + std::to_string(rounds));
        ASSERT_NO_FATAL_FAILURE(KillWriterAfter(std::chrono::microseconds(delayMicroseconds(random))));
        Result<std::string> text = data->ReadAllText("preferences.json");
        ASSERT_TRUE(text.ok()) << text.error();
        nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << "torn file: " << *text;
        ASSERT_TRUE(parsed == oldJson || parsed == newJson) << "mixed file: " << *text;
    }
    EXPECT_GT(rounds, 0);
}

} // namespace
