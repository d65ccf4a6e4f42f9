#include "localisation/LocalizationUI.h"

#include "localisation/LanguageTable.h"
#include "localisation/Local.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <stdexcept>

void LocalizationUI::FillLabels() {
    FillLabels(Local::getInstance());
}

void LocalizationUI::FillLabels(const Local& local) {
    const std::string languageTag = LanguageTable::LanguageTag(local.Code());
    for (const SceneObject* object : goArray) {
        if (object != nullptr && !object->IsDestroyed()) {
            Fill(*object, local, languageTag);
        }
    }
}

void LocalizationUI::Fill(const SceneObject& object, const Local& local, const std::string& languageTag) {
    // Inactive labels count too: a dialog hidden at start shows its texts when it opens.
    UiText* label = object.GetComponentInChildren<UiText>(true);
    if (label == nullptr) {
        Log::Warning("LocalizationUI: '" + object.Name() + "' has no text label; skipped");
        return;
    }
    try {
        ShowText(*label, local.getText(object.Name()), languageTag);
    } catch (const std::out_of_range& missing) {
        Log::Error(missing.what());
    }
}

void LocalizationUI::ShowText(UiText& label, std::string text, const std::string& languageTag) {
    // A label already fitting keeps its largest size; a scene's smaller minimum is kept as well.
    const float maxSize = label.bestFit() ? label.bestFitMaxSize() : label.fontSize();
    float minSize = maxSize * MIN_FIT_SHARE;
    if (label.bestFit()) {
        minSize = std::min(minSize, label.bestFitMinSize());
    }
    label.SetBestFit(true, minSize, maxSize);
    label.SetWrap(true);
    label.SetLanguage(languageTag);
    label.SetText(std::move(text));
}

Status LocalizationUI::generateKeys() {
    return Local::getInstance().generateKeys();
}
