#pragma once
// LocalizationUI: fills the scene's label objects with the texts of the single table before the
// first frame. Each object is named after its key; its own label, or else the first label among its
// descendants, gets the text, shrinking to fit and wrapping so that every language stays inside it.

#include "platform/base/Result.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

class Local;
class SceneObject;
class UiText;

class LocalizationUI : public Component {
  public:
    // The smallest size best fit may shrink a label to, as a share of its own size.
    static constexpr float MIN_FIT_SHARE = 0.4f;

    // The label objects to fill, named after their keys; null entries are skipped.
    std::vector<SceneObject*> goArray;

    // Fills every label from the single table (Start does it before the first frame).
    void FillLabels();
    // Fills every label from `local`. A key missing from the table is logged and leaves its label
    // as it was, so one missing text does not stop the others.
    void FillLabels(const Local& local);
    // Development tool: writes the `Keys` source from the "ru" table (nothing in the app calls it).
    Status generateKeys();

    // Gives a label a text in the language of `languageTag`: best fit from the label's size down to
    // MIN_FIT_SHARE of it, wrapped at its width.
    static void ShowText(UiText& label, std::string text, const std::string& languageTag);

  protected:
    void Start() override { FillLabels(); }

  private:
    static void Fill(const SceneObject& object, const Local& local, const std::string& languageTag);
};
