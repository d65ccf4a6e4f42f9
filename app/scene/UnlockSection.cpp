#include "app/scene/UnlockSection.h"

#include "app/scene/SceneAssembly.h"
#include "app/scene/SceneWidgets.h"

#include "avatar/Layers.h"

#include "platform/SceneObject.h"

void UnlockSection::Build(SceneAssembly& a) {
    // Empty until the unlock offer fills it.
    a.unlockPanel = &SceneWidgets::ClosablePanel(a, "UnlockPanel");
    a.layers->UnlockPanel = a.unlockPanel;
}
