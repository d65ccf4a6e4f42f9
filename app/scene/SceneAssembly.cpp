#include "app/scene/SceneAssembly.h"

#include "platform/Engine.h"
#include "platform/ResourceStore.h"
#include "platform/Sprite.h"

std::shared_ptr<Sprite> SceneAssembly::LoadSprite(const std::string& path) const {
    ResourceStore* store = engine.FindService<ResourceStore>();
    return store ? store->LoadSprite(path) : nullptr;
}
