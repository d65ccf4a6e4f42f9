#pragma once
// AvatarHistory: undo and redo of the user's changes to the avatar, for the run. After every frame in
// which the avatar controller's revision moved (and no finger or mouse button is still down, so a
// colour drag makes one step when it ends) it takes the avatar's file text and, when that differs
// from the step it stands on, records it as a new step, dropping the steps that could be redone.
// A step holds the text and the user's own background picture (shared, not copied), so memory grows
// with the number of steps, never with pictures per step.

#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Layers;
class Texture;

class AvatarHistory : public Component {
  public:
    // Steps kept; the oldest goes first.
    static constexpr std::size_t kCapacity = 200;

    // Scene reference.
    Layers* layers = nullptr;
    // Told whenever CanUndo or CanRedo may have changed (the scene greys its buttons).
    std::function<void()> changed;

    bool CanUndo() const { return current > 0; }
    bool CanRedo() const { return current + 1 < steps.size(); }
    void Undo();
    void Redo();
    std::size_t StepCount() const { return steps.size(); }

  protected:
    void LateUpdate() override;

  private:
    struct Step {
        std::string text;
        std::shared_ptr<Texture> background;
    };

    bool PointerHeld() const;
    void Record();
    void MoveTo(std::size_t index);

    std::vector<Step> steps;
    std::size_t current = 0;
    std::optional<std::uint64_t> seenRevision;
};
