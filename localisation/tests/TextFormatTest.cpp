#include "localisation/TextFormat.h"

#include <gtest/gtest.h>

TEST(TextFormatTest, FillsNumberedPlaceholders) {
    const char* link = "https://play.example/store/apps/details?id=app";
    EXPECT_EQ(TextFormat::Format("Make yours: {0}", {link}), std::string("Make yours: ") + link);
    EXPECT_EQ(TextFormat::Format("{0} and {0}", {"a"}), "a and a");
    EXPECT_EQ(TextFormat::Format("{1}-{0}", {"a", "b"}), "b-a");
    EXPECT_EQ(TextFormat::Format("{0}", {"{1}"}), "{1}") << "an argument is not formatted again";
}

TEST(TextFormatTest, DoubledBracesAndStrayPlaceholdersStayText) {
    EXPECT_EQ(TextFormat::Format("{{0}} {0}", {"x"}), "{0} x");
    EXPECT_EQ(TextFormat::Format("}}", {}), "}");
    const char* kept[] = {"{1}", "{}", "{x}", "{0", "text {", "}", "{0 }", "{12345}"};
    for (const char* format : kept) {
        EXPECT_EQ(TextFormat::Format(format, {"a"}), format) << format;
    }
}
