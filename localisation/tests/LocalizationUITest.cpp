// The label filler: which label of an object gets its key's text, what a missing label or key does,
// and that every shipped table's button texts fit a button in the real fonts.

#include "localisation/LocalizationUI.h"

#include "localisation/LanguageTable.h"
#include "localisation/Local.h"
#include "localisation/LocalisationSetup.h"
#include "platform/base/Log.h"
#include "platform/files/ResourceStore.h"
#include "platform/scene/Engine.h"
#include "platform/tests/UiTestHarness.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>

namespace {

constexpr const char* JAPANESE_TABLE = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
    <string name="okbutton">OK</string>
    <string name="CancelButton">キャンセル</string>
    <string name="savebutton">保存</string>
</resources>)";

// The single table of this test program, made once for a Japanese device.
void UseJapaneseTable() {
    static const bool given = [] {
        Local::UseSources({[](const std::string& path) -> std::optional<std::string> {
                               if (path != "Localization/strings-ja") {
                                   return std::nullopt;
                               }
                               return JAPANESE_TABLE;
                           },
                           "Japanese"});
        return true;
    }();
    EXPECT_TRUE(given);
}

// A scene of label objects and a filler over them; the first frame fills them.
class LocalizationUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseJapaneseTable();
        Log::SetQuiet(true);
        filler = &engine.CreateObject("Localization").AddComponent<LocalizationUI>();
    }
    void TearDown() override { Log::SetQuiet(false); }

    SceneObject& Entry(std::string name) {
        SceneObject& object = engine.CreateObject(std::move(name));
        filler->goArray.push_back(&object);
        return object;
    }
    static UiText& Label(SceneObject& object, std::string text = {}) {
        UiText& label = object.AddComponent<UiText>();
        label.SetFontSize(50);
        label.SetText(std::move(text));
        return label;
    }

    Engine engine;
    LocalizationUI* filler = nullptr;
    LogCapture log;
};

} // namespace

TEST_F(LocalizationUITest, TheFirstFrameFillsEachObjectsOwnLabelElseTheFirstInItsChildren) {
    SceneObject& ok = Entry("OkButton");
    UiText& okLabel = Label(ok.CreateChild("Frame").CreateChild("Text"));
    filler->goArray.push_back(nullptr);
    SceneObject& cancel = Entry("cancelbutton");
    UiText& cancelOwn = Label(cancel);
    UiText& cancelChild = Label(cancel.CreateChild("Text"), "child");
    // A dialog hidden at start still gets its texts.
    SceneObject& save = Entry("savebutton");
    UiText& saveLabel = Label(save.CreateChild("Text"));
    save.SetActive(false);

    EXPECT_EQ(okLabel.text(), "");
    engine.Step();
    EXPECT_EQ(okLabel.text(), "OK");
    EXPECT_EQ(cancelOwn.text(), "キャンセル");
    EXPECT_EQ(cancelChild.text(), "child");
    EXPECT_EQ(saveLabel.text(), "保存");
    for (const UiText* label : {&okLabel, &cancelOwn, &saveLabel}) {
        EXPECT_TRUE(label->bestFit());
        EXPECT_EQ(label->bestFitMaxSize(), 50);
        EXPECT_FLOAT_EQ(label->bestFitMinSize(), 20);
        EXPECT_TRUE(label->wrap());
        EXPECT_EQ(label->language(), "ja");
    }
    EXPECT_FALSE(cancelChild.bestFit());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalizationUITest, AnEntryWithoutALabelIsSkippedWithAWarning) {
    Entry("okbutton").CreateChild("Icon");
    UiText& save = Label(Entry("savebutton"));
    engine.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LocalizationUI: 'okbutton' has no text label; skipped"));
    EXPECT_EQ(save.text(), "保存");
}

TEST_F(LocalizationUITest, AMissingKeyIsLoggedAndLeavesItsLabel) {
    UiText& missing = Label(Entry("NoSuchKey"), "before");
    UiText& save = Label(Entry("savebutton"));
    engine.Step();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "not found this key - nosuchkey");
    EXPECT_EQ(missing.text(), "before");
    EXPECT_FALSE(missing.bestFit());
    EXPECT_EQ(save.text(), "保存");
}

TEST(LocalizationUIFitTest, BestFitKeepsTheLabelsSizeAsItsLargest) {
    struct Case {
        bool bestFit;
        float minSize, maxSize, fontSize;
        float expectedMin, expectedMax;
    };
    const Case cases[] = {
        {false, 10, 40, 60, 24, 60}, // the font size is the largest, 40 % of it the smallest
        {true, 10, 60, 30, 10, 60},  // a scene's own range stays when it reaches lower
        {true, 50, 60, 30, 24, 60},  // a minimum too close to the largest is lowered
    };
    for (const Case& c : cases) {
        UiText label;
        label.SetFontSize(c.fontSize);
        label.SetBestFit(c.bestFit, c.minSize, c.maxSize);
        label.SetWrap(false);
        LocalizationUI::ShowText(label, "Text", "ar");
        EXPECT_TRUE(label.bestFit());
        EXPECT_FLOAT_EQ(label.bestFitMinSize(), c.expectedMin);
        EXPECT_FLOAT_EQ(label.bestFitMaxSize(), c.expectedMax);
        EXPECT_TRUE(label.wrap());
        EXPECT_EQ(label.language(), "ar");
        EXPECT_EQ(label.text(), "Text");
    }
}

namespace {

// The texts shown on buttons, the ones with the least room.
constexpr std::array<std::string_view, 20> BUTTON_KEYS{
    "clearlayerbutton", "clearbutton",        "randombutton", "exportbutton", "sharebutton",
    "okbutton",         "cancelbutton",       "newattempt",   "savebutton",   "loadbutton",
    "emptyslot",        "getmoreslotslocked", "getmoreslots", "gdprlink",     "gdpryes",
    "gdprno",           "gdprchild",          "gdprbutton",   "unlockall",    "unlocknew",
};

constexpr Vec2 BUTTON_SIZE{300, 110};
constexpr int COLUMNS = 4;
constexpr int ROWS = 5;
static_assert(COLUMNS * ROWS == BUTTON_KEYS.size());

// One device language per table.
constexpr std::array<std::string_view, 23> DEVICE_LANGUAGES{
    "English",    "Arabic",   "Belarusian", "Bulgarian", "Czech",     "Dutch",    "Finnish",   "French",
    "German",     "Greek",    "Hungarian",  "Thai",      "Italian",   "Japanese", "Korean",    "Polish",
    "Portuguese", "Romanian", "Russian",    "Slovak",    "Slovenian", "Spanish",  "Ukrainian",
};

std::optional<FontScript> OwnScript(std::string_view code) {
    if (code == "ar") {
        return FontScript::Arabic;
    }
    if (code == "th") {
        return FontScript::Thai;
    }
    if (code == "ja") {
        return FontScript::Japanese;
    }
    if (code == "ko") {
        return FontScript::Korean;
    }
    return std::nullopt;
}

// The content folder as a resource store, opened once; null when it cannot be opened.
ResourceStore* ShippedContent() {
    static Result<ResourceStore> store =
        ResourceStore::Open(std::filesystem::path(AM_SOURCE_DIR) / "content");
    return store.ok() ? &store.value() : nullptr;
}

class ButtonTextsTest : public ::testing::TestWithParam<std::string_view> {};

} // namespace

TEST(ButtonTextsTest, EveryTableHasADeviceLanguage) {
    std::set<std::string> codes;
    for (std::string_view language : DEVICE_LANGUAGES) {
        codes.insert(LanguageTable::CodeFor(language));
    }
    EXPECT_EQ(codes, std::set<std::string>(LanguageTable::Codes().begin(), LanguageTable::Codes().end()));
}

TEST_P(ButtonTextsTest, FitTheirButtonsInTheRealFonts) {
    const std::string code = LanguageTable::CodeFor(GetParam());
    const std::optional<FontScript> script = OwnScript(code);
    if (!UiHarness::Fonts().HasOwnFace(FontScript::Main) ||
        (script && !UiHarness::Fonts().HasOwnFace(*script))) {
        GTEST_SKIP() << "the Noto fonts for \"" << code << "\" are not installed";
    }
    ResourceStore* content = ShippedContent();
    ASSERT_NE(content, nullptr);
    LogCapture log;
    Local local(LocalisationSetup::Sources(*content, std::string(GetParam())));
    ASSERT_EQ(local.Code(), code);

    UiHarness world(int(BUTTON_SIZE.x) * COLUMNS, int(BUTTON_SIZE.y) * ROWS, true);
    LocalizationUI filler; // not in the scene: it fills from this table, not the single one
    std::vector<UiText*> labels;
    for (std::size_t i = 0; i < BUTTON_KEYS.size(); ++i) {
        const Rect cell{BUTTON_SIZE.x * float(i % COLUMNS), BUTTON_SIZE.y * float(i / COLUMNS), BUTTON_SIZE.x,
                        BUTTON_SIZE.y};
        SceneObject& button = world.Box(std::string(BUTTON_KEYS[i]), cell);
        UiText& label = button.AddComponent<UiText>();
        label.SetFontSize(50);
        labels.push_back(&label);
        filler.goArray.push_back(&button);
    }
    filler.FillLabels(local);
    world.Frame();

    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    for (const UiText* label : labels) {
        const std::string& key = label->Object().Name();
        ASSERT_NE(label->renderedLayout(), nullptr) << key;
        const TextLayout& layout = *label->renderedLayout();
        EXPECT_EQ(label->text(), local.getText(key));
        EXPECT_TRUE(layout.fits) << key << ": \"" << label->text() << "\" at " << layout.pixelSize << " px";
        EXPECT_LE(layout.width, BUTTON_SIZE.x) << key;
        EXPECT_LE(layout.height, BUTTON_SIZE.y) << key;
        for (const PlacedGlyph& glyph : layout.glyphs) {
            EXPECT_NE(glyph.glyph, 0u)
                << key << ": a character without a glyph in \"" << label->text() << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTable, ButtonTextsTest, ::testing::ValuesIn(DEVICE_LANGUAGES),
                         [](const auto& info) { return std::string(info.param); });
