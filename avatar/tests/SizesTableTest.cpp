#include "avatar/SizesTable.h"

#include <gtest/gtest.h>

namespace {

TEST(SizesTableTest, EntriesAreLinesOfAKeyAndThreeIntegers) {
    Result<SizesTable> table = SizesTable::Parse("hair_0 1 2 3\n"
                                                 "hair_1 4 5 6\r\n" // CR-LF line end
                                                 "eyes_0 7 8\n"     // three fields: skipped
                                                 "\r\n"             // a lone carriage return: skipped
                                                 "\n"
                                                 "x\n"
                                                 "eyes_1 -1 +2 3 ignored fields\n"
                                                 "last_0 10 20 30", // no final line feed
                                                 "images/sizes");
    ASSERT_TRUE(table.ok()) << table.error();
    EXPECT_EQ(table->Size(), 4u);
    EXPECT_EQ(*table->Find("hair_0"), (SizesEntry{1, 2, 3}));
    EXPECT_EQ(*table->Find("hair_1"), (SizesEntry{4, 5, 6}));
    EXPECT_EQ(*table->Find("eyes_1"), (SizesEntry{-1, 2, 3}));
    EXPECT_EQ(*table->Find("last_0"), (SizesEntry{10, 20, 30}));
    EXPECT_EQ(table->Find("eyes_0"), nullptr);
}

TEST(SizesTableTest, AFaultNamesTheResourceAndTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"a_0 1 2 3\nb_0 1 x 3\nc_0 1 2 3\n", "images/sizes line 2: \"x\" is not a 32-bit integer"},
        {"a_0 1 2 3\n\na_0 4 5 6\n", "images/sizes line 3: key \"a_0\" given twice"},
        // Two spaces make an empty field, which is no number.
        {"a_0  1 2 3\n", "images/sizes line 1: \"\" is not a 32-bit integer"},
        {"a_0 1 2 99999999999\n", "images/sizes line 1: \"99999999999\" is not a 32-bit integer"},
    };
    for (const Case& c : cases) {
        Result<SizesTable> table = SizesTable::Parse(c.text, "images/sizes");
        ASSERT_FALSE(table.ok()) << c.text;
        EXPECT_EQ(table.error(), c.error);
    }
}

} // namespace
