#include "platform/Log.h"

#include <gtest/gtest.h>

TEST(LogTest, CaptureSeesLinesWithTheirLevelOnlyWhileAlive) {
    Log::SetQuiet(true);
    {
        LogCapture capture;
        Log::Info("Avatar Saved");
        Log::Error("not found this key - menu");
        EXPECT_TRUE(capture.Contains(LogLevel::Info, "Avatar Saved"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "not found this key"));
        EXPECT_FALSE(capture.Contains(LogLevel::Warning, "Avatar Saved"));
        EXPECT_EQ(capture.Lines().size(), 2u);
    }
    LogCapture later;
    EXPECT_FALSE(later.Contains("Avatar Saved"));
    Log::SetQuiet(false);
}
