#pragma once
// MemoryGameCard: one card of the memory game. Face up it shows its picture on the white face, face
// down only the card back; a card whose pair was found leaves the field (its object goes inactive).
// Turning over, the new side opens out from the card's middle line in a few hundredths of a second,
// well inside the game's shortest wait, so the face shows as long as the game means it to.

#include "platform/scene/Component.h"

#include <memory>

class Sprite;
class UiButton;
class UiImage;

class MemoryGameCard : public Component {
  public:
    static constexpr float kFlipTime = 0.06f;

    // Scene references and sprites, set by the scene assembly.
    UiImage* Image = nullptr;
    UiImage* Background = nullptr;
    UiButton* Button = nullptr;
    std::shared_ptr<Sprite> CardBack;
    std::shared_ptr<Sprite> CardWhite;

    void Show();
    void Hide();
    // Face up: the picture is showing.
    bool IsShown() const;
    // The dealt picture (none before the first deal).
    const Sprite* Picture() const;
    void SetPicture(std::shared_ptr<Sprite> picture);

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    void Turn(bool faceUp);
    void SetWidthShare(float share);

    float flipLeft = 0;
};
