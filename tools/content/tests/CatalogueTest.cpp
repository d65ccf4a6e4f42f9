#include "tools/content/Catalogue.h"

#include <gtest/gtest.h>

namespace {

Catalogue MustParse(const std::string& text) {
    Result<Catalogue> catalogue = Catalogue::Parse(text, "test.xml");
    EXPECT_TRUE(catalogue.ok()) << (catalogue.ok() ? "" : catalogue.error());
    return catalogue.ok() ? std::move(*catalogue) : Catalogue{};
}

TEST(Catalogue, AbsentAttributesTakeTheirDefaults) {
    Catalogue c = MustParse("<parts><layer file=\"nose\"/></parts>");
    ASSERT_EQ(c.Layers().size(), 1u);
    const CatalogueLayer& nose = c.Layers()[0];
    EXPECT_EQ(nose.title, "nose");
    EXPECT_EQ(nose.z, -1);
    EXPECT_EQ(nose.tag, "nose");
    EXPECT_FALSE(nose.nullable || nose.multiselect || nose.colorize || nose.colorizeManager);
}

TEST(Catalogue, FlagsCombineAsTheAppReadsThem) {
    struct Case {
        const char* attributes;
        bool nullable, multiselect, colorize, colorizeManager;
        const char* tag;
    };
    const Case cases[] = {
        {"multiselect=\"TRUE\"", true, true, false, false, "l"},
        {"nullable=\"True\"", true, false, false, false, "l"},
        {"tag=\"skin\"", false, false, true, false, "skin"},
        {"colorize=\"true\"", false, false, true, true, "l"},
        {"tag=\"\" colorize=\"false\"", false, false, false, false, "l"},
    };
    for (const Case& k : cases) {
        Catalogue c = MustParse(std::string("<parts><layer file=\"l\" ") + k.attributes + "/></parts>");
        ASSERT_EQ(c.Layers().size(), 1u) << k.attributes;
        const CatalogueLayer& l = c.Layers()[0];
        EXPECT_EQ(l.nullable, k.nullable) << k.attributes;
        EXPECT_EQ(l.multiselect, k.multiselect) << k.attributes;
        EXPECT_EQ(l.colorize, k.colorize) << k.attributes;
        EXPECT_EQ(l.colorizeManager, k.colorizeManager) << k.attributes;
        EXPECT_EQ(l.tag, k.tag) << k.attributes;
    }
}

TEST(Catalogue, ChildrenInheritOptionalAndMultiSelect) {
    Catalogue c =
        MustParse("<parts>"
                  "<layer file=\"hair\" nullable=\"true\"><layer file=\"back\" z=\"5\"/></layer>"
                  "<layer file=\"acc\" multiselect=\"true\"><layer file=\"a\" multiselect=\"false\"/></layer>"
                  "<layer file=\"plain\"><layer file=\"p\"/></layer>"
                  "</parts>");
    ASSERT_EQ(c.Layers().size(), 3u);
    EXPECT_TRUE(c.Layers()[0].childs[0].nullable);
    EXPECT_FALSE(c.Layers()[0].childs[0].multiselect);
    EXPECT_TRUE(c.Layers()[1].childs[0].nullable);
    EXPECT_TRUE(c.Layers()[1].childs[0].multiselect);
    EXPECT_FALSE(c.Layers()[2].childs[0].nullable);
}

TEST(Catalogue, LeavesAreDrawnLayersInAscendingZ) {
    Catalogue c = MustParse(
        "<parts><layer file=\"bg\" z=\"0\"/>"
        "<layer file=\"hair\"><layer file=\"front\" z=\"60\"/><layer file=\"back\" z=\"5\"/></layer>"
        "<layer file=\"head\" z=\"30\"/></parts>");
    std::vector<std::string> titles;
    for (const CatalogueLayer* leaf : c.Leaves()) {
        titles.push_back(leaf->title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"bg", "back", "head", "front"}));
}

TEST(Catalogue, FaultsOfTheResourceAreErrorsThatNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"<parts>\n<layer file=\"a\" z=\"x\"/></parts>", "test.xml:2: z=\"x\""},
        {"<parts><layer file=\"a\" z=\"99999999999\"/></parts>", "not a 32-bit integer"},
        {"<parts><layer file=\"a\" nullable=\"yes\"/></parts>", "neither true nor false"},
        {"<parts><layer file=\"a\"/><layer file=\"a\"/></parts>", "share the file \"a\""},
        {"<parts><!-- note --><layer file=\"a\"/></parts>", "only layer elements"},
        {"<parts><layer file=\"a\"><!-- note --></layer></parts>", "only layer elements"},
        {"<layers/>", "must be <parts>"},
        {"<parts><layer", "test.xml:"},
    };
    for (const Case& k : cases) {
        Result<Catalogue> c = Catalogue::Parse(k.text, "test.xml");
        ASSERT_FALSE(c.ok()) << k.text;
        EXPECT_NE(c.error().find(k.message), std::string::npos) << c.error();
    }
}

} // namespace
