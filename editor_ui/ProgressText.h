#pragma once
// ProgressText: shows a progress bar's fill as a whole percentage. The bar's horizontal scale runs from
// 0 to 1; an empty bar shows no text at all.

#include "platform/scene/Component.h"

#include <string>

class LayoutRect;
class UiText;

class ProgressText : public Component {
  public:
    // The label text for a bar at horizontal scale `x`: "" at 0, else the truncated percentage.
    static std::string Format(float x);

    // Scene references.
    UiText* Label = nullptr;
    LayoutRect* Image = nullptr;

  protected:
    void Update() override;
};
