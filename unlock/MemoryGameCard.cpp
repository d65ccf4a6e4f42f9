#include "unlock/MemoryGameCard.h"

#include "platform/SceneObject.h"
#include "platform/ui/UiImage.h"

namespace {

void ShowFace(UiImage* background, const std::shared_ptr<Sprite>& face) {
    if (background) {
        background->SetSprite(face);
    }
}

} // namespace

void MemoryGameCard::Show() {
    if (Image) {
        Image->Object().SetActive(true);
    }
    ShowFace(Background, CardWhite);
}

void MemoryGameCard::Hide() {
    if (Image) {
        Image->Object().SetActive(false);
    }
    ShowFace(Background, CardBack);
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
