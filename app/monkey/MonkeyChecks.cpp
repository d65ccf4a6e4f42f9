#include "app/monkey/MonkeyChecks.h"

#include "avatar/AvatarFile.h"
#include "avatar/Layers.h"
#include "editor_ui/TableCell.h"
#include "editor_ui/TableViewController.h"
#include "platform/files/DataDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace {

constexpr std::string_view kAvatarExtension = ".avatar";

// The avatar files of the data directory and their texts.
std::map<std::string, std::string> ReadAvatarFiles(const DataDirectory& data) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data.Root(), error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(error) || !name.ends_with(kAvatarExtension) || name.starts_with(".")) {
            continue;
        }
        if (auto text = data.ReadAllText(name)) {
            files[name] = std::move(text.value());
        }
    }
    return files;
}

using PartsByTitle = std::map<std::string, std::vector<std::int32_t>>;

// What a save of the avatar on screen writes: the parts of every visible top-level layer by title.
PartsByTitle OnScreen(const Layers& layers) {
    PartsByTitle parts;
    for (const auto& layer : layers.layersDictionary()) {
        if (layer->isVisible()) {
            parts[layer->GetTitle()] = layer->GetCurrentParts();
        }
    }
    return parts;
}

std::string Parts(const std::vector<std::int32_t>& parts) {
    return "[" + AvatarFile::PartList(parts) + "]";
}

// How a file's parts differ from the avatar on screen, or nothing when they agree.
std::optional<std::string> Difference(const PartsByTitle& saved, const PartsByTitle& shown) {
    for (const auto& [title, parts] : shown) {
        auto found = saved.find(title);
        if (found == saved.end()) {
            return "has no " + title + "; the avatar on screen shows " + title + " " + Parts(parts);
        }
        if (found->second != parts) {
            return "holds " + title + " " + Parts(found->second) + ", the avatar on screen " + Parts(parts);
        }
    }
    for (const auto& [title, parts] : saved) {
        if (!shown.contains(title)) {
            return "holds " + title + " " + Parts(parts) + ", which the avatar on screen does not show";
        }
    }
    return std::nullopt;
}

} // namespace

MonkeyChecks::MonkeyChecks(Engine& engine) : engine(engine) {
    avatarFiles = ReadAvatarFiles(engine.Data());
}

void MonkeyChecks::BeginStep() {
    capture.Clear();
}

std::vector<std::string> MonkeyChecks::EndStep(double seconds) {
    std::vector<std::string> failures;
    CheckLog(failures);
    if (const Layers* layers = FindLayers(); layers && layers->IsLoaded()) {
        CheckSelections(*layers, failures);
        CheckWrittenFiles(*layers, failures);
        CheckExportOverlay(*layers, seconds, failures);
    }
    CheckGridPool(failures);
    return failures;
}

Layers* MonkeyChecks::FindLayers() const {
    return engine.Root().GetComponentInChildren<Layers>(true);
}

void MonkeyChecks::CheckLog(std::vector<std::string>& failures) const {
    for (const LogLine& line : capture.Lines()) {
        if (line.level == LogLevel::Error) {
            failures.push_back("an error was logged: " + line.text);
        }
    }
}

void MonkeyChecks::CheckSelections(const Layers& layers, std::vector<std::string>& failures) const {
    for (const auto& layer : layers.layersDictionary()) {
        CheckSelection(*layer, failures);
    }
}

void MonkeyChecks::CheckSelection(const Layer& layer, std::vector<std::string>& failures) const {
    const std::size_t held = layer.GetCurrentParts().size();
    if (layer.isMultiselect() && held > Layer::kMaxSelected) {
        failures.push_back("the multi-select layer " + layer.GetTitle() + " holds " + std::to_string(held) +
                           " parts " + Parts(layer.GetCurrentParts()) + ", at most " +
                           std::to_string(Layer::kMaxSelected) + " allowed");
    }
    for (const auto& child : layer.GetChilds()) {
        CheckSelection(*child, failures);
    }
}

void MonkeyChecks::CheckWrittenFiles(const Layers& layers, std::vector<std::string>& failures) {
    std::map<std::string, std::string> now = ReadAvatarFiles(engine.Data());
    const auto shown = OnScreen(layers);
    for (const auto& [name, text] : now) {
        if (auto before = avatarFiles.find(name); before != avatarFiles.end() && before->second == text) {
            continue;
        }
        // The automatic save after a change is written on a thread of its own and may land a step
        // after the one that took it from the screen (when the avatar had been still for a while).
        if (name == std::string(Layers::kAutoSave) + ".avatar" && text == layers.AutoSaveTaken()) {
            continue;
        }
        auto record = AvatarFile::Parse(text);
        if (!record || !record->fault.empty()) {
            failures.push_back("the avatar file " + name + " written in this step does not parse back: " +
                               (record ? record->fault : record.error()));
            continue;
        }
        PartsByTitle saved;
        for (const AvatarLayerRecord& layer : record->layers) {
            saved[layer.title] = layer.parts;
        }
        if (auto difference = Difference(saved, shown)) {
            failures.push_back("the avatar file " + name + " written in this step " + *difference);
        }
    }
    avatarFiles = std::move(now);
}

void MonkeyChecks::CheckGridPool(std::vector<std::string>& failures) {
    const TableViewController* grid = engine.Root().GetComponentInChildren<TableViewController>(true);
    if (!grid || grid->Pool().empty()) {
        return;
    }
    const auto& pool = grid->Pool();
    if (poolSize != 0 && pool.size() != poolSize) {
        failures.push_back("the grid's pool went from " + std::to_string(poolSize) + " to " +
                           std::to_string(pool.size()) + " cells");
    }
    poolSize = pool.size();
    std::set<const TableCell*> cells;
    std::set<std::int32_t> shown;
    for (const TableCell* cell : pool) {
        if (!cell || cell->Object().IsDestroyed()) {
            failures.push_back("the grid's pool holds a cell that is gone");
            return;
        }
        if (!cells.insert(cell).second) {
            failures.push_back("the grid's pool holds a cell twice");
            return;
        }
        // A cell in a slot past either end of the list is hidden: only the shown ones count.
        if (!cell->Object().ActiveInHierarchy() || !cell->GetImage() || !cell->GetImage()->Enabled()) {
            continue;
        }
        const std::int32_t number = cell->GetCurrentNumber();
        if (number < 0 || number >= grid->ContentCount()) {
            failures.push_back("a cell of the grid shows item " + std::to_string(number) + " of a list of " +
                               std::to_string(grid->ContentCount()));
            return;
        }
        if (!shown.insert(number).second) {
            failures.push_back("two cells of the grid show item " + std::to_string(number));
            return;
        }
    }
}

void MonkeyChecks::CheckExportOverlay(const Layers& layers, double seconds,
                                      std::vector<std::string>& failures) {
    if (!layers.exporter || !layers.exporter->ActiveInHierarchy()) {
        overlaySince.reset();
        return;
    }
    if (!overlaySince) {
        overlaySince = seconds;
    } else if (seconds - *overlaySince > kExportOverlaySeconds) {
        failures.push_back("the export overlay has been up for " +
                           std::to_string(int(seconds - *overlaySince)) + " seconds");
        overlaySince = seconds; // reported once per stretch
    }
}
