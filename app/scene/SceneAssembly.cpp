#include "app/scene/SceneAssembly.h"

#include "platform/files/ResourceStore.h"
#include "platform/pictures/Sprite.h"
#include "platform/scene/Engine.h"

std::shared_ptr<Sprite> SceneAssembly::LoadSprite(const std::string& path) const {
    ResourceStore* store = engine.FindService<ResourceStore>();
    return store ? store->LoadSprite(path) : nullptr;
}
