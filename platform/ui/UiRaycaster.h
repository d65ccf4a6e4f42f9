#pragma once
// UiRaycaster: finds what a tap lands on: the topmost graphic under a screen point that takes taps (its
// object active, the graphic enabled and a raycast target, the point inside every enclosing mask),
// looking in the reverse of drawing order so what is drawn last is found first.

#include "platform/Geometry.h"

class Graphic;
class SceneObject;

struct UiRaycaster {
    static Graphic* Raycast(const SceneObject& sceneRoot, Vec2 screenPoint);
    // The same inside one object's tree.
    static Graphic* RaycastTree(const SceneObject& object, Vec2 screenPoint);
};
