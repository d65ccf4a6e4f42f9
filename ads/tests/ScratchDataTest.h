#pragma once
// ScratchDataTest: the fixture base of the tests that keep files: a fresh, empty data directory in
// the temporary folder ("<prefix>-<pid>-<serial>") for each test, removed after it, with the log
// quiet unless AM_VERBOSE is set. Fixtures that set up more call SetUp first and stop on a failure.

#include "platform/base/Log.h"
#include "platform/files/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

class ScratchDataTest : public ::testing::Test {
  protected:
    explicit ScratchDataTest(std::string prefix) : prefix(std::move(prefix)) {}

    void SetUp() override {
        static int serial = 0;
        root = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(root);
        auto opened = DataDirectory::Open(root.string());
        ASSERT_TRUE(opened.ok()) << opened.error();
        data.emplace(std::move(opened.value()));
        Log::SetQuiet(std::getenv("AM_VERBOSE") == nullptr);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;
    std::optional<DataDirectory> data;

  private:
    std::string prefix;
};
