#pragma once
// MonkeyChecks: the promises a random session checks after every step: no error line in the log that
// the step did not expect; no multi-select layer holding more parts than it may; every avatar file the
// step wrote parsing back to the avatar on screen; the part grid's pool consistent (distinct cells, no
// part shown twice); the export overlay gone within its time after an export.

#include "platform/base/Log.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class Engine;
class Layer;
class Layers;

class MonkeyChecks {
  public:
    // Virtual seconds the export overlay may stay up: the composition of the largest avatar takes a
    // few seconds on the frame clock; twenty is far beyond any honest export.
    static constexpr double kExportOverlaySeconds = 20;

    explicit MonkeyChecks(Engine& engine);

    // Starts a step: what is logged from now on belongs to it.
    void BeginStep();
    // What the step broke, after it ran at `seconds` of the session (empty: nothing).
    std::vector<std::string> EndStep(double seconds);

  private:
    Layers* FindLayers() const;
    void CheckLog(std::vector<std::string>& failures) const;
    void CheckSelections(const Layers& layers, std::vector<std::string>& failures) const;
    void CheckSelection(const Layer& layer, std::vector<std::string>& failures) const;
    void CheckWrittenFiles(const Layers& layers, std::vector<std::string>& failures);
    void CheckGridPool(std::vector<std::string>& failures);
    void CheckExportOverlay(const Layers& layers, double seconds, std::vector<std::string>& failures);

    Engine& engine;
    LogCapture capture;
    // The avatar files as the last step left them, to tell which ones a step wrote.
    std::map<std::string, std::string> avatarFiles;
    std::size_t poolSize = 0;
    std::optional<double> overlaySince;
};
