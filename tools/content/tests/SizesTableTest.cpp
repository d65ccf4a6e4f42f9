#include "tools/content/SizesTable.h"

#include <gtest/gtest.h>

namespace {

TEST(SizesTable, ReadsEntriesAndSkipsShortLines) {
    Result<SizesTable> t = SizesTable::Parse("a_0 1 2 3\n"
                                             "three 1 2\n"
                                             "\r\n"
                                             "b_1 40 -5 7\r\n"
                                             "c_2 9 8 7 extra fields\n",
                                             "sizes");
    ASSERT_TRUE(t.ok()) << t.error();
    EXPECT_EQ(t->Entries().size(), 3u);
    EXPECT_EQ(*t->Find("a_0"), (SizesTable::Entry{1, 2, 3}));
    EXPECT_EQ(*t->Find("b_1"), (SizesTable::Entry{40, -5, 7}));
    EXPECT_EQ(*t->Find("c_2"), (SizesTable::Entry{9, 8, 7}));
    EXPECT_EQ(t->Find("three"), nullptr);
}

TEST(SizesTable, RepeatedKeysAndBadNumbersStopTheRead) {
    Result<SizesTable> twice = SizesTable::Parse("a 1 2 3\na 4 5 6\n", "sizes");
    ASSERT_FALSE(twice.ok());
    EXPECT_NE(twice.error().find("sizes:2"), std::string::npos) << twice.error();
    Result<SizesTable> bad = SizesTable::Parse("a 1 x 3\n", "sizes");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("\"x\""), std::string::npos) << bad.error();
    EXPECT_FALSE(SizesTable::Parse("a 1  3 4\n", "sizes").ok())
        << "a double space leaves an empty number field";
}

TEST(SizesTable, FormatReadsBackTheSameTable) {
    SizesTable t;
    t.Add("head_0", {452, 284, 166});
    t.Add("background_3", {1024, 0, 0});
    Result<SizesTable> back = SizesTable::Parse(t.Format(), "sizes");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->Entries(), t.Entries());
}

} // namespace
