/*
 * Keeps the root's children sorted by screen layer and answers whether something at or above a
 * given layer is open. Place() only records an object's layer; LateUpdate() then sorts whenever
 * the order is broken, which also catches children added later. Both the sort and the question
 * read the same list of plain pointers, so a placed object must stay alive as long as the stack is
 * used.
 */
#include "app/scene/ScreenStack.h"

#include "platform/native/NativeDialogs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <string_view>

namespace {

// The name OfflineAds gives the banner view it makes on the editor's canvas.
constexpr std::string_view kOfflineBannerName = "Offline banner";

} // namespace

void ScreenStack::Place(SceneObject& object, ScreenLayer layer) {
    placed.emplace_back(&object, layer);
}

// The first entry for an object wins, so placing it a second time does not change its layer.
ScreenLayer ScreenStack::LayerOf(const SceneObject& object) const {
    for (const auto& [placedObject, layer] : placed) {
        if (placedObject == &object) {
            return layer;
        }
    }
    return object.Name() == kOfflineBannerName ? ScreenLayer::Banner : ScreenLayer::Editor;
}

bool ScreenStack::InOrder() const {
    const SceneObject& root = Object();
    for (std::size_t i = 1; i < root.ChildCount(); ++i) {
        if (LayerOf(root.Child(i - 1)) > LayerOf(root.Child(i))) {
            return false;
        }
    }
    return true;
}

// An insertion sort by moving children: stable, and it allocates nothing.
void ScreenStack::Arrange() {
    SceneObject& root = Object();
    for (std::size_t i = 1; i < root.ChildCount(); ++i) {
        SceneObject& child = root.Child(i);
        const ScreenLayer layer = LayerOf(child);
        std::size_t place = i;
        // Strictly greater, so equal layers keep their order. With Editor, Panels, Banner, the
        // last child passes Panels, stops at Editor and moves to index 1.
        while (place > 0 && LayerOf(root.Child(place - 1)) > layer) {
            --place;
        }
        if (place != i) {
            child.SetSiblingIndex(place);
        }
    }
}

bool ScreenStack::IsOpenFrom(ScreenLayer lowest, const SceneObject* except) const {
    for (const auto& [object, layer] : placed) {
        if (layer >= lowest && object != except && object->ActiveInHierarchy()) {
            return true;
        }
    }
    const NativeDialogs* dialogs = GetEngine().FindService<NativeDialogs>();
    // Alert dialogs are not in the list, so their service is asked for a count; it matters only
    // when the question reaches down to Dialogs or lower.
    return lowest <= ScreenLayer::Dialogs && dialogs && dialogs->OpenCount() > 0;
}

void ScreenStack::LateUpdate() {
    if (!InOrder()) {
        Arrange();
    }
}
