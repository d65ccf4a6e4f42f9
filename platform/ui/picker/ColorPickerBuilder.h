#pragma once
// ColorPickerBuilder: makes the scene objects of a colour picker (ColorPicker::Build calls it) and
// hands their references to the picker. Rows are laid out from the top of the picker's root, whose
// size is the rows' total.

class ColorPicker;
class SceneObject;
struct ColorPickerStyle;

class ColorPickerBuilder {
  public:
    // The root object with its ColorPicker, every part made and referenced, nothing painted yet.
    static ColorPicker& Build(SceneObject& parent, const ColorPickerStyle& style);
    // The root's height for a style.
    static float Height(const ColorPickerStyle& style);
};
