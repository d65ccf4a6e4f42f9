#include "app/scene/SharedTextSize.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <limits>

void SharedTextSize::LateUpdate() {
    if (ownMaxSizes.size() != labels.size()) {
        ownMaxSizes.clear();
        for (const UiText* label : labels) {
            ownMaxSizes.push_back(label ? label->bestFitMaxSize() : 0);
        }
    }
    for (UiText* label : labels) {
        if (label) {
            label->SetWrap(false); // two tiny lines read worse than one smaller line
        }
    }
    if (Changed()) {
        // Each caption fits on its own at its full size first; the next frame shares the result.
        Restore();
        waiting = true;
        return;
    }
    if (waiting && Share()) {
        waiting = false;
    }
}

bool SharedTextSize::Changed() {
    fittedTexts.resize(labels.size());
    fittedBoxes.resize(labels.size());
    bool changed = maxSize != fittedMaxSize;
    fittedMaxSize = maxSize;
    for (size_t i = 0; i < labels.size(); ++i) {
        const UiText* label = labels[i];
        if (label == nullptr) {
            continue;
        }
        const Vec2 box = label->Object().Layout().Size();
        if (label->text() != fittedTexts[i] || !(box == fittedBoxes[i])) {
            fittedTexts[i] = label->text();
            fittedBoxes[i] = box;
            changed = true;
        }
    }
    return changed;
}

void SharedTextSize::Restore() {
    for (size_t i = 0; i < labels.size(); ++i) {
        if (UiText* label = labels[i]) {
            label->SetBestFit(true, std::min(label->bestFitMinSize(), MaxSizeOf(i)), MaxSizeOf(i));
        }
    }
    shared = 0;
}

// The smallest size a caption took on its own, from the pictures drawn since the restore.
bool SharedTextSize::Share() {
    float smallest = std::numeric_limits<float>::max();
    bool cut = false; // a caption that does not fit even at its smallest size
    for (const UiText* label : labels) {
        if (label == nullptr || !label->Object().ActiveInHierarchy() || label->text().empty()) {
            continue;
        }
        const auto& layout = label->renderedLayout();
        const float units = label->Object().Layout().Size().x;
        const float pixels = label->ScreenRect().width;
        if (units <= 0) {
            // No room at all beside what else the button holds.
            if (tooSmall) {
                tooSmall();
            }
            return false;
        }
        if (layout == nullptr || pixels <= 0) {
            return false; // not drawn yet
        }
        smallest = std::min(smallest, static_cast<float>(layout->pixelSize) * units / pixels);
        cut = cut || !layout->fits;
    }
    if (smallest == std::numeric_limits<float>::max()) {
        return false;
    }
    shared = smallest;
    for (UiText* label : labels) {
        if (label) {
            label->SetBestFit(true, std::min(label->bestFitMinSize(), shared), shared);
        }
    }
    // A pixel under the legible size counts (the sizes are whole pixels).
    if (legibleSize > 0 && (cut || shared < legibleSize * 0.98f) && tooSmall) {
        tooSmall();
    }
    return true;
}
