#pragma once
// UiRaycaster: finds what a tap lands on: the topmost graphic under a screen point that takes taps (its
// object active, the graphic enabled and a raycast target, the point inside every enclosing mask),
// looking in the reverse of drawing order so what is drawn last is found first. A finger is wider than
// many drawn controls: a tap that lands on no control but close to one drawn above what it did land on
// goes to that control (the nearest), so each control answers over a square of a minimum size.

#include "platform/base/Geometry.h"

class Graphic;
class SceneObject;

struct UiRaycaster {
    static Graphic* Raycast(const SceneObject& sceneRoot, Vec2 screenPoint);
    // The same inside one object's tree.
    static Graphic* RaycastTree(const SceneObject& object, Vec2 screenPoint);
    // As Raycast, but a control (a graphic under a press handler) also takes the taps within a square of
    // `minimumSide` pixels around its centre wherever no other control is drawn.
    static Graphic* RaycastTouch(const SceneObject& sceneRoot, Vec2 screenPoint, float minimumSide);
    // Whether the graphic's object or one above it takes presses (a button).
    static bool IsControl(const Graphic& graphic);
    // The rectangle a control answers taps in before other graphics are considered: its drawn rectangle
    // grown to at least `minimumSide` each way about its centre.
    static Rect TouchRect(const Graphic& graphic, float minimumSide);
};
