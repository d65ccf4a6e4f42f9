#pragma once
// SceneObject: a node of the scene. It has a name, its own active flag, a parent, ordered children
// and components that it owns, and a LayoutRect kept linked to the parent's. Objects are made by
// the engine (the scene root), CreateChild or Clone, and removed by Destroy, which hides the object
// from lookups and frame hooks at once and frees it at the end of the frame.
//
// Lookups (Find, GetComponent…) skip destroyed objects. Clone copies the tree with its components;
// the copy keeps the original's active flags, so a template kept inactive gives inactive clones
// that the caller activates once it has filled them in.

#include "platform/base/WeakHandle.h"
#include "platform/scene/LayoutRect.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class CloneMap;
class Component;
class Engine;

class SceneObject {
  public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    Engine& GetEngine() const { return *engine; }
    bool IsSceneRoot() const { return isSceneRoot; }

    bool ActiveSelf() const { return activeSelf; }
    // Active and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    // Queues the object and its subtree for destruction at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyed; }
    // What a WeakHandle to this object watches: it ends when the object is deleted, before its
    // components and children go.
    const LifeMark& Life() const { return life; }

    SceneObject* Parent() const { return parent; }
    // Moves the object, with its ownership, to the end of newParent's children. Local layout
    // values are kept (the rectangle is laid out anew inside the new parent).
    void SetParent(SceneObject& newParent);
    // Children in order, destroyed ones included until the end of the frame.
    std::size_t ChildCount() const { return children.size(); }
    SceneObject& Child(std::size_t index) const { return *children.at(index); }
    std::size_t SiblingIndex() const;
    // Moves the object among its siblings (clamped to the last place).
    void SetSiblingIndex(std::size_t index);

    // A new active child appended as the last child.
    SceneObject& CreateChild(std::string childName);
    // A descendant by a path of names from this object ("Editor/Grid/Cell"): at each step the
    // first child of that name. Null when a step is missing or the path is empty.
    SceneObject* Find(std::string_view path) const;
    // The first descendant of that name, depth first.
    SceneObject* FindDescendant(std::string_view descendantName) const;
    // Copies this object's tree, components included, as the last child of newParent.
    SceneObject& Clone(SceneObject& newParent) const;

    LayoutRect& Layout() { return layout; }
    const LayoutRect& Layout() const { return layout; }

    template <class T, class... Args> T& AddComponent(Args&&... args);
    // The first component of type T (or derived from it) on this object.
    template <class T> T* GetComponent() const;
    // This object first, then its descendants depth first; inactive objects only on request.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    std::size_t ComponentCount() const { return components.size(); }
    Component& ComponentAt(std::size_t index) const { return *components.at(index); }

  private:
    friend class Engine;
    friend class FrameLoop;

    SceneObject(std::string name, Engine& engine, SceneObject* parent);
    static std::unique_ptr<SceneObject> MakeSceneRoot(Engine& engine);
    void Attach(std::unique_ptr<Component> component);
    void LinkLayout();
    void PropagateActive(bool parentActive);
    void ActiveChanged(bool wasActive);
    void MarkDestroyed();
    bool IsInSubtreeOf(const SceneObject& ancestor) const;
    std::unique_ptr<SceneObject> TakeChild(const SceneObject& child);
    std::unique_ptr<SceneObject> CopyTree(SceneObject& copyParent, CloneMap& map,
                                          std::vector<std::pair<const Component*, Component*>>& copies) const;
    SceneObject* FindChild(std::string_view childName) const;
    bool Searchable(bool includeInactive) const {
        return !destroyed && (includeInactive || activeInHierarchy);
    }
    template <class T> void CollectInChildren(bool includeInactive, std::vector<T*>& found) const;

    std::string name;
    Engine* engine;
    SceneObject* parent;
    bool isSceneRoot = false;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyed = false;
    LayoutRect layout;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<SceneObject>> children;
    LifeMark life; // last, so that it ends first
};

template <class T, class... Args> T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    Attach(std::move(owned));
    return component;
}

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& component : components) {
        if (T* found = dynamic_cast<T*>(component.get())) {
            return found;
        }
    }
    return nullptr;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!Searchable(includeInactive)) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(includeInactive, found);
    return found;
}

template <class T> void SceneObject::CollectInChildren(bool includeInactive, std::vector<T*>& found) const {
    if (!Searchable(includeInactive)) {
        return;
    }
    for (const auto& component : components) {
        if (T* match = dynamic_cast<T*>(component.get())) {
            found.push_back(match);
        }
    }
    for (const auto& child : children) {
        child->CollectInChildren(includeInactive, found);
    }
}
