#pragma once
// Layer: one level of the stacked avatar picture (background, body, hair, ...): its catalogue data,
// its selected part ids, the on-screen images of the selected part pictures and its tint colours.
// A leaf shows its images in its own container; a parent shows nothing and hands every part number
// chosen on it to each of its children.
//
// Part ids: n >= 0 is the n-th part of the catalogue; kCustomPart is the user's own picture (only the
// background carries it); other negative ids mean no part. Resources of a layer titled T: the part
// picture "images/T_n", its preview "p/T_n", its sizes entry "T_n", the unlock count "unlocks-T".
// The layer reaches the resources and preferences through the engine of its image template.

#include "avatar/PartNudge.h"
#include "avatar/SizesTable.h"

#include "platform/base/Result.h"
#include "platform/base/RgbaColor.h"
#include "platform/pictures/Sprite.h"

#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Engine;
class SceneObject;
class UiImage;

class Layer {
  public:
    static constexpr std::int32_t kCustomPart = std::numeric_limits<std::int32_t>::min();
    // Most parts a multiselect layer shows at once.
    static constexpr std::size_t kMaxSelected = 4;
    using ColorMap = std::map<std::string, RgbaColor, std::less<>>;
    using Images = std::list<UiImage*>;

    // `imageTemplate`: an inactive scene object with a UiImage, cloned for every part image.
    Layer(std::string title, std::int32_t z, std::string tag, bool multiselect, bool nullable, bool colorize,
          bool colorizeManager, SceneObject* imageTemplate);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    const std::string& GetTitle() const { return title; }
    const std::string& GetTag() const { return tag; }
    std::int32_t GetZ() const { return z; }
    bool isNullable() const { return nullable; }
    void setNullable(bool value) { nullable = value; }
    bool isMultiselect() const { return multiselect; }
    void setMultiselect(bool value) { multiselect = value; }
    bool isColorize() const { return colorize; }
    bool isColorizeManager() const { return colorizeManager; }
    std::int32_t Size() const { return partsNum; }
    void AddPart() { ++partsNum; }
    void AddChild(std::unique_ptr<Layer> child) { childs.push_back(std::move(child)); }
    std::size_t GetChildsCount() const { return childs.size(); }
    const std::vector<std::unique_ptr<Layer>>& GetChilds() const { return childs; }
    void SetContainer(SceneObject* node) { container = node; }
    SceneObject* GetContainer() const { return container; }
    void SetUnlockedImagesCount(std::int32_t n) { unlockedImagesCount = n; }
    std::int32_t GetUnlockedImagesCount() const { return unlockedImagesCount; }
    void SetImagesCount(std::int32_t n) { imagesCount = n; }
    std::int32_t GetImagesCount() const { return imagesCount; }
    void ChangeVisible(bool value) { visible = value; }
    void UpdateVisible() {}

    // The primary (oldest) image, or null when the layer shows none.
    UiImage* GetImage() const { return images.empty() ? nullptr : images.front(); }
    const Images& GetImages() const { return images; }
    const std::map<std::int32_t, UiImage*>& GetImagesLinks() const { return imagesLinks; }
    std::vector<std::int32_t> GetCurrentParts() const { return currentParts; }
    bool IsSelected(std::int32_t id) const;
    const ColorMap& Colors() const { return colors; }
    // The colour stored for the tag, or white.
    RgbaColor GetColor(std::string_view colorTag) const;
    // The sprite of the primary image; null when the layer shows no image.
    std::shared_ptr<Sprite> GetCustomImage() const;
    // The title, a space and the part count in parentheses: "hair (7)".
    std::string ToString() const;

    // The selection rule: a non-nullable layer replaces its part, a nullable one toggles it, and a
    // multiselect one toggles up to kMaxSelected parts.
    void SetPart(std::int32_t num);
    // Fault drills only: lets a multiselect layer take more than kMaxSelected parts, so that the
    // session checks can be shown to catch it.
    void SetSelectionLimitForDrill(std::size_t limit) { selectionLimit = limit; }
    // The part picture "images/<title>_<num>", or null.
    std::shared_ptr<Sprite> LoadSprite(std::int32_t num) const;
    void AddImageForPart(std::int32_t num);
    void RemoveImageForPart(std::int32_t id);
    void SetImageForPart(std::int32_t oldId, std::int32_t id);
    // Shows the texture in the primary image as the user's own picture. Fails when the layer shows
    // no image.
    Status SetCustomImage(std::shared_ptr<Texture> texture);
    // Colours the images named `colorTag`, or else all images when it is the layer's tag; children
    // get the call in every case.
    void SetColor(std::string_view colorTag, RgbaColor c);
    // Forgets every colour and tints every image with c.
    void SetColor(RgbaColor c);
    // Whether the layer counts as present on the avatar (and is saved with it).
    bool isVisible() const;
    // Back to the catalogue default: part 0, or no part for a nullable layer; tag colour white.
    void Reset();
    // Removes optional parts, keeps the mandatory one; tag colour white.
    void Clear();
    // A parent back to the parts the catalogue load gives it: none of its own, its mandatory children
    // on part 0 and its optional ones on none (what a parent saved with no part shows).
    void ForgetParts();
    // Stores the preview count as the layer's unlocked count.
    void UnlockAll() const;
    // The user's move and scale of the layer's parts, for this layer and its children alike; the
    // shown images move at once. Clear and Reset put it back to none.
    const PartNudge& Nudge() const { return nudge; }
    void SetNudge(const PartNudge& value);
    // A multi-select layer moves each of its parts on its own (the accessories): the nudge of part
    // `id`, set while the part is selected, gone with it. Other layers answer their one nudge.
    PartNudge NudgeOf(std::int32_t id) const;
    void SetPartNudge(std::int32_t id, const PartNudge& value);
    const std::map<std::int32_t, PartNudge>& PartNudges() const { return partNudges; }
    // The nudge of each image, in GetImages() order.
    std::vector<PartNudge> ImageNudges() const;

  private:
    struct PartPicture {
        std::shared_ptr<Sprite> sprite;
        SizesEntry entry;
    };

    void OnAdd(std::int32_t num);
    void OnSet(std::int32_t oldId, std::int32_t num);
    void OnRemove(std::int32_t num);
    // The sprite and its sizes entry; none (with an error for a missing entry) when it cannot be shown.
    std::optional<PartPicture> FindPicture(std::int32_t num) const;
    UiImage& CreateImage(const Sprite& sprite);
    void Place(UiImage& image, const PartPicture& picture, std::int32_t id) const;
    void PlaceAgain(std::int32_t id);
    void ForgetPartNudges();
    void Link(std::int32_t id, UiImage* image);
    void DestroyImages();
    std::string PartKey(std::int32_t num) const { return title + "_" + std::to_string(num); }
    Engine& GetEngine() const;

    std::string title;
    std::int32_t z;
    std::string tag;
    ColorMap colors;
    bool multiselect;
    bool nullable;
    bool colorize;
    bool colorizeManager;
    bool visible = false;
    std::int32_t partsNum = 0;
    std::size_t selectionLimit = kMaxSelected;
    std::vector<std::unique_ptr<Layer>> childs;
    SceneObject* container = nullptr;
    SceneObject* imageTemplate;
    Images images;
    std::map<std::int32_t, UiImage*> imagesLinks;
    std::int32_t unlockedImagesCount = 0;
    std::int32_t imagesCount = 0;
    std::vector<std::int32_t> currentParts;
    PartNudge nudge;
    std::map<std::int32_t, PartNudge> partNudges;
};
