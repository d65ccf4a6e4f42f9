// The slot window's texts in every shipped language, laid out in the real fonts at the sizes the
// scene gives them: the empty-slot text and a save time (short date, line break, long time in that
// language's formats) inside a slot button, and the more-slots texts inside the more-slots button.

#include "menu/SlotTimeFormat.h"

#include "localisation/LanguageTable.h"
#include "localisation/Local.h"
#include "localisation/LocalisationSetup.h"
#include "localisation/LocalizationUI.h"

#include "platform/base/Log.h"
#include "platform/files/ResourceStore.h"
#include "platform/system/DeviceLanguage.h"
#include "platform/tests/UiTestHarness.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Canvas units, as the menu section builds them: a 200-unit slot with its label 12 in from each
// edge at 34, and the more-slots button's label (the window's width less its margins) at 40.
constexpr Vec2 kSlotLabel{176, 176};
constexpr float kSlotTextSize = 34;
constexpr Vec2 kMoreLabel{788, 88};
constexpr float kMoreTextSize = 40;
// 2026-12-25 15:04:05 UTC, a date with two-digit day and month.
constexpr long long kSaveTime = 1798211045;

constexpr std::array<std::string_view, 23> kDeviceLanguages{
    "English",    "Arabic",   "Belarusian", "Bulgarian", "Czech",     "Dutch",    "Finnish",   "French",
    "German",     "Greek",    "Hungarian",  "Thai",      "Italian",   "Japanese", "Korean",    "Polish",
    "Portuguese", "Romanian", "Russian",    "Slovak",    "Slovenian", "Spanish",  "Ukrainian",
};

ResourceStore* ShippedContent() {
    static Result<ResourceStore> store =
        ResourceStore::Open(std::filesystem::path(AM_SOURCE_DIR) / "content");
    return store.ok() ? &store.value() : nullptr;
}

bool FontsFor(const std::string& code) {
    FontLibrary& fonts = UiHarness::Fonts();
    if (!fonts.HasOwnFace(FontScript::Main)) {
        return false;
    }
    const std::pair<const char*, FontScript> own[] = {{"ar", FontScript::Arabic},
                                                      {"th", FontScript::Thai},
                                                      {"ja", FontScript::Japanese},
                                                      {"ko", FontScript::Korean}};
    for (const auto& [ownCode, script] : own) {
        if (code == ownCode && !fonts.HasOwnFace(script)) {
            return false;
        }
    }
    return true;
}

struct Shown {
    std::string what;
    UiText* label;
    Vec2 box;
};

class SlotLabelsFitTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(SlotLabelsFitTest, SlotAndMoreSlotsTextsFitTheirButtons) {
    const std::string language(GetParam());
    const std::string code = LanguageTable::CodeFor(language);
    if (!FontsFor(code)) {
        GTEST_SKIP() << "the Noto fonts for \"" << code << "\" are not installed";
    }
    ResourceStore* content = ShippedContent();
    ASSERT_NE(content, nullptr);
    Local local(LocalisationSetup::Sources(*content, language));
    ASSERT_EQ(local.Code(), code);
    const std::string saveTime =
        SlotTimeFormat(DeviceLanguage::CodeOf(language), "", "UTC").Format(kSaveTime);
    ASSERT_NE(saveTime.find('\n'), std::string::npos) << saveTime;

    UiHarness world(int(kMoreLabel.x), int(kSlotLabel.y * 2 + kMoreLabel.y * 2), true);
    std::vector<Shown> shown;
    auto show = [&](const std::string& what, const std::string& text, Vec2 box, float size, float top) {
        SceneObject& object = world.Box(what, {0, top, box.x, box.y});
        UiText& label = object.AddComponent<UiText>();
        label.SetFontSize(size);
        LocalizationUI::ShowText(label, text, LanguageTable::LanguageTag(code));
        shown.push_back({what + " \"" + text + "\"", &label, box});
    };
    show("emptyslot", local.getText(Keys::emptyslot), kSlotLabel, kSlotTextSize, 0);
    show("save time", saveTime, kSlotLabel, kSlotTextSize, kSlotLabel.y);
    show("getmoreslots", local.getText(Keys::getmoreslots), kMoreLabel, kMoreTextSize, kSlotLabel.y * 2);
    show("getmoreslotslocked", local.getText(Keys::getmoreslotslocked), kMoreLabel, kMoreTextSize,
         kSlotLabel.y * 2 + kMoreLabel.y);
    world.Frame();

    for (const Shown& s : shown) {
        ASSERT_NE(s.label->renderedLayout(), nullptr) << s.what;
        const TextLayout& layout = *s.label->renderedLayout();
        EXPECT_TRUE(layout.fits) << s.what << " at " << layout.pixelSize << " px";
        EXPECT_LE(layout.width, s.box.x) << s.what;
        EXPECT_LE(layout.height, s.box.y) << s.what;
        for (const PlacedGlyph& glyph : layout.glyphs) {
            EXPECT_NE(glyph.glyph, 0u) << s.what << ": a character without a glyph";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTable, SlotLabelsFitTest, ::testing::ValuesIn(kDeviceLanguages),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
