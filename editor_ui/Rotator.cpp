#include "editor_ui/Rotator.h"

#include "platform/scene/Engine.h"
#include "platform/ui/UiImage.h"

void Rotator::Awake() {
    image = GetComponent<UiImage>();
}

void Rotator::Update() {
    timer += GetEngine().Time().DeltaTime();
    if (timer <= fps || cadrs.empty()) {
        return;
    }
    ++i;
    timer -= fps;
    if (i >= static_cast<int32_t>(cadrs.size())) {
        i = 0;
    }
    if (image) {
        image->SetSprite(cadrs[static_cast<size_t>(i)]);
    }
}
