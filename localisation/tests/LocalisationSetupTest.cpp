// The start-up sources: the tables come from the app's ResourceStore, chosen by the device language
// that the platform answers give.

#include "localisation/LocalisationSetup.h"

#include "platform/base/Log.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/ResourceStore.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A resource folder holding a German table only, in a fresh temporary directory.
class LocalisationSetupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-l10n-setup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "Localization");
        std::ofstream(root / "Localization" / "strings-de.xml")
            << "<?xml version=\"1.0\"?><resources><string name=\"okbutton\">Gut</string></resources>";
        Result<ResourceStore> opened = ResourceStore::Open(root);
        ASSERT_TRUE(opened.ok()) << opened.error();
        store.emplace(std::move(opened).value());
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        fs::remove_all(root);
    }

    fs::path root;
    std::optional<ResourceStore> store;
    PlatformInfo german{RunningPlatform::Android, "German", "DE", false};
    Engine engine;
    LogCapture log;
};

} // namespace

TEST_F(LocalisationSetupTest, TablesComeFromTheStoreByTheDeviceLanguage) {
    Local local(LocalisationSetup::Sources(*store, "German"));
    EXPECT_EQ(local.Code(), "de");
    EXPECT_EQ(local.getText("OKBUTTON"), "Gut");
}

TEST_F(LocalisationSetupTest, EngineSourcesUseItsStoreAndPlatformLanguage) {
    engine.SetResources(&*store);
    engine.Provide(&german);
    Local local(LocalisationSetup::EngineSources(engine));
    EXPECT_EQ(local.Code(), "de");
    EXPECT_EQ(local.getText("okbutton"), "Gut");
}

TEST_F(LocalisationSetupTest, WithoutAStoreThereAreNoTexts) {
    engine.Provide(&german);
    Local local(LocalisationSetup::EngineSources(engine));
    EXPECT_EQ(local.Code(), "");
    EXPECT_FALSE(local.HasText("okbutton"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Localization/strings-en: not found"));
}
