#pragma once
// CloneMap: original → copy for every object and component of a cloned tree. A cloned component
// passes each of its references through Remap so that it points into the copy (a cloned button
// then drives the cloned image); references to anything outside the cloned tree stay as they are.

#include <type_traits>
#include <unordered_map>
#include <vector>

class Component;
class SceneObject;

class CloneMap {
  public:
    void Add(const SceneObject* original, SceneObject* copy) { objects[original] = copy; }
    void Add(const Component* original, Component* copy) { components[original] = copy; }

    // The copy of an object or component of the cloned tree, or null for one outside it.
    SceneObject* CopyOf(const SceneObject* original) const { return Lookup(objects, original); }
    Component* CopyOf(const Component* original) const { return Lookup(components, original); }

    template <class T> void Remap(T*& reference) const {
        if (!reference) {
            return;
        }
        if constexpr (std::is_base_of_v<Component, std::remove_cv_t<T>>) {
            if (Component* copy = CopyOf(static_cast<const Component*>(reference))) {
                reference = static_cast<T*>(copy);
            }
        } else {
            static_assert(std::is_same_v<std::remove_cv_t<T>, SceneObject>,
                          "CloneMap::Remap takes pointers to scene objects or components");
            if (SceneObject* copy = CopyOf(reference)) {
                reference = copy;
            }
        }
    }
    template <class T> void Remap(std::vector<T*>& references) const {
        for (T*& reference : references) {
            Remap(reference);
        }
    }

  private:
    template <class K, class V> static V* Lookup(const std::unordered_map<const K*, V*>& map, const K* key) {
        auto it = map.find(key);
        return it == map.end() ? nullptr : it->second;
    }

    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};
