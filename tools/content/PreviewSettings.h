#pragma once
// PreviewSettings: how the grid previews are drawn, read from content/art/previews.xml: their side,
// the colour each tag is shown in, and per layer the window of the avatar frame to show (or "auto":
// around the part itself) and the stage parts drawn with it (a neutral head under a face part).

#include "platform/base/Result.h"
#include "tools/content/Raster.h"
#include "tools/content/SvgRenderer.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct StagePart {
    std::string leaf; // a drawn layer's title
    int part = 0;
};

struct PreviewLayer {
    std::optional<SvgView> view; // none: fit the part itself
    std::vector<StagePart> stage;
};

struct PreviewSettings {
    int size = 192;
    double margin = 0.1;          // of an automatic window, on each side
    double minimumAutoSide = 160; // frame pixels
    std::map<std::string, Tint> tints;
    std::map<std::string, PreviewLayer> layers;

    Tint TintFor(const std::string& tag) const;
    const PreviewLayer& LayerFor(const std::string& title) const;

    static Result<PreviewSettings> Load(const std::string& path);
    static std::optional<Tint> ParseColor(const std::string& text);
};
