#include "editor_ui/PaletteTab.h"

#include "editor_ui/TabViewController.h"
#include "editor_ui/Theme.h"

#include "avatar/Layer.h"
#include "avatar/Layers.h"
#include "avatar/Utils.h"

#include "platform/base/Log.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/picker/ColorPicker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

bool PaletteTab::init = false;

namespace {

// A colour channel times 255 as a decimal integer, truncated toward zero. Colours read from avatar
// files may hold anything, so values that are not numbers count as 0 and huge ones are clamped.
std::string WholeNumber(float value) {
    if (std::isnan(value)) {
        return "0";
    }
    double clamped = std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0);
    return std::to_string(static_cast<std::int64_t>(std::trunc(clamped)));
}

// The picker is handed its colour after a wait; the task lives on the picker's object.
FrameTask SetColorLater(ColorPicker* picker, RgbaColor color, float delayTime) {
    co_await WaitSeconds(delayTime);
    picker->SetColor(color);
}

template <class T> T* OwnOrChild(SceneObject& object) {
    if (T* own = object.GetComponent<T>()) {
        return own;
    }
    return object.GetComponentInChildren<T>(true);
}

} // namespace

PaletteTab::PaletteTab(Layers& layers, std::string title, std::shared_ptr<Sprite> icon, Layer& layer,
                       ColorPicker* colorPicker, SceneObject* colorsContainer, UiButton* swatchTemplate)
    : Tab(layers, std::move(title), std::move(icon)), myLayer(&layer), colorPicker(colorPicker),
      colorsContainer(colorsContainer), swatchTemplate(swatchTemplate) {}

// ---- Selecting: which tag to colour ----

void PaletteTab::Select(TabViewController* bar) {
    Tab::Select(bar);
    tabViewController = bar;
    if (!bar) {
        return;
    }
    std::string tag = myLayer->GetTag();
    if (myLayer->isMultiselect()) {
        std::vector<int32_t> parts = myLayer->GetCurrentParts();
        if (parts.size() > 1) {
            OpenPartChooser(parts);
            return;
        }
        if (parts.size() == 1) {
            tag = myLayer->GetTitle() + "_" + std::to_string(parts.front());
        }
    }
    OpenPalette(tag);
}

void PaletteTab::OpenPartChooser(const std::vector<int32_t>& parts) {
    tabViewController->hideAllTabs();
    tabViewController->viewGridTab();
    selected.clear();
    for (int32_t part : parts) {
        selected.push_back("p/" + myLayer->GetTitle() + "_" + std::to_string(part));
    }
    partChooser = std::make_unique<GridTab>(
        *layers, kTempTitle, icon, [this](int32_t id) { ColorizePart(id); }, nullptr, selected);
    partChooser->tabIcon = tabIcon;
    tabViewController->OpenTab(*partChooser);
}

void PaletteTab::ColorizePart(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= selected.size()) {
        Log::Error("The part chooser has no entry " + std::to_string(id));
        return;
    }
    // "p/hair_3" without its "p/" is the part's colour tag.
    OpenPalette(selected[static_cast<size_t>(id)].substr(2));
}

// ---- The palette: swatches and picker ----

void PaletteTab::OpenPalette(const std::string& tag) {
    if (colorsContainer) {
        for (size_t i = 0; i < colorsContainer->ChildCount(); ++i) {
            colorsContainer->Child(i).Destroy();
        }
        for (RgbaColor color : DistinctColors(layers->loadedParts())) {
            MakeSwatch(color);
        }
    }
    layers->SetPaletteTag(tag);
    if (tabViewController) {
        tabViewController->hideAllTabs();
        tabViewController->viewPaletteTab();
    }
    if (!colorPicker) {
        return;
    }
    RgbaColor current = myLayer->GetColor(tag);
    if (init) {
        colorPicker->SetColor(current);
    } else {
        init = true;
        colorPicker->StartTask(ShowColor(current, kFirstColorDelay));
    }
}

void PaletteTab::MakeSwatch(RgbaColor color) {
    if (!swatchTemplate) {
        return;
    }
    SceneObject& copy = swatchTemplate->Object().Clone(*colorsContainer);
    copy.SetActive(true);
    if (UiImage* image = OwnOrChild<UiImage>(copy)) {
        image->SetColor(color);
    }
    if (UiText* label = OwnOrChild<UiText>(copy)) {
        label->SetText(SwatchLabel(color));
        const RgbaColor ink = SwatchLabelColor(color);
        label->SetColor({ink.r, ink.g, ink.b, label->color().a});
    }
    ColorPicker* picker = colorPicker;
    copy.GetComponent<UiButton>()->AddClickListener([picker, color] {
        if (picker) {
            picker->SetColor(color);
        }
    });
}

FrameTask PaletteTab::ShowColor(RgbaColor color, float delayTime) {
    return SetColorLater(colorPicker, color, delayTime);
}

std::vector<RgbaColor> PaletteTab::DistinctColors(const std::vector<Layer*>& layers) {
    std::vector<RgbaColor> colors;
    for (const Layer* layer : layers) {
        if (!layer->isColorize()) {
            continue;
        }
        for (const auto& [tag, color] : layer->Colors()) {
            if (std::find(colors.begin(), colors.end(), color) == colors.end()) {
                colors.push_back(color);
            }
        }
    }
    return colors;
}

namespace {

float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(RgbaColor c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

} // namespace

RgbaColor PaletteTab::SwatchLabelColor(RgbaColor color) {
    const RgbaColor dark = Theme::ButtonText();
    const float swatch = Luminance(color);
    return Contrast(swatch, Luminance(dark)) >= Contrast(swatch, 1.0f) ? dark : RgbaColor::white;
}

std::string PaletteTab::SwatchLabel(RgbaColor color) {
    Vec3 rgb = Utils::HexColor(color);
    return WholeNumber(rgb.x) + "\n" + WholeNumber(rgb.y) + "\n" + WholeNumber(rgb.z);
}
