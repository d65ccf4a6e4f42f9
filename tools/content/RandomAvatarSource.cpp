#include "tools/content/RandomAvatarSource.h"

#include "app/ExportCommand.h"
#include "avatar/Layer.h"
#include "avatar/Layers.h"
#include "export/Compositor.h"
#include "export/LayerSnapshot.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/ResourceStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Screen.h"

#include <cstdlib>
#include <optional>
#include <span>

namespace fs = std::filesystem;

namespace {

// Nothing is drawn headless: the screen only answers the avatar controller's start-up questions.
class HeadlessScreen : public Screen {
  public:
    int Width() const override { return 1024; }
    int Height() const override { return 1024; }
    float Dpi() const override { return 160; }
    Result<Texture> ReadPixels(int, int, int, int, TextureFormat) override {
        return MakeError("a headless avatar has no screen to read");
    }
};

PlacementLookup Placements() {
    return [](std::string_view key) -> std::optional<PlacementEntry> {
        const SizesEntry* entry = Layers::paddings.Find(key);
        return entry ? std::optional<PlacementEntry>(*entry) : std::nullopt;
    };
}

Result<fs::path> MakeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "am-avatars-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return MakeError("cannot make a temporary folder in " + fs::temp_directory_path().string());
    }
    return fs::path(pattern);
}

} // namespace

struct RandomAvatarSource::Services {
    fs::path folder;
    std::optional<ResourceStore> resources;
    std::optional<DataDirectory> data;
    std::unique_ptr<PreferenceStore> preferences;
    HeadlessScreen screen;
    std::unique_ptr<Random> random;
    std::unique_ptr<Engine> engine;

    ~Services() {
        if (engine) {
            engine->Shutdown();
            engine.reset();
        }
        preferences.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

RandomAvatarSource::RandomAvatarSource(std::unique_ptr<Services> s) : services(std::move(s)) {}

RandomAvatarSource::~RandomAvatarSource() = default;

Result<std::unique_ptr<RandomAvatarSource>> RandomAvatarSource::Open(const fs::path& resources,
                                                                     std::uint32_t seed) {
    auto services = std::make_unique<Services>();
    AM_TRY_ASSIGN(services->folder, MakeTemporaryFolder());
    AM_TRY_ASSIGN(services->resources, ResourceStore::Open(resources));
    AM_TRY_ASSIGN(DataDirectory data, DataDirectory::Open((services->folder / "data").string()));
    services->data.emplace(data);
    services->preferences = std::make_unique<PreferenceStore>(data);
    services->random = std::make_unique<Random>(seed);
    services->engine = std::make_unique<Engine>(Clock::Virtual(1.0 / 60.0));
    Engine& engine = *services->engine;
    engine.SetResources(&*services->resources);
    engine.SetPreferences(services->preferences.get());
    engine.SetDataDirectory(&*services->data);
    engine.SetScreen(&services->screen);
    engine.SetRandom(services->random.get());

    std::unique_ptr<RandomAvatarSource> source(new RandomAvatarSource(std::move(services)));
    source->layers = &ExportCommand::BuildAvatarScene(engine);
    engine.Step();
    if (!source->layers->IsLoaded()) {
        return MakeError(resources.string() + ": the avatar controller did not load these resources");
    }
    return source;
}

void RandomAvatarSource::Next() {
    layers->RandomAvatar();
}

std::vector<AvatarLeaf> RandomAvatarSource::Leaves() const {
    std::vector<AvatarLeaf> leaves;
    for (const Layer* leaf : layers->loadedParts()) {
        std::vector<std::int32_t> parts = leaf->GetCurrentParts();
        leaves.push_back({leaf->GetTitle(), parts.empty() ? -1 : parts.front()});
    }
    return leaves;
}

Result<Texture> RandomAvatarSource::Compose() const {
    std::vector<CompositionLayer> snapshot =
        LayerSnapshot::Read(std::span<Layer* const>(layers->loadedParts()));
    return Compositor::Compose(snapshot, Placements());
}

Result<Texture> RandomAvatarSource::ComposeLeaf(std::size_t index) const {
    std::vector<CompositionLayer> snapshot =
        LayerSnapshot::Read(std::span<Layer* const>(layers->loadedParts()));
    std::optional<std::size_t> base = Compositor::FindBase(snapshot);
    if (!base) {
        return MakeError("the avatar has no background to compose on");
    }
    std::vector<CompositionLayer> two{snapshot.at(*base)};
    if (index != *base) {
        two.push_back(snapshot.at(index));
    }
    return Compositor::Compose(two, Placements(), 1);
}

Result<Texture> RandomAvatarSource::ComposeBackground() const {
    std::vector<CompositionLayer> snapshot =
        LayerSnapshot::Read(std::span<Layer* const>(layers->loadedParts()));
    std::optional<std::size_t> base = Compositor::FindBase(snapshot);
    if (!base) {
        return MakeError("the avatar has no background to compose on");
    }
    std::vector<CompositionLayer> one{snapshot.at(*base)};
    return Compositor::Compose(one, Placements(), 1);
}
