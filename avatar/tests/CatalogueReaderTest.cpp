#include "avatar/CatalogueReader.h"

#include <gtest/gtest.h>

namespace {

std::vector<CatalogueEntry> ParseOk(const char* xml) {
    Result<std::vector<CatalogueEntry>> entries = CatalogueReader::Parse(xml, "xml/avatar");
    EXPECT_TRUE(entries.ok()) << entries.error();
    return entries.ok() ? *entries : std::vector<CatalogueEntry>{};
}

TEST(CatalogueReaderTest, AbsentAttributesTakeTheirDefaults) {
    std::vector<CatalogueEntry> entries =
        ParseOk("<parts><layer/><layer file=\"hair\" other=\"x\"/></parts>");
    ASSERT_EQ(entries.size(), 2u);
    const CatalogueEntry& bare = entries[0];
    EXPECT_EQ(bare.title, "");
    EXPECT_EQ(bare.z, -1);
    EXPECT_EQ(bare.tag, "");
    EXPECT_FALSE(bare.nullable || bare.multiselect || bare.colorize);
    EXPECT_EQ(entries[1].title, "hair");
}

TEST(CatalogueReaderTest, AttributesAndChildrenAreReadInOrder) {
    std::vector<CatalogueEntry> entries =
        ParseOk("<?xml version=\"1.0\"?>\n"
                "<parts>\n"
                "  <any file=\"eyes\" z=\" 4 \" tag=\"iris\" nullable=\"TRUE\"\n"
                "       multiselect=\"False\" colorize=\"true\">\n"
                "    <other file=\"left\" z=\"5\"><deeper file=\"x\"/></other>\n"
                "    <other file=\"right\" z=\"-6\"/>\n"
                "  </any>\n"
                "</parts>\n");
    ASSERT_EQ(entries.size(), 1u);
    const CatalogueEntry& eyes = entries[0];
    EXPECT_EQ(eyes.title, "eyes");
    EXPECT_EQ(eyes.z, 4);
    EXPECT_EQ(eyes.tag, "iris");
    EXPECT_TRUE(eyes.nullable);
    EXPECT_FALSE(eyes.multiselect);
    EXPECT_TRUE(eyes.colorize);
    EXPECT_EQ(eyes.line, 3);
    ASSERT_EQ(eyes.children.size(), 2u);
    EXPECT_EQ(eyes.children[0].title, "left");
    EXPECT_EQ(eyes.children[0].z, 5);
    EXPECT_TRUE(eyes.children[0].children.empty()) << "deeper nodes are not read";
    EXPECT_EQ(eyes.children[1].z, -6);
}

TEST(CatalogueReaderTest, FaultsNameTheResourceAndTheLine) {
    struct Case {
        const char* xml;
        const char* error;
    };
    const Case cases[] = {
        {"<parts>\n<a file=\"hair\" z=\"x1\"/>\n</parts>",
         "xml/avatar line 2: <a file=\"hair\">: z \"x1\" is not a 32-bit integer"},
        {"<parts>\n<a file=\"hair\"/>\n<a file=\"eyes\" nullable=\"yes\"/>\n</parts>",
         "xml/avatar line 3: <a file=\"eyes\">: nullable \"yes\" is neither true nor false"},
        {"<parts>\n<a file=\"eyes\">\n<b file=\"l\" colorize=\"\"/></a>\n</parts>",
         "xml/avatar line 3: <b file=\"l\">: colorize \"\" is neither true nor false"},
        {"<parts>\n<a file=\"hair\"/>\n\n<a file=\"hair\" z=\"2\"/>\n</parts>",
         "xml/avatar line 4: a second top-level layer with file \"hair\" (the first is on line 2)"},
        {"<parts>\n<!-- old layers -->\n<a file=\"hair\"/>\n</parts>",
         "xml/avatar line 2: a comment under <parts> where a layer element belongs"},
        {"<parts>\n<a file=\"eyes\">\n  text\n</a>\n</parts>",
         "xml/avatar line 2: text under <a file=\"eyes\"> where a layer element belongs"},
        {"<layers>\n<a file=\"hair\"/>\n</layers>",
         "xml/avatar line 1: the document element is <layers>, not <parts>"},
    };
    for (const Case& c : cases) {
        Result<std::vector<CatalogueEntry>> entries = CatalogueReader::Parse(c.xml, "xml/avatar");
        ASSERT_FALSE(entries.ok()) << c.xml;
        EXPECT_EQ(entries.error(), c.error);
    }
}

TEST(CatalogueReaderTest, BrokenXmlNamesTheLineWhereParsingStopped) {
    Result<std::vector<CatalogueEntry>> entries =
        CatalogueReader::Parse("<parts>\n<a file=\"hair\"/>\n<a file=\"eyes\"\n</parts>", "xml/avatar");
    ASSERT_FALSE(entries.ok());
    EXPECT_EQ(entries.error().rfind("xml/avatar line ", 0), 0u) << entries.error();
    EXPECT_NE(entries.error().find("the XML does not parse"), std::string::npos) << entries.error();

    Result<std::vector<CatalogueEntry>> empty = CatalogueReader::Parse("", "xml/avatar");
    ASSERT_FALSE(empty.ok());
    EXPECT_NE(empty.error().find("xml/avatar line 1"), std::string::npos) << empty.error();
}

} // namespace
