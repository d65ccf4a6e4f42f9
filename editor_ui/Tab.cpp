#include "editor_ui/Tab.h"

#include "editor_ui/TabIcon.h"

#include "platform/base/Log.h"
#include "platform/scene/LayoutRect.h"

Tab::Tab(Layers& layers, std::string title, std::shared_ptr<Sprite> icon)
    : layers(&layers), icon(std::move(icon)), title(std::move(title)) {}

void Tab::Select(TabViewController* tabViewController) {
    float scale = 1;
    if (tabViewController) {
        Log::Info(title);
        scale = kSelectedScale;
    }
    if (tabIcon && tabIcon->Transform) {
        tabIcon->Transform->SetLocalScale({scale, scale, scale});
    }
    if (tabIcon) {
        tabIcon->MarkSelected(tabViewController != nullptr);
    }
}
