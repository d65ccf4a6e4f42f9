#pragma once
// ShowcaseScene: the scene the app shows until the editor is assembled: every widget on one screen,
// in the app's colours. A canvas holds a header with the app icon, a card of greetings in eight
// scripts, a scrolling list of the avatar's layers (clipped by a mask, its position in a label) and
// a card of actions: a button that counts its taps and one that shows a picture from the gallery.
// Upright screens stack the cards; lying ones put them in two columns.
//
//   Showcase/Header/{Icon,Title,Subtitle}
//   Showcase/Greetings/{Heading,Latin,Cyrillic,Greek,Arabic,Thai,Japanese,Korean,Chinese}
//   Showcase/Layers/{Heading,Position,View/Content/Row0..}
//   Showcase/Actions/{Picture/Thumb,Status,Buttons/Tap,Buttons/Pick}

#include "platform/base/RgbaColor.h"

class Engine;
class SceneObject;

class ShowcaseScene {
  public:
    // The screen behind the cards (the frame's clear colour).
    static constexpr RgbaColor kBackground{0xFB / 255.0f, 0xEE / 255.0f, 0xF0 / 255.0f, 1};

    // Builds the scene under the engine's root; pictures come from the engine's resources when it has
    // them, picks from its NativeGallery.
    static SceneObject& Build(Engine& engine);
    // Places the cards for the canvas's current size; after every screen change.
    static void Layout(SceneObject& root);
};
