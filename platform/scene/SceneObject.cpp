/*
 * Keeps the scene tree consistent while objects are created, moved, switched, copied and
 * destroyed. Each parent owns its children through unique_ptr, and the children point back with
 * plain pointers. Changes to the tree update the links and flags first and only then tell the
 * engine's frame loop, so whatever the loop runs sees a finished state. Destruction has two steps:
 * the subtree is flagged at once, and the loop is handed the object to delete later.
 */
#include "platform/scene/SceneObject.h"

#include "platform/base/Log.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>

// Takes the active and destroyed state from the parent, so a child made under a destroyed object
// is hidden from lookups too. The parent's child list is not touched; the caller has to add the
// new object to it.
SceneObject::SceneObject(std::string name, Engine& engine, SceneObject* parent)
    : name(std::move(name)), engine(&engine), parent(parent) {
    if (parent) {
        activeInHierarchy = parent->activeInHierarchy;
        destroyed = parent->destroyed;
    }
    LinkLayout();
}

// Defined here because the header only forward-declares Component, and deleting the owned
// components needs the complete type.
SceneObject::~SceneObject() = default;

std::unique_ptr<SceneObject> SceneObject::MakeSceneRoot(Engine& engine) {
    std::unique_ptr<SceneObject> root(new SceneObject("", engine, nullptr));
    root->isSceneRoot = true;
    return root;
}

// Top-level objects are layout roots (a canvas sizes itself from the screen), so the scene
// root lends its children no rectangle.
void SceneObject::LinkLayout() {
    // The pointer leads into the parent object itself, so this must run again whenever the parent
    // changes or a layout is copied over this one.
    layout.SetParent(parent && !parent->isSceneRoot ? &parent->layout : nullptr);
}

void SceneObject::SetActive(bool value) {
    assert(!isSceneRoot && "the scene root is always active");
    if (activeSelf == value) {
        return;
    }
    activeSelf = value;
    // Read before PropagateActive overwrites it. Under an inactive parent activeSelf still flips,
    // but the effective state stays false and ActiveChanged reports nothing.
    bool wasActive = activeInHierarchy;
    PropagateActive(!parent || parent->activeInHierarchy);
    ActiveChanged(wasActive);
}

// Updates the flags of the whole subtree without notifying the loop, so the caller can report the
// change once all of them agree.
void SceneObject::PropagateActive(bool parentActive) {
    activeInHierarchy = activeSelf && parentActive;
    for (auto& child : children) {
        child->PropagateActive(activeInHierarchy);
    }
}

void SceneObject::ActiveChanged(bool wasActive) {
    if (activeInHierarchy == wasActive) {
        return;
    }
    if (activeInHierarchy) {
        engine->Loop().BecameActive(*this);
    } else {
        engine->Loop().BecameInactive(*this);
    }
}

void SceneObject::Destroy() {
    assert(!isSceneRoot && "the scene root lives as long as the engine");
    // Repeats the assertion's condition because asserts vanish when NDEBUG is defined; it also
    // makes a second Destroy do nothing, so the object is not queued twice.
    if (destroyed || isSceneRoot) {
        return;
    }
    MarkDestroyed();
    engine->Loop().QueueDestroy(*this);
}

void SceneObject::MarkDestroyed() {
    destroyed = true;
    for (auto& child : children) {
        child->MarkDestroyed();
    }
}

void SceneObject::SetParent(SceneObject& newParent) {
    assert(!isSceneRoot && "the scene root has no parent");
    assert(!destroyed && !newParent.destroyed && "destroyed objects cannot be moved or receive children");
    assert(!newParent.IsInSubtreeOf(*this) && "an object cannot be moved under itself or its descendants");
    // The subtree test prevents a cycle in which an object would own itself. Passing the current
    // parent returns early and leaves the sibling order as it was.
    if (&newParent == parent || destroyed || newParent.destroyed || newParent.IsInSubtreeOf(*this)) {
        return;
    }
    // Must run while parent still names the old owner. The local pointer keeps this object alive
    // between the two child lists.
    std::unique_ptr<SceneObject> self = parent->TakeChild(*this);
    parent = &newParent;
    newParent.children.push_back(std::move(self));
    LinkLayout();
    bool wasActive = activeInHierarchy;
    PropagateActive(newParent.activeInHierarchy);
    engine->Loop().OrderChanged();
    ActiveChanged(wasActive);
}

bool SceneObject::IsInSubtreeOf(const SceneObject& ancestor) const {
    // The walk starts at the object itself, so an object counts as part of its own subtree.
    for (const SceneObject* at = this; at; at = at->parent) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<SceneObject> SceneObject::TakeChild(const SceneObject& child) {
    auto it =
        std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == &child; });
    assert(it != children.end() && "not a child of this object");
    // Ownership is moved out before the erase, which would otherwise delete the child. The child's
    // parent pointer still names this object until the caller changes it.
    std::unique_ptr<SceneObject> taken = std::move(*it);
    children.erase(it);
    return taken;
}

std::size_t SceneObject::SiblingIndex() const {
    if (!parent) {
        return 0;
    }
    auto& siblings = parent->children;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    return static_cast<std::size_t>(it - siblings.begin());
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    if (!parent) {
        return;
    }
    auto& siblings = parent->children;
    std::size_t from = SiblingIndex();
    // The list holds at least this object, so size() - 1 cannot wrap below zero.
    std::size_t to = std::min(index, siblings.size() - 1);
    if (from < to) {
        // Shifts the siblings in between by one place and keeps their order: moving A to index 2
        // in A B C D gives B C A D. The other branch does the reverse, so moving D to index 1
        // gives A D B C.
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
    } else if (to < from) {
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
    }
    engine->Loop().OrderChanged();
}

SceneObject& SceneObject::CreateChild(std::string childName) {
    children.push_back(std::unique_ptr<SceneObject>(new SceneObject(std::move(childName), *engine, this)));
    // The list stores pointers, so this reference stays good when the vector grows.
    return *children.back();
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (const auto& child : children) {
        if (!child->destroyed && child->name == childName) {
            return child.get();
        }
    }
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const SceneObject* at = this;
    while (at) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        // An empty step, as in "A//B" or "A/", ends the search with null. There is no
        // backtracking: if the first child called A has no B, a later sibling also called A is not
        // tried.
        at = step.empty() ? nullptr : at->FindChild(step);
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::FindDescendant(std::string_view descendantName) const {
    for (const auto& child : children) {
        if (child->destroyed) {
            continue;
        }
        if (child->name == descendantName) {
            return child.get();
        }
        if (SceneObject* found = child->FindDescendant(descendantName)) {
            return found;
        }
    }
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // The owner is set before the loop hears of the component, so code run from there can already
    // reach its object.
    added.owner = this;
    components.push_back(std::move(component));
    engine->Loop().ComponentAdded(added);
}

// The whole copy is built and its references remapped before any hook of the copy runs.
SceneObject& SceneObject::Clone(SceneObject& newParent) const {
    assert(!isSceneRoot && "the scene root cannot be cloned");
    assert(!newParent.destroyed && "a destroyed object cannot receive children");
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> copies;
    std::unique_ptr<SceneObject> copy = CopyTree(newParent, map, copies);
    for (auto& [original, clone] : copies) {
        clone->RemapReferences(map);
    }
    // The copy joins the tree only now, so cloning an object under itself or a descendant does not
    // make CopyTree walk into its own output.
    newParent.children.push_back(std::move(copy));
    SceneObject& result = *newParent.children.back();
    // The constructor took the parent's active state alone; this brings in the copied activeSelf
    // flags before the loop is told.
    result.PropagateActive(newParent.activeInHierarchy);
    engine->Loop().OrderChanged();
    if (result.activeInHierarchy) {
        engine->Loop().BecameActive(result);
    }
    return result;
}

std::unique_ptr<SceneObject>
SceneObject::CopyTree(SceneObject& copyParent, CloneMap& map,
                      std::vector<std::pair<const Component*, Component*>>& copies) const {
    std::unique_ptr<SceneObject> copy(new SceneObject(name, *engine, &copyParent));
    copy->activeSelf = activeSelf;
    copy->layout = layout;
    // The copied layout still points at the original's parent rectangle and has to be linked to
    // the new one.
    copy->LinkLayout();
    map.Add(this, copy.get());
    for (const auto& component : components) {
        std::unique_ptr<Component> cloned = component->Clone();
        assert(cloned &&
               "this component cannot be cloned: derive it from ComponentOf<T> or override Clone()");
        if (!cloned) {
            Log::Error("Clone of '" + name + "' left out a component that cannot be cloned");
            continue;
        }
        cloned->owner = copy.get();
        map.Add(component.get(), cloned.get());
        // The pairs are collected across the whole tree because a component may refer to an object
        // copied later; Clone remaps them once the map is complete.
        copies.emplace_back(component.get(), cloned.get());
        copy->components.push_back(std::move(cloned));
    }
    for (const auto& child : children) {
        if (!child->destroyed) {
            copy->children.push_back(child->CopyTree(*copy, map, copies));
        }
    }
    return copy;
}
