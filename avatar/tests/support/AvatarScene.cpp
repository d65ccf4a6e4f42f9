#include "avatar/tests/support/AvatarScene.h"

#include "platform/base/Log.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "am-avatar-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder";
    }
    return pattern;
}

SceneObject& MakeObject(Engine& engine, const std::string& name, bool active) {
    SceneObject& object = engine.CreateObject(name);
    object.SetActive(active);
    return object;
}

} // namespace

AvatarScene::AvatarScene() : root(MakeTemporaryFolder()) {
    catalogue.Standard();
    Layers::paddings.Clear();
    Log::SetQuiet(true);
}

AvatarScene::~AvatarScene() {
    if (Running()) {
        Stop();
    }
    Layers::paddings.Clear();
    Log::SetQuiet(false);
    std::filesystem::remove_all(root);
}

void AvatarScene::Start() {
    std::filesystem::path tree = resourceFolder ? *resourceFolder : root / "resources";
    if (!resourceFolder) {
        std::filesystem::remove_all(tree);
        catalogue.WriteTo(tree);
    }
    Result<ResourceStore> store = ResourceStore::Open(tree);
    ASSERT_TRUE(store.ok()) << store.error();
    resources = std::make_unique<ResourceStore>(std::move(*store));
    Result<DataDirectory> directory = DataDirectory::Open((root / "data").string());
    ASSERT_TRUE(directory.ok()) << directory.error();
    data = std::make_unique<DataDirectory>(*directory);
    preferences = std::make_unique<PreferenceStore>(*directory);
    engine = std::make_unique<Engine>(Clock::Virtual(1.0 / 60.0));
    engine->SetResources(resources.get());
    engine->SetPreferences(preferences.get());
    engine->SetDataDirectory(data.get());
    engine->SetScreen(&screen);
    engine->SetRandom(&random);
    engine->Provide<NativeGallery>(&gallery);
    BuildScene();
    engine->Step();
}

void AvatarScene::BuildScene() {
    SceneObject& partImage = MakeObject(*engine, "PartImage", false);
    partImage.AddComponent<UiImage>();
    partImage.Layout().SetAnchorMin({1, 1});
    partImage.Layout().SetAnchorMax({1, 1});
    partImage.Layout().SetPivot({1, 1});
    SceneObject& container = MakeObject(*engine, "LayerContainer", false);
    container.Layout().SetAnchorMin({0, 0});
    container.Layout().SetAnchorMax({1, 1});
    container.Layout().SetSizeDelta({0, 0});

    SceneObject& canvas = engine->CreateObject("canvas");
    SceneObject& avatar = engine->CreateObject("avatar");
    avatar.Layout().SetRootSize({1024, 1024});
    avatar.Layout().SetSizeDelta({1024, 1024});
    layers = &avatar.AddComponent<Layers>();
    layers->spriteTemplate = &partImage;
    layers->containerTemplate = &container;
    layers->tabViewController = &link;
    layers->ads = &ads;
    layers->pictureExport = &pictureExport;
    layers->menuPanel = &MakeObject(*engine, "menuPanel", true);
    layers->UnlockPanel = &MakeObject(*engine, "UnlockPanel", false);
    layers->menuButton = &MakeObject(*engine, "menuButton", true);
    layers->shareButton = &MakeObject(*engine, "shareButton", true);
    layers->exporter = &MakeObject(*engine, "exporter", false);
    layers->ProgressBar = &MakeObject(*engine, "ProgressBar", true);
    layers->canvas = &canvas;
    SceneObject& tabView = MakeObject(*engine, "tabView", true);
    tabView.Layout().SetAnchorMin({0, 0});
    tabView.Layout().SetAnchorMax({1, 1});
    tabView.Layout().SetSizeDelta({0, 0});
    layers->tabView = &tabView;
    if (configure) {
        configure(*layers);
    }
}

void AvatarScene::Stop() {
    engine->Shutdown();
    engine.reset();
    layers = nullptr;
    ASSERT_TRUE(preferences->Save().ok());
    preferences.reset();
    resources.reset();
    data.reset();
}

Layer& AvatarScene::LayerOf(const std::string& title) {
    for (const auto& top : layers->layersDictionary()) {
        if (top->GetTitle() == title) {
            return *top;
        }
        for (const auto& child : top->GetChilds()) {
            if (child->GetTitle() == title) {
                return *child;
            }
        }
    }
    throw std::runtime_error("the test avatar has no layer " + title);
}

std::string AvatarScene::DataPath(const std::string& name) const {
    return (root / "data" / name).string();
}

std::optional<std::string> AvatarScene::ReadData(const std::string& name) const {
    Result<DataDirectory> directory = DataDirectory::Open((root / "data").string());
    Result<std::string> text = directory->ReadAllText(name);
    return text ? std::optional(*text) : std::nullopt;
}

void AvatarScene::WriteData(const std::string& name, const std::string& text) const {
    Result<DataDirectory> directory = DataDirectory::Open((root / "data").string());
    ASSERT_TRUE(directory->WriteAllText(name, text).ok());
}
