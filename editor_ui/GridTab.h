#pragma once
// GridTab: a tab that shows a list of pictures in the part grid: a layer's part previews, or the
// parts a palette tab offers for colouring. Taps on the tiles go to the click function with the
// tile's list index; the selected function (optional) decides which tiles carry a mark.

#include "editor_ui/Tab.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GridTab : public Tab {
  public:
    GridTab(Layers& layers, std::string title, std::shared_ptr<Sprite> icon,
            std::function<void(int32_t)> clickFunction, std::function<bool(int32_t)> selectedFunction,
            std::vector<std::string> images);

    // With a tab bar: hides the picker, shows the grid and fills it with this tab's pictures.
    void Select(TabViewController* tabViewController) override;

    // Resource paths of the pictures, one per grid index.
    std::vector<std::string> images;
    std::function<void(int32_t)> clickFunction;
    std::function<bool(int32_t)> selectedFunction;
};
