#pragma once
// SharedTextSize: one text size for a row of captions (the editing buttons), so that a long word in
// one language does not leave one button smaller than its neighbours. Each caption first fits its own
// button on one line; the row then takes the smallest of those sizes for all of them. A change of text
// or of a caption's box (another language, another screen) fits them afresh. A row whose shared size
// falls below the legible size says so, so that its owner can give the captions more room.

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

class UiText;

class SharedTextSize : public Component {
  public:
    // Scene list: the row's captions, each with best fit on.
    std::vector<UiText*> labels;
    // Canvas units. When set, every caption's largest size in place of its own.
    float maxSize = 0;
    // The smallest size that still reads; a shared size below it calls `tooSmall` (0: no floor).
    float legibleSize = 0;
    std::function<void()> tooSmall;

    // The size the row shares now, in canvas units (0 until the captions have been drawn).
    float sharedSize() const { return shared; }

  protected:
    void LateUpdate() override;

  private:
    // Whether what the fit depends on (every caption's text and box) changed since the last call,
    // without allocating on an idle frame.
    bool Changed();
    void Restore();
    float MaxSizeOf(size_t i) const { return maxSize > 0 ? maxSize : ownMaxSizes[i]; }
    bool Share();

    std::vector<float> ownMaxSizes;
    std::vector<std::string> fittedTexts;
    std::vector<Vec2> fittedBoxes;
    float fittedMaxSize = 0;
    bool waiting = false;
    float shared = 0;
};
