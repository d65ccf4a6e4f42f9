#include "avatar/Layer.h"

#include "avatar/Layers.h"

#include "platform/base/Log.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/ResourceStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cassert>

Layer::Layer(std::string title, std::int32_t z, std::string tag, bool multiselect, bool nullable,
             bool colorize, bool colorizeManager, SceneObject* imageTemplate)
    : title(std::move(title)), z(z), tag(std::move(tag)), multiselect(multiselect), nullable(nullable),
      colorize(colorize), colorizeManager(colorizeManager), imageTemplate(imageTemplate) {
    assert(imageTemplate && "a Layer needs the part image template (Layers::spriteTemplate)");
    colors.emplace(this->tag, RgbaColor::white);
}

bool Layer::IsSelected(std::int32_t id) const {
    return std::find(currentParts.begin(), currentParts.end(), id) != currentParts.end();
}

RgbaColor Layer::GetColor(std::string_view colorTag) const {
    auto found = colors.find(colorTag);
    return found == colors.end() ? RgbaColor::white : found->second;
}

std::shared_ptr<Sprite> Layer::GetCustomImage() const {
    UiImage* image = GetImage();
    return image ? image->sprite() : nullptr;
}

std::string Layer::ToString() const {
    return title + " (" + std::to_string(partsNum) + ")";
}

void Layer::SetPart(std::int32_t num) {
    if (nullable) {
        auto selected = std::find(currentParts.begin(), currentParts.end(), num);
        if (selected != currentParts.end()) {
            currentParts.erase(selected);
            // The part goes, and its nudge with it: picked again, it starts where the table puts it.
            if (partNudges.erase(num) > 0) {
                for (auto& child : childs) {
                    child->SetPartNudge(num, {});
                }
            }
            OnRemove(num);
            return;
        }
        if (multiselect) {
            if (num < 0 || currentParts.size() >= selectionLimit) {
                return;
            }
            currentParts.push_back(num);
            OnAdd(num);
            return;
        }
    }
    if (num < 0) {
        return;
    }
    if (!currentParts.empty()) {
        std::int32_t oldId = currentParts.front();
        OnSet(oldId, num);
        currentParts.clear();
    } else {
        OnAdd(num);
    }
    currentParts.push_back(num);
}

void Layer::OnAdd(std::int32_t num) {
    if (childs.empty()) {
        AddImageForPart(num);
        return;
    }
    for (auto& child : childs) {
        child->SetPart(num);
    }
}

void Layer::OnSet(std::int32_t oldId, std::int32_t num) {
    if (childs.empty()) {
        SetImageForPart(oldId, num);
        return;
    }
    for (auto& child : childs) {
        child->SetPart(num);
    }
}

void Layer::OnRemove(std::int32_t num) {
    if (childs.empty()) {
        RemoveImageForPart(num);
        return;
    }
    for (auto& child : childs) {
        child->SetPart(num);
    }
}

std::shared_ptr<Sprite> Layer::LoadSprite(std::int32_t num) const {
    return GetEngine().Resources().LoadSprite("images/" + PartKey(num));
}

std::optional<Layer::PartPicture> Layer::FindPicture(std::int32_t num) const {
    std::shared_ptr<Sprite> sprite = LoadSprite(num);
    if (!sprite) {
        return std::nullopt;
    }
    // The pictures and the sizes table come together with the app; a picture without its entry
    // cannot be placed, so it is treated as missing.
    const SizesEntry* entry = Layers::paddings.Find(PartKey(num));
    if (!entry) {
        Log::Error("part picture images/" + PartKey(num) + " has no entry \"" + PartKey(num) +
                   "\" in the sizes table images/sizes; it is not shown");
        return std::nullopt;
    }
    return PartPicture{std::move(sprite), *entry};
}

void Layer::AddImageForPart(std::int32_t num) {
    std::optional<PartPicture> picture = FindPicture(num);
    if (!picture) {
        return;
    }
    UiImage& image = CreateImage(*picture->sprite);
    image.SetSprite(picture->sprite);
    images.push_back(&image);
    Link(num, &image);
    image.SetEnabled(true);
    image.Object().SetActive(true);
    Place(image, *picture, num);
}

UiImage& Layer::CreateImage(const Sprite& sprite) {
    assert(container && "a leaf layer gets its container before its first part");
    SceneObject& object = imageTemplate->Clone(*container);
    object.SetName(sprite.name());
    UiImage* image = object.GetComponent<UiImage>();
    assert(image && "the part image template carries a UiImage");
    auto own = colors.find(sprite.name());
    image->SetColor(own != colors.end() ? own->second : GetColor(tag));
    LayoutRect& layout = object.Layout();
    layout.SetLocalScale({1, 1, 1});
    layout.SetOffsetMin({0, 0});
    layout.SetOffsetMax({0, 0});
    return *image;
}

// Native size, then the anchored position from the sizes entry: with the image template anchored and
// pivoted at the top-right corner of the avatar frame, the entry's second and third numbers are the
// distances from the frame's right and top edges.
// A nudge grows the square about its centre and moves it by its steps.
void Layer::Place(UiImage& image, const PartPicture& picture, std::int32_t id) const {
    image.SetNativeSize();
    Vec2 position{-static_cast<float>(picture.entry[1]), -static_cast<float>(picture.entry[2])};
    const PartNudge nudge = NudgeOf(id);
    if (!nudge.IsDefault()) {
        const int side = static_cast<int>(image.Object().Layout().sizeDelta().x);
        const float grown = static_cast<float>(nudge.Side(side));
        image.Object().Layout().SetSizeDelta({grown, grown});
        position.x += static_cast<float>(nudge.Growth(side) + nudge.OffsetX(side));
        position.y += static_cast<float>(nudge.Growth(side) + nudge.OffsetY(side));
    }
    image.Object().Layout().SetAnchoredPosition(position);
}

void Layer::SetNudge(const PartNudge& value) {
    nudge = value;
    for (auto& child : childs) {
        child->SetNudge(value);
    }
    for (const auto& [id, image] : imagesLinks) {
        PlaceAgain(id);
    }
}

PartNudge Layer::NudgeOf(std::int32_t id) const {
    if (!multiselect) {
        return nudge;
    }
    auto found = partNudges.find(id);
    return found != partNudges.end() ? found->second : PartNudge{};
}

void Layer::SetPartNudge(std::int32_t id, const PartNudge& value) {
    if (!multiselect) {
        SetNudge(value);
        return;
    }
    if (value.IsDefault()) {
        partNudges.erase(id);
    } else if (std::find(currentParts.begin(), currentParts.end(), id) == currentParts.end()) {
        return; // only a part on the avatar moves
    } else {
        partNudges.insert_or_assign(id, value);
    }
    for (auto& child : childs) {
        child->SetPartNudge(id, value);
    }
    PlaceAgain(id);
}

void Layer::PlaceAgain(std::int32_t id) {
    auto linked = imagesLinks.find(id);
    if (linked == imagesLinks.end()) {
        return;
    }
    if (std::optional<PartPicture> picture = FindPicture(id)) {
        Place(*linked->second, *picture, id);
    }
}

std::vector<PartNudge> Layer::ImageNudges() const {
    std::vector<PartNudge> nudges(images.size(), nudge);
    if (!multiselect) {
        return nudges;
    }
    std::size_t j = 0;
    for (const UiImage* image : images) {
        auto linked = std::find_if(imagesLinks.begin(), imagesLinks.end(),
                                   [image](const auto& link) { return link.second == image; });
        nudges[j++] = linked != imagesLinks.end() ? NudgeOf(linked->first) : PartNudge{};
    }
    return nudges;
}

void Layer::Link(std::int32_t id, UiImage* image) {
    bool added = imagesLinks.emplace(id, image).second;
    assert(added && "a part id is linked to one image at a time");
    (void)added;
}

void Layer::SetImageForPart(std::int32_t oldId, std::int32_t id) {
    if (images.empty()) {
        OnAdd(id);
        return;
    }
    std::optional<PartPicture> picture = FindPicture(id);
    if (!picture) {
        OnRemove(oldId);
        return;
    }
    UiImage* image = images.front();
    images.pop_front();
    imagesLinks.erase(oldId);
    image->SetSprite(picture->sprite);
    Place(*image, *picture, id);
    images.push_back(image);
    Link(id, image);
}

void Layer::RemoveImageForPart(std::int32_t id) {
    auto linked = imagesLinks.find(id);
    if (linked == imagesLinks.end()) {
        return;
    }
    UiImage* image = linked->second;
    images.remove(image);
    imagesLinks.erase(linked);
    image->Object().Destroy();
}

Status Layer::SetCustomImage(std::shared_ptr<Texture> texture) {
    UiImage* image = GetImage();
    if (!image) {
        return MakeError("layer " + title + " shows no image to put the picture in");
    }
    std::shared_ptr<Sprite> sprite = Sprite::Create(std::move(texture));
    if (!sprite) {
        return MakeError("no sprite can be made of the picture for layer " + title);
    }
    imagesLinks.clear();
    currentParts.assign(1, kCustomPart);
    image->SetSprite(std::move(sprite));
    // Linked like a part's image, so that moving on to a part without a picture removes it too.
    Link(kCustomPart, image);
    return Status::Ok();
}

void Layer::SetColor(std::string_view colorTag, RgbaColor c) {
    auto named = [&](const UiImage* image) { return image->Object().Name() == colorTag; };
    if (std::any_of(images.begin(), images.end(), named)) {
        colors.insert_or_assign(std::string(colorTag), c);
        for (UiImage* image : images) {
            if (named(image)) {
                image->SetColor(c);
            }
        }
    } else if (colorTag == tag) {
        colors.insert_or_assign(std::string(colorTag), c);
        for (UiImage* image : images) {
            image->SetColor(c);
        }
    }
    for (auto& child : childs) {
        child->SetColor(colorTag, c);
    }
}

void Layer::SetColor(RgbaColor c) {
    colors.clear();
    for (UiImage* image : images) {
        image->SetColor(c);
    }
}

bool Layer::isVisible() const {
    if (!nullable) {
        return true;
    }
    bool childVisible =
        std::any_of(childs.begin(), childs.end(), [](const auto& c) { return c->isVisible(); });
    return childVisible || (childs.empty() && !images.empty()) || visible;
}

void Layer::Reset() {
    if (!nudge.IsDefault()) {
        SetNudge({});
    }
    ForgetPartNudges();
    if (nullable) {
        currentParts.clear();
    } else {
        SetPart(0);
    }
    if (!childs.empty()) {
        for (auto& child : childs) {
            child->Reset();
        }
    } else if (nullable) {
        DestroyImages();
    }
    SetColor(tag, RgbaColor::white);
}

void Layer::Clear() {
    if (!nudge.IsDefault()) {
        SetNudge({});
    }
    ForgetPartNudges();
    if (nullable) {
        currentParts.clear();
    }
    if (!childs.empty()) {
        for (auto& child : childs) {
            child->Clear();
        }
    } else if (nullable) {
        DestroyImages();
    }
    SetColor(tag, RgbaColor::white);
}

void Layer::ForgetPartNudges() {
    while (!partNudges.empty()) {
        SetPartNudge(partNudges.begin()->first, {});
    }
}

void Layer::ForgetParts() {
    currentParts.clear();
    for (auto& child : childs) {
        if (!child->childs.empty()) {
            child->ForgetParts();
        } else if (child->nullable) {
            child->Clear();
        } else {
            child->SetPart(0);
        }
    }
}

void Layer::DestroyImages() {
    imagesLinks.clear();
    for (UiImage* image : images) {
        image->Object().Destroy();
    }
    images.clear();
}

void Layer::UnlockAll() const {
    GetEngine().Preferences().SetInt("unlocks-" + title, imagesCount);
}

Engine& Layer::GetEngine() const {
    return imageTemplate->GetEngine();
}
