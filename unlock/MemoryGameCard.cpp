#include "unlock/MemoryGameCard.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"

namespace {

void ShowFace(UiImage* background, const std::shared_ptr<Sprite>& face) {
    if (background) {
        background->SetSprite(face);
    }
}

} // namespace

void MemoryGameCard::Show() {
    Turn(true);
}

void MemoryGameCard::Hide() {
    Turn(false);
}

void MemoryGameCard::Turn(bool faceUp) {
    if (IsShown() != faceUp && Object().ActiveInHierarchy()) {
        flipLeft = kFlipTime;
        SetWidthShare(0);
    }
    if (Image) {
        Image->Object().SetActive(faceUp);
    }
    ShowFace(Background, faceUp ? CardWhite : CardBack);
}

void MemoryGameCard::Update() {
    if (flipLeft <= 0) {
        return;
    }
    flipLeft -= GetEngine().Time().DeltaTime();
    SetWidthShare(flipLeft > 0 ? 1 - flipLeft / kFlipTime : 1);
}

void MemoryGameCard::OnDisable() {
    // A card that leaves mid-turn comes back whole.
    flipLeft = 0;
    SetWidthShare(1);
}

void MemoryGameCard::SetWidthShare(float share) {
    Object().Layout().SetLocalScale({share, 1, 1});
}

bool MemoryGameCard::IsShown() const {
    return Image && Image->Object().ActiveSelf();
}

const Sprite* MemoryGameCard::Picture() const {
    return Image ? Image->sprite().get() : nullptr;
}

void MemoryGameCard::SetPicture(std::shared_ptr<Sprite> picture) {
    if (Image) {
        Image->SetSprite(std::move(picture));
    }
}
