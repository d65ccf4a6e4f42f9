#pragma once
// ExportCommand: "avatar-maker export --out FILE [--slot NAME | --random [--seed N] [--count N]]".
// The editor starts as usual (catalogue loaded, automatic save restored); then the avatar of a slot
// is loaded, or a random one is made for each picture; the same composition task as the export
// button runs on the frame loop (its waits pass on the virtual clock, in frames of half a second),
// and its 1024 × 1024 picture is written to FILE as PNG. Unlike an export in the app, the command
// leaves the user's avatar files as they were: neither the compositions nor the shutdown write the
// automatic save. A slot file that cannot be loaded fails the command before anything is written.
// The run then ends with the normal shutdown.
//
// A batch overlaps its pictures: the random avatars and the composition tasks run one after the
// other on the frame loop (the same seed makes the same avatars), while the pictures already
// planned are decoded, drawn and encoded on the ExportPipeline's threads; the files are written
// here in order, and the first picture that cannot be made or written stops the batch, the files
// before it staying as written.
//
// Until the app assembles the editor scene, the command builds the avatar scene it needs itself
// (BuildAvatarScene); once a Layers is in the scene, that one is used.

#include "app/AppConfig.h"
#include "export/ExportPipeline.h"
#include "platform/base/Result.h"

#include <optional>
#include <string>

class Engine;
class Layers;
class RunLoop;

class ExportCommand {
  public:
    static constexpr int kFailed = 1;

    ExportCommand(RunLoop& loop, const AppConfig& config) : loop(loop), config(config) {}

    // The exit status: 0 when every picture was written, 1 otherwise.
    int Run();

    // The file of picture `index` (1-based): FILE itself without --count; with it the number, padded
    // to the width of `count`, goes before the extension after a dash ("a.png" → "a-07.png").
    static std::string NumberedPath(const std::string& file, int index, std::optional<int> count);
    // The avatar controller with its image and container templates under an avatar object on a
    // canvas object, and the export overlay with its progress bar. Objects: "AvatarCanvas/Avatar"
    // (Layers), "PartImage", "LayerContainer", "Exporter/ProgressBar".
    static Layers& BuildAvatarScene(Engine& engine);

  private:
    Layers* StartEditor();
    Result<CompositionPlan> ComposePlan(Layers& layers, const std::string& path);
    bool WriteOldest(Layers& layers, ExportPipeline& pipeline);
    bool WriteAll(Layers& layers, ExportPipeline& pipeline);
    Status Write(Layers& layers, ExportPipeline::Made& made);
    static int Fail(const std::string& error);

    RunLoop& loop;
    const AppConfig& config;
};
