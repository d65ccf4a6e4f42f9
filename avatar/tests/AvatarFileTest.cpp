#include "avatar/AvatarFile.h"

#include "avatar/Layer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace {

TEST(AvatarFileTest, ComposeLaysTheFileOutLineByLine) {
    std::string text = AvatarFile::Compose({{"hair", {3}}}, {});
    EXPECT_EQ(text, "{\n\"parts\" : [\n{\"title\" : \"hair\", \"parts\" : [3]}\n],\n\"colors\" : [\n]\n}");

    AvatarFile::ColorMap colors{{"skin", {1, 0.5f, 0.25f, 1}}, {"acc_5", {0, 0, 1, 1}}};
    text = AvatarFile::Compose({{"background", {Layer::kCustomPart}}, {"acc", {2, 5}}, {"hat", {}}}, colors);
    EXPECT_EQ(text, "{\n"
                    "\"parts\" : [\n"
                    "{\"title\" : \"background\", \"parts\" : [-2147483648]},\n"
                    "{\"title\" : \"acc\", \"parts\" : [2, 5]},\n"
                    "{\"title\" : \"hat\", \"parts\" : []}\n"
                    "],\n"
                    "\"colors\" : [\n"
                    "{\"tag\" : \"acc_5\", \"color\" : [0, 0, 1, 1]},\n"
                    "{\"tag\" : \"skin\", \"color\" : [1, 0.5, 0.25, 1]}\n"
                    "]\n"
                    "}");
    EXPECT_EQ(AvatarFile::Compose({}, {}), "{\n\"parts\" : [\n],\n\"colors\" : [\n]\n}");
}

TEST(AvatarFileTest, ParseTakesAnySpacingAndKeepsFileOrder) {
    Result<AvatarRecord> record = AvatarFile::Parse(
        R"({"colors":[{"color":["0.5"," 1E-05 ",1,1],"tag":"skin"}],
            "parts":[ {"parts":[2,5],"title":"acc"},{"title":"hat"} ]})");
    ASSERT_TRUE(record.ok()) << record.error();
    EXPECT_EQ(record->fault, "");
    ASSERT_EQ(record->layers.size(), 2u);
    EXPECT_EQ(record->layers[0].title, "acc");
    EXPECT_EQ(record->layers[0].parts, (std::vector<std::int32_t>{2, 5}));
    EXPECT_TRUE(record->layers[1].parts.empty()) << "a missing part list is an empty one";
    ASSERT_EQ(record->colors.size(), 1u);
    EXPECT_EQ(record->colors[0].tag, "skin");
    EXPECT_EQ(record->colors[0].color, (RgbaColor{0.5f, 0.00001f, 1, 1}));

    Result<AvatarRecord> empty = AvatarFile::Parse("{}");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->layers.empty() && empty->colors.empty() && empty->fault.empty());
}

TEST(AvatarFileTest, TextThatIsNoJsonObjectIsRejectedWhole) {
    for (const char* text : {"", "not json", "{\"parts\" : [", "[1, 2]", "\"text\""}) {
        EXPECT_FALSE(AvatarFile::Parse(text).ok()) << text;
    }
}

// A fault keeps what came before it, in file order, and says where reading stopped.
TEST(AvatarFileTest, AFaultStopsReadingAndKeepsWhatCameBefore) {
    struct Case {
        const char* text;
        std::size_t layers;
        std::size_t lastLayerParts;
        std::size_t colors;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"parts" : {"title" : "hair"}})", 0, 0, 0, "\"parts\" is not an array"},
        {R"({"parts" : [{"title" : "hair", "parts" : [1, 2.5, 3]}]})", 1, 1, 0,
         "parts entry 1: part id 2.5 is not a 32-bit integer"},
        {R"({"parts" : [{"title" : "a", "parts" : [1]}, {"title" : "b", "parts" : ["3"]}]})", 2, 0, 0,
         "parts entry 2: part id \"3\" is not a 32-bit integer"},
        {R"({"parts" : [{"title" : "a", "parts" : [4294967296]}]})", 1, 0, 0,
         "parts entry 1: part id 4294967296 is not a 32-bit integer"},
        {R"({"parts" : [{"title" : 7, "parts" : [1]}]})", 0, 0, 0, "parts entry 1: no \"title\" text"},
        {R"({"parts" : [{"title" : "a", "parts" : 3}]})", 1, 0, 0,
         "parts entry 1: \"parts\" is not an array"},
        {R"({"parts" : [{"title" : "a", "parts" : [1]}], "colors" : [{"tag" : "x", "color" : [1, 1, 1, 1]},
             {"tag" : "y", "color" : [1, 1, 1]}]})",
         1, 1, 1, "colors entry 2: \"color\" is not an array of four components"},
        {R"({"colors" : [{"tag" : "x", "color" : [1, true, 1, 1]}]})", 0, 0, 0,
         "colors entry 1: colour component true is not a number"},
        {R"({"colors" : [{"tag" : "x", "color" : [1, "1,5", 1, 1]}]})", 0, 0, 0,
         "colors entry 1: colour component \"1,5\" is not a number"},
        {R"({"colors" : [{"color" : [1, 1, 1, 1]}]})", 0, 0, 0, "colors entry 1: no \"tag\" text"},
        {R"({"colors" : "none"})", 0, 0, 0, "\"colors\" is not an array"},
    };
    for (const Case& c : cases) {
        Result<AvatarRecord> record = AvatarFile::Parse(c.text);
        ASSERT_TRUE(record.ok()) << c.text;
        EXPECT_EQ(record->fault, c.fault) << c.text;
        ASSERT_EQ(record->layers.size(), c.layers) << c.text;
        if (c.layers > 0) {
            EXPECT_EQ(record->layers.back().parts.size(), c.lastLayerParts) << c.text;
        }
        EXPECT_EQ(record->colors.size(), c.colors) << c.text;
    }
}

TEST(AvatarFileTest, ColoursComeBackBitForBitThroughTheFile) {
    std::mt19937 random(77);
    for (int round = 0; round < 2000; ++round) {
        float c[4];
        for (float& component : c) {
            do {
                component = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            } while (!std::isfinite(component));
        }
        RgbaColor color{c[0], c[1], c[2], c[3]};
        Result<AvatarRecord> record = AvatarFile::Parse(AvatarFile::Compose({}, {{"tag", color}}));
        ASSERT_TRUE(record.ok()) << record.error();
        ASSERT_EQ(record->colors.size(), 1u);
        const RgbaColor& back = record->colors[0].color;
        for (int k = 0; k < 4; ++k) {
            float original = (&color.r)[k];
            float read = (&back.r)[k];
            ASSERT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(original))
                << AvatarFile::Compose({}, {{"tag", color}});
        }
    }
}

TEST(AvatarFileTest, PartListJoinsIdsWithACommaAndASpace) {
    EXPECT_EQ(AvatarFile::PartList(std::vector<std::int32_t>{}), "");
    EXPECT_EQ(AvatarFile::PartList(std::vector<std::int32_t>{3}), "3");
    EXPECT_EQ(AvatarFile::PartList(std::vector<std::int32_t>{2, 5, -1}), "2, 5, -1");
}

} // namespace

namespace {

// A nudge is written only where there is one; default nudges leave the text exactly as before, and
// what is written reads back the same.
TEST(AvatarFileTest, NudgesAreWrittenOnlyWhereThereAreAndReadBack) {
    const std::vector<AvatarLayerRecord> layers{{"hair", {3}}, {"eyes", {1}}, {"mouth", {0}}};
    const AvatarFile::ColorMap colors{{"skin", {1, 0.5f, 0.25f, 1}}};
    const std::string plain = AvatarFile::Compose(layers, colors);
    EXPECT_EQ(AvatarFile::Compose(layers, colors, {{"hair", PartNudge{}}}), plain);

    const AvatarFile::NudgeMap nudges{{"eyes", PartNudge{-2, 1, 2}}, {"mouth", PartNudge{0, 0, -1}}};
    const std::string text = AvatarFile::Compose(layers, colors, nudges);
    EXPECT_EQ(text, "{\n"
                    "\"parts\" : [\n"
                    "{\"title\" : \"hair\", \"parts\" : [3]},\n"
                    "{\"title\" : \"eyes\", \"parts\" : [1], \"nudge\" : [-2, 1, 2]},\n"
                    "{\"title\" : \"mouth\", \"parts\" : [0], \"nudge\" : [0, 0, -1]}\n"
                    "],\n"
                    "\"colors\" : [\n"
                    "{\"tag\" : \"skin\", \"color\" : [1, 0.5, 0.25, 1]}\n"
                    "]\n"
                    "}");
    Result<AvatarRecord> record = AvatarFile::Parse(text);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->fault.empty());
    ASSERT_EQ(record->nudges.size(), 2u);
    AvatarFile::NudgeMap read;
    for (const AvatarNudgeRecord& n : record->nudges) {
        read.emplace(n.title, n.nudge);
    }
    EXPECT_EQ(read, nudges);
    std::vector<AvatarLayerRecord> parts;
    for (const AvatarLayerRecord& layer : record->layers) {
        parts.push_back(layer);
    }
    EXPECT_EQ(AvatarFile::Compose(parts, colors, read), text) << "the round trip is byte for byte";

    // The parts and colours of a nudged file read exactly as those of the same file without nudges:
    // the reader before nudges, which skips keys it does not know, loads it as this one does.
    Result<AvatarRecord> without = AvatarFile::Parse(plain);
    ASSERT_TRUE(without);
    ASSERT_EQ(record->layers.size(), without->layers.size());
    for (std::size_t i = 0; i < record->layers.size(); ++i) {
        EXPECT_EQ(record->layers[i].title, without->layers[i].title);
        EXPECT_EQ(record->layers[i].parts, without->layers[i].parts);
    }
    EXPECT_EQ(record->colors.size(), without->colors.size());
}

// The accessories move one by one: one nudge for each part, in the order of the parts, written
// only when one of them moved, and read back by part.
TEST(AvatarFileTest, EachPartsNudgeIsWrittenInPartOrderAndReadBack) {
    const std::vector<AvatarLayerRecord> layers{{"eyes", {1}}, {"accessory", {2, 5, 7}}};
    const AvatarFile::ColorMap colors{{"accessory_5", {0.1f, 0.2f, 0.3f, 0.4f}}};
    const std::string plain = AvatarFile::Compose(layers, colors);
    EXPECT_EQ(AvatarFile::Compose(layers, colors, {{"accessory_2", PartNudge{}}}), plain);

    const AvatarFile::NudgeMap nudges{{"eyes", PartNudge{0, 1, 0}},
                                      {"accessory_5", PartNudge{1, -2, 0}},
                                      {"accessory_7", PartNudge{0, 0, 2}},
                                      {"accessory_9", PartNudge{2, 2, 2}}}; // not a part: not written
    const std::string text = AvatarFile::Compose(layers, colors, nudges);
    EXPECT_NE(text.find("{\"title\" : \"accessory\", \"parts\" : [2, 5, 7], "
                        "\"nudges\" : [[0, 0, 0], [1, -2, 0], [0, 0, 2]]}\n"),
              std::string::npos)
        << text;
    Result<AvatarRecord> record = AvatarFile::Parse(text);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->fault.empty());
    EXPECT_TRUE(record->refusedNudges.empty());
    AvatarFile::NudgeMap read;
    for (const AvatarNudgeRecord& n : record->nudges) {
        read.emplace(n.title, n.nudge);
    }
    AvatarFile::NudgeMap written = nudges;
    written.erase("accessory_9");
    EXPECT_EQ(read, written);
    EXPECT_EQ(AvatarFile::Compose(record->layers, colors, read), text) << "the round trip is byte for byte";
    // The reader before, which skips keys it does not know, loads the same parts.
    Result<AvatarRecord> without = AvatarFile::Parse(plain);
    ASSERT_TRUE(without);
    ASSERT_EQ(record->layers.size(), without->layers.size());
    EXPECT_EQ(record->layers[1].parts, without->layers[1].parts);
}

// "nudges" that are not one nudge of three whole steps within range for each part are left out;
// the parts still load.
TEST(AvatarFileTest, BrokenPartNudgesAreLeftOutAndTheRestLoads) {
    for (const char* nudges : {"[[1, 0, 0]]", "[[1, 0, 0], [0, 0, 0], [0, 0, 0]]", "[[1, 0, 0], [3, 0, 0]]",
                               "[[1, 0, 0], \"up\"]", "[1, 0, 0]", "{}", "null"}) {
        std::string text = std::string(R"({"parts":[{"title":"accessory","parts":[2,5],"nudges":)") + nudges +
                           R"(},{"title":"hair","parts":[2]}],"colors":[]})";
        Result<AvatarRecord> record = AvatarFile::Parse(text);
        ASSERT_TRUE(record) << nudges;
        EXPECT_TRUE(record->fault.empty()) << nudges;
        EXPECT_TRUE(record->nudges.empty()) << nudges;
        EXPECT_EQ(record->refusedNudges, std::vector<std::string>{"accessory"}) << nudges;
        ASSERT_EQ(record->layers.size(), 2u) << nudges;
        EXPECT_EQ(record->layers[0].parts, (std::vector<std::int32_t>{2, 5})) << nudges;
    }
}

// A nudge that is not three whole steps within range is left out; the parts still load.
TEST(AvatarFileTest, ABrokenNudgeIsLeftOutAndTheRestLoads) {
    for (const char* nudge : {"[3, 0, 0]", "[0, -3, 0]", "[1, 0]", "[1, 0, 0, 0]", "\"up\"", "[1.5, 0, 0]",
                              "[18446744073709551615, 0, 0]", "[-4294967295, 0, 0]", "{}", "null"}) {
        std::string text = std::string(R"({"parts":[{"title":"eyes","parts":[1],"nudge":)") + nudge +
                           R"(},{"title":"hair","parts":[2]}],"colors":[{"tag":"skin","color":[1,1,1,1]}]})";
        Result<AvatarRecord> record = AvatarFile::Parse(text);
        ASSERT_TRUE(record) << nudge;
        EXPECT_TRUE(record->fault.empty()) << nudge;
        EXPECT_TRUE(record->nudges.empty()) << nudge;
        EXPECT_EQ(record->refusedNudges, std::vector<std::string>{"eyes"}) << nudge;
        ASSERT_EQ(record->layers.size(), 2u) << nudge;
        EXPECT_EQ(record->layers[1].parts, std::vector<std::int32_t>{2}) << nudge;
        EXPECT_EQ(record->colors.size(), 1u) << nudge;
    }
}

} // namespace
