#include "avatar/Layers.h"

// Sections: start-up and destruction; layer, colour and progress calls; editing operations and the
// gallery background; saving; loading and clearing; the random avatar; the screen layout; the slot
// preview.

#include "avatar/CatalogueLoader.h"
#include "avatar/CatalogueReader.h"
#include "avatar/FailureAlert.h"
#include "avatar/InvariantNumber.h"

#include "localisation/Keys.h"

#include "platform/base/ColorUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/WeakHandle.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/ResourceStore.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/pictures/Texture.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Engine.h"
#include "platform/scene/LayoutRect.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <ctime>
#include <filesystem>
#include <initializer_list>

SizesTable Layers::paddings;

namespace {

constexpr int kBackgroundSide = 1024;
// The slot preview is this fraction of the avatar square's side.
constexpr int kPreviewDivisor = 5;

void SetActiveIfSet(SceneObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The full path of a data directory file for messages, or its plain name when it cannot be joined.
std::string PathOf(const DataDirectory& data, const std::string& name) {
    Result<std::string> path = data.Join(name);
    return path ? *path : name;
}

Result<SizesTable> ReadSizesTable(ResourceStore& resources) {
    std::optional<std::string> text = resources.LoadText(Layers::kSizesResource);
    if (!text) {
        return MakeError(std::string(Layers::kSizesResource) + ": the sizes table resource is missing");
    }
    return SizesTable::Parse(*text, Layers::kSizesResource);
}

Result<std::vector<CatalogueEntry>> ReadCatalogue(ResourceStore& resources) {
    std::optional<std::string> text = resources.LoadText(Layers::kCatalogueResource);
    if (!text) {
        return MakeError(std::string(Layers::kCatalogueResource) + ": the catalogue resource is missing");
    }
    return CatalogueReader::Parse(*text, Layers::kCatalogueResource);
}

// How the random avatar colours a top-level layer; the first class that matches wins, in this order.
enum class RandomClass { Background, Extra, Eye, Skin, Hair, Accent };

bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [text](std::string_view word) { return text.find(word) != std::string_view::npos; });
}

RandomClass Classify(const Layer& layer) {
    std::string_view title = layer.GetTitle();
    std::string_view tag = layer.GetTag();
    const std::initializer_list<std::string_view> skinWords = {"body", "basis", "head", "neck", "ear", "leg",
                                                               "hand", "foot",  "skin", "paw",  "nose"};
    if (title == Layers::kBackground) {
        return RandomClass::Background;
    }
    if (ContainsAny(title, {"other", "magic", "accessory", "details", "emo"})) {
        return RandomClass::Extra;
    }
    if (ContainsAny(title, {"eye"}) || ContainsAny(tag, {"eye"})) {
        return RandomClass::Eye;
    }
    if (ContainsAny(title, skinWords) || ContainsAny(tag, skinWords)) {
        return RandomClass::Skin;
    }
    if (ContainsAny(title, {"hair"}) || ContainsAny(tag, {"hair", "brow"})) {
        return RandomClass::Hair;
    }
    return RandomClass::Accent;
}

void ForgetColors(Layer& layer) {
    layer.SetColor(RgbaColor::white);
    for (const auto& child : layer.GetChilds()) {
        ForgetColors(*child);
    }
}

bool ShowsCustomPicture(const Layer& layer) {
    std::vector<std::int32_t> parts = layer.GetCurrentParts();
    std::shared_ptr<Sprite> sprite = layer.GetCustomImage();
    return layer.GetTitle() == Layers::kBackground && !parts.empty() && parts.front() == Layer::kCustomPart &&
           sprite && sprite->texture();
}

} // namespace

Layers::Layers() = default;
Layers::~Layers() = default;

// ---- Start-up and destruction ----

void Layers::Awake() {
    paddings.Clear();
    Result<SizesTable> table = ReadSizesTable(GetEngine().Resources());
    if (table) {
        paddings = std::move(*table);
        sizesLoaded = true;
    } else {
        Log::Error(table.error() + "; the avatar start-up stops");
    }
    LogCanvasScale();
}

// The screen density and the editor canvas's scaling. The canvas may not have met the screen yet
// (components wake in no set order), so its scale is worked out from its own settings then.
void Layers::LogCanvasScale() const {
    Screen& screen = GetEngine().GetScreen();
    const Canvas* ui = canvas ? canvas->GetComponent<Canvas>() : nullptr;
    float pixelsPerUnit = ui ? ui->referencePixelsPerUnit() : Canvas().referencePixelsPerUnit();
    float scale = 1;
    if (ui && ui->screenWidth() > 0) {
        scale = ui->scaleFactor();
    } else if (ui) {
        Vec2 size{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
        scale = Canvas::ComputeScaleFactor(size, ui->referenceResolution(), ui->matchMode(),
                                           ui->matchWidthOrHeight());
    }
    Log::Info(InvariantNumber::FormatFloat(screen.Dpi()) + "  " +
              InvariantNumber::FormatFloat(pixelsPerUnit) + " " + InvariantNumber::FormatFloat(scale) + " ");
}

void Layers::Start() {
    tabViewTransform = tabView ? &tabView->Layout() : nullptr;
    TransformProgressBar = ProgressBar ? &ProgressBar->Layout() : nullptr;
    if (!sizesLoaded) {
        return;
    }
    LoadCatalogue();
    if (!loaded) {
        return;
    }
    if (editorStartup) {
        editorStartup();
    }
    // The last step of the editor start-up: restore the automatically saved avatar. Without one,
    // the parts the catalogue put on show are still decoded together before anything reads them.
    LoadAvatar(false, kAutoSave);
    DecodeShownParts();
    // The restored avatar is what the file holds: only a change after it calls for a save.
    seenRevision = revision;
}

void Layers::LoadCatalogue() {
    assert(spriteTemplate && containerTemplate &&
           "the scene sets Layers::spriteTemplate and containerTemplate");
    if (!spriteTemplate || !containerTemplate) {
        Log::Error("Layers has no part image or container template; the avatar start-up stops");
        return;
    }
    Result<std::vector<CatalogueEntry>> entries = ReadCatalogue(GetEngine().Resources());
    if (!entries) {
        Log::Error(entries.error() + "; the avatar start-up stops");
        return;
    }
    CatalogueLoader(*this).Load(*entries);
    loaded = true;
}

void Layers::OnDestroy() {
    if (loaded) {
        // The app is closing: no alert can be read any more, the log says what failed.
        autoSaveProblemTold = true;
        static_cast<void>(SaveAvatar(""));
    }
}

// A phone's system may end an app in the background without another word: what is on screen is
// saved before that can happen.
void Layers::OnApplicationPause(bool paused) {
    if (paused && loaded) {
        autoSavePending = false;
        SaveAutomatically(true);
    }
}

// ---- Layer, colour and progress calls ----

void Layers::changeLayer(std::string_view title) {
    Layer* layer = layersDictionaryValue.Find(title);
    if (!layer) {
        Log::Error("changeLayer: no top-level layer is titled \"" + std::string(title) + "\"");
        return;
    }
    currentLayerValue = layer;
}

void Layers::changeColor(std::string_view tag, RgbaColor c) {
    ++revision;
    for (const auto& layer : layersDictionaryValue) {
        layer->SetColor(tag, c);
    }
}

void Layers::changeColor(RgbaColor c) {
    if (paletteTag) {
        changeColor(*paletteTag, c);
    }
}

void Layers::UpdateProgress(float x) {
    SetActiveIfSet(exporter, x < 1);
    if (TransformProgressBar) {
        TransformProgressBar->SetLocalScale({x, 1, 1});
    }
    if (progressReported) {
        progressReported(x);
    }
}

void Layers::ExportAvatar() {
    StartExport(false);
}

void Layers::ShareAvatar() {
    StartExport(true);
}

void Layers::ExportAvatarWithoutBackground() {
    StartExport(false, true);
}

void Layers::ExportAvatarAs(bool transparentBackground, PictureFormat format) {
    StartExport(false, transparentBackground, format);
}

void Layers::StartExport(bool share, bool transparentBackground, PictureFormat format) {
    if (IsTaskRunning(exportTask)) {
        Log::Warning("An export is still being composed; this one is not started");
        return;
    }
    if (!pictureExport) {
        Log::Error("Layers has no picture export; the avatar is not exported");
        return;
    }
    exportTask = StartTask(
        pictureExport->Export(*this, canvas, loadedPartsValue, share, transparentBackground, format));
}

// ---- Editing operations and the gallery background ----

void Layers::ChangePart(std::int32_t z) {
    if (!currentLayerValue) {
        return;
    }
    std::int32_t unlocked = GetEngine().Preferences().GetInt("unlocks-" + currentLayerValue->GetTitle(), 0);
    bool background = currentLayerValue->GetTitle() == kBackground;
    if (background && z == 0) {
        PickBackgroundPicture();
        return;
    }
    std::int32_t part = background ? z - 1 : z;
    if (part < unlocked) {
        ++revision;
        currentLayerValue->SetPart(part);
    } else {
        SetActiveIfSet(UnlockPanel, true);
    }
}

bool Layers::IsSelectedPart(std::int32_t z) const {
    if (!currentLayerValue) {
        return false;
    }
    if (currentLayerValue->GetTitle() == kBackground) {
        return currentLayerValue->IsSelected(z == 0 ? Layer::kCustomPart : z - 1);
    }
    return currentLayerValue->IsSelected(z);
}

AvatarFile::NudgeMap Layers::Nudges() const {
    AvatarFile::NudgeMap nudges;
    for (const auto& layer : layersDictionaryValue) {
        if (!layer->Nudge().IsDefault()) {
            nudges.emplace(layer->GetTitle(), layer->Nudge());
        }
        for (const auto& [id, nudge] : layer->PartNudges()) {
            nudges.emplace(AvatarFile::PartNudgeKey(layer->GetTitle(), id), nudge);
        }
    }
    return nudges;
}

bool Layers::NudgePart(int dx, int dy, int dscale) {
    if (!currentLayerValue) {
        return false;
    }
    // A tab's layer is a top-level one: its children move with it.
    Layer* layer = layersDictionaryValue.Find(currentLayerValue->GetTitle());
    // The background fills the frame: it has nowhere to move.
    if (!layer || layer->GetTitle() == kBackground) {
        return false;
    }
    // Of several parts (the accessories) the one picked last moves.
    const std::vector<std::int32_t> parts = layer->GetCurrentParts();
    if (layer->isMultiselect() && parts.empty()) {
        return false;
    }
    const std::int32_t id = parts.empty() ? 0 : parts.back();
    PartNudge moved = layer->NudgeOf(id).By(dx, dy, dscale);
    if (moved == layer->NudgeOf(id)) {
        return false;
    }
    layer->SetPartNudge(id, moved);
    ++revision;
    return true;
}

void Layers::ResetLayer() {
    if (!currentLayerValue) {
        return;
    }
    currentLayerValue->Reset();
    GetEngine().Resources().ReleaseUnused();
    SetActiveIfSet(menuPanel, false);
    RefreshGrid();
}

void Layers::DecodeShownParts() const {
    if (!decodeShownParts) {
        return;
    }
    std::vector<const Texture*> textures;
    for (const UiImage* image : Object().GetComponentsInChildren<UiImage>()) {
        if (image->Enabled() && image->sprite() && image->sprite()->texture()) {
            textures.push_back(image->sprite()->texture().get());
        }
    }
    Texture::DecodeAll(textures);
}

void Layers::ResetAvatar() {
    for (const auto& layer : layersDictionaryValue) {
        layer->Reset();
        Log::Info(layer->ToString() + " cleared");
    }
    GetEngine().Resources().ReleaseUnused();
    SetActiveIfSet(menuPanel, false);
    RefreshGrid();
}

void Layers::UnlockAll() {
    for (const auto& layer : layersDictionaryValue) {
        layer->UnlockAll();
    }
    if (tabViewController) {
        tabViewController->OnAllUnlocked();
    }
}

void Layers::PickBackgroundPicture() {
    NativeGallery* gallery = GetEngine().FindService<NativeGallery>();
    if (!gallery) {
        Log::Warning("No gallery service: a background picture cannot be picked");
        return;
    }
    WeakHandle<Layers> self(this);
    gallery->RequestPermission(GalleryAccess::Read, true, [self, gallery](GalleryPermission status) {
        if (self) {
            self->OnGalleryAccess(*gallery, status);
        }
    });
}

void Layers::OnGalleryAccess(NativeGallery& gallery, GalleryPermission status) {
    Log::Info("Request for gallery access finished.");
    Log::Info("Gallery access status: " + std::string(NativeGallery::PermissionName(status)));
    if (status != GalleryPermission::Granted) {
        return;
    }
    WeakHandle<Layers> self(this);
    gallery.PickImage(true, [self](GalleryPick pick) {
        if (self) {
            self->OnPicturePicked(std::move(pick));
        }
    });
}

void Layers::OnPicturePicked(GalleryPick pick) {
    if (!pick.Picked()) {
        Log::Warning("Select image from gallery failed with error. Error: " + pick.error);
        return;
    }
    Log::Info("Select image from gallery finished successfully.");
    std::shared_ptr<Texture> texture;
    if (pick.picture) {
        texture = std::make_shared<Texture>(std::move(*pick.picture));
    } else {
        Log::Warning("The picked picture cannot be used: " + pick.picture.error());
    }
    CustomBackgroundSelected(std::move(texture));
}

void Layers::CustomBackgroundSelected(std::shared_ptr<Texture> _image) {
    Layer* background = layersDictionaryValue.Find(kBackground);
    if (!background) {
        Log::Warning("No layer is titled background: the picked picture is not used");
        return;
    }
    Status shown =
        _image ? _image->Resize(kBackgroundSide, kBackgroundSide) : Status(MakeError("no picture"));
    if (shown) {
        shown = background->SetCustomImage(_image);
    }
    if (!shown) {
        Log::Warning("The background picture is not shown (" + shown.error() +
                     "); background part 0 instead");
        background->SetPart(0);
    }
    static_cast<void>(SaveAvatar("")); // a failure is logged and told by the save
    RefreshGrid();
}

void Layers::RefreshGrid() {
    ++revision;
    if (tabViewController) {
        tabViewController->updateSelected();
    }
}

// ---- Saving ----

std::string Layers::PrintArray(std::span<const std::int32_t> array) {
    return AvatarFile::PartList(array);
}

Status Layers::SaveAvatar(std::string_view fileToSave) {
    if (!loaded) {
        Log::Warning("Avatar not saved: the catalogue did not load");
        return MakeError("the catalogue did not load");
    }
    const bool automatic = fileToSave.empty();
    std::string name = automatic ? std::string(kAutoSave) : std::string(fileToSave);
    if (keepFiles) {
        Log::Info("Avatar " + name + " not saved: the files are kept as they are");
        return Status::Ok();
    }
    if (automatic && autoSaveBlocked) {
        Log::Warning("Avatar " + name + " not saved: the unreadable file there is kept as it is");
        unsavedAutoSave = AvatarText();
        unsavedBackground = CustomBackground();
        return MakeError("the file there cannot be read and is kept as it is");
    }
    if (automatic) {
        FlushAutoSave(); // a write still on its way would land after this one
    }
    std::vector<AvatarLayerRecord> saved;
    const Layer* custom = nullptr;
    for (const auto& layer : layersDictionaryValue) {
        bool visible = layer->isVisible();
        std::vector<std::int32_t> parts = layer->GetCurrentParts();
        if (visible) {
            saved.push_back({layer->GetTitle(), parts});
        }
        if (ShowsCustomPicture(*layer)) {
            custom = layer.get();
        }
        Log::Info(layer->GetTitle() + " - " + (visible ? "True" : "False") + " " + PrintArray(parts));
    }
    std::string text = AvatarFile::Compose(saved, MergedColors(), Nudges());
    Status written = WriteAvatarFiles(name, text, custom);
    if (automatic) {
        OnAutoSaveWritten(written, text);
        if (written) {
            autoSaveBackground = CustomBackground();
        }
    }
    if (!written) {
        if (!automatic) {
            Log::Error("Avatar " + name + " not saved: " + written.error());
        }
        return written;
    }
    if (!automatic) {
        StartTask(SaveAvatarImage(name + ".avatarPreview"));
    }
    Log::Info("Avatar Saved");
    return Status::Ok();
}

// ---- The automatic save ----

void Layers::AutoSaveAfterChange() {
    if (!loaded || keepFiles) {
        return;
    }
    TakeAutoSaveResult();
    const double now = GetEngine().Time().PreciseTime();
    if (revision != seenRevision) {
        seenRevision = revision;
        lastChange = now;
        autoSavePending = true;
    } else if (autoSavePending && now - lastChange >= kAutoSaveDelay) {
        autoSavePending = false;
        SaveAutomatically(false);
    }
}

// Only the text is written, unless a new background picture must go with it: the picture already in
// the file would be encoded to the very same bytes again.
void Layers::SaveAutomatically(bool now) {
    if (!loaded || keepFiles || autoSaveBlocked) {
        return;
    }
    std::shared_ptr<Texture> background = CustomBackground();
    if (background && background != autoSaveBackground.lock()) {
        static_cast<void>(SaveAvatar("")); // a failure is logged and told by the save
        return;
    }
    if (now) {
        // A write still on its way holds another text than the file's last known one: compared
        // before it lands, a change back to that text would be left to the older write.
        FlushAutoSave();
    }
    std::string text = AvatarText();
    if (text == autoSaveOnDisk || (writer && !now && text == autoSavePosted)) {
        return;
    }
    if (!writer) {
        writer = std::make_unique<AutoSaveWriter>(GetEngine().Data());
    }
    const std::string name = std::string(kAutoSave) + ".avatar";
    if (now) {
        Status written = GetEngine().Data().WriteAllText(name, text);
        if (written) {
            Log::Info("Avatar " + std::string(kAutoSave) + " saved on going to the background");
        }
        OnAutoSaveWritten(written, text);
        return;
    }
    autoSavePosted = text;
    writer->Post(name, std::move(text));
    if (GetEngine().SettlesBackgroundWork()) {
        FlushAutoSave();
    }
}

void Layers::FlushAutoSave() {
    if (writer) {
        writer->Wait();
        TakeAutoSaveResult();
    }
}

void Layers::TakeAutoSaveResult() {
    if (!writer) {
        return;
    }
    if (std::optional<Status> written = writer->TakeResult()) {
        if (*written) {
            Log::Info("Avatar " + std::string(kAutoSave) + " saved after a change");
        }
        OnAutoSaveWritten(*written, autoSavePosted);
    }
}

void Layers::OnAutoSaveWritten(const Status& written, const std::string& text) {
    if (written) {
        autoSaveOnDisk = text;
        unsavedAutoSave.reset();
        unsavedBackground.reset();
        return;
    }
    Log::Error("Avatar " + std::string(kAutoSave) + " not saved: " + written.error());
    autoSaveOnDisk.reset();
    unsavedAutoSave = text;
    unsavedBackground = CustomBackground();
    if (!autoSaveProblemTold) {
        autoSaveProblemTold = true;
        FailureAlert::Show(GetEngine(), Keys::notsaved, Keys::autosavefailed, written.error());
    }
}

// The avatar of the last automatic save that failed: the file on disk is older than it.
bool Layers::ApplyUnsavedAutoSave() {
    if (!unsavedAutoSave) {
        return false;
    }
    Log::Warning("Avatar " + std::string(kAutoSave) +
                 " is restored from memory: its last save did not reach the file");
    RestoreAvatar(*unsavedAutoSave, unsavedBackground);
    DecodeShownParts();
    return true;
}

// The file names the custom picture only together with it: the text is written beside its place
// first, the picture next, and the text put in place only when both are on disk, so a failure of
// either leaves the name's old text and picture as they were.
Status Layers::WriteAvatarFiles(const std::string& name, const std::string& text, const Layer* custom) const {
    AM_TRY_ASSIGN(std::string path, GetEngine().Data().Join(name + ".avatar"));
    AM_TRY_ASSIGN(AtomicFile::Staged staged, AtomicFile::Stage(path, text));
    if (custom) {
        AM_TRY(SaveBackgroundPicture(name, *custom));
    }
    return staged.Commit();
}

Status Layers::SaveBackgroundPicture(const std::string& name, const Layer& background) const {
    AM_TRY_ASSIGN(std::string path, GetEngine().Data().Join(name + "_bg.bg"));
    if (!pictureExport) {
        return MakeError("no picture export to write " + path);
    }
    return pictureExport->SavePicture(path, *background.GetCustomImage()->texture());
}

// The colours of every coloured leaf in drawing order, a later layer's value replacing an earlier one's.
AvatarFile::ColorMap Layers::MergedColors() const {
    AvatarFile::ColorMap merged;
    for (const Layer* layer : loadedPartsValue) {
        if (!layer->isColorize()) {
            continue;
        }
        for (const auto& [key, color] : layer->Colors()) {
            merged.insert_or_assign(key, color);
        }
    }
    return merged;
}

std::string Layers::AvatarText() const {
    std::vector<AvatarLayerRecord> saved;
    for (const auto& layer : layersDictionaryValue) {
        if (layer->isVisible()) {
            saved.push_back({layer->GetTitle(), layer->GetCurrentParts()});
        }
    }
    return AvatarFile::Compose(saved, MergedColors(), Nudges());
}

std::shared_ptr<Texture> Layers::CustomBackground() const {
    const Layer* background = layersDictionaryValue.Find(kBackground);
    if (!background || !ShowsCustomPicture(*background)) {
        return nullptr;
    }
    return background->GetCustomImage()->texture();
}

// ---- Loading and clearing ----

// The avatar exactly as the text has it: the clear's white colours are forgotten and the layers
// the text leaves out are no longer counted as present, so the text composes again as it was.
void Layers::RestoreAvatar(std::string_view text, std::shared_ptr<Texture> customBackground) {
    Result<AvatarRecord> record = AvatarFile::Parse(text);
    if (!record) {
        Log::Error("The avatar to restore does not read back: " + record.error());
        return;
    }
    ClearAvatar();
    for (const auto& layer : layersDictionaryValue) {
        auto saved = std::find_if(record->layers.begin(), record->layers.end(),
                                  [&](const AvatarLayerRecord& r) { return r.title == layer->GetTitle(); });
        ForgetColors(*layer);
        layer->ChangeVisible(saved != record->layers.end());
        // A mandatory parent keeps its part through a clear; saved without one, it goes back to none.
        if (!layer->isNullable() && layer->GetChildsCount() > 0 &&
            (saved == record->layers.end() || saved->parts.empty())) {
            layer->ForgetParts();
        }
    }
    ApplyRecord(*record, [&customBackground](Layer& background) {
        Status shown =
            customBackground ? background.SetCustomImage(customBackground) : Status(MakeError("no picture"));
        if (!shown) {
            Log::Warning("The background picture is not restored: " + shown.error());
        }
    });
    RefreshGrid();
}

bool Layers::LoadAvatar(bool manual, std::string_view file) {
    if (manual) {
        ClearAvatar();
    }
    DataDirectory& data = GetEngine().Data();
    std::string name = std::string(file) + ".avatar";
    if (loaded && file == kAutoSave && ApplyUnsavedAutoSave()) {
        return true;
    }
    if (!loaded || !data.Exists(name)) {
        return true;
    }
    std::string path = PathOf(data, name);
    Result<std::vector<std::string>> lines = data.ReadLines(name);
    if (!lines) {
        Log::Error("Avatar file " + path + " not loaded: " + lines.error());
        if (file == kAutoSave) {
            KeepUnreadableAutoSave(name, path);
        }
        return false;
    }
    Result<AvatarRecord> record = AvatarFile::Parse(JoinLines(*lines));
    if (!record) {
        Log::Error("Avatar file " + path + " not loaded: " + record.error());
        static_cast<void>(SetDamagedFileAside(name, path)); // the outcome is logged
        return false;
    }
    ShowFileRecord(*record, file, path);
    if (!record->fault.empty()) {
        Log::Error("Avatar file " + path + " is damaged at " + record->fault + "; loading stopped there");
        static_cast<void>(SetDamagedFileAside(name, path)); // the outcome is logged
        return false;
    }
    return true;
}

// The parts, colours and picture of a file read from the data directory, on screen.
void Layers::ShowFileRecord(const AvatarRecord& record, std::string_view file, const std::string& path) {
    ApplyRecord(record, [this, file](Layer& background) { RestoreBackgroundPicture(background, file); });
    DecodeShownParts();
    for (const std::string& tag : record.refusedColors) {
        Log::Warning("Avatar file " + path + ": the colour of \"" + tag +
                     "\" is not made of finite numbers; that colour stays as it was");
    }
    for (const std::string& title : record.refusedNudges) {
        Log::Warning("Avatar file " + path + ": the nudge of \"" + title +
                     "\" is not three whole steps from -2 to 2; that part stays where the sizes put it");
    }
    RefreshGrid();
}

Status Layers::LoadSlot(std::string_view file) {
    if (!loaded) {
        return MakeError("the catalogue did not load");
    }
    DataDirectory& data = GetEngine().Data();
    std::string name = std::string(file) + ".avatar";
    if (!data.Exists(name)) {
        ClearAvatar();
        return Status::Ok();
    }
    std::string path = PathOf(data, name);
    Result<std::vector<std::string>> lines = data.ReadLines(name);
    if (!lines) {
        Log::Error("Avatar file " + path + " not loaded: " + lines.error());
        return MakeError(lines.error());
    }
    Result<AvatarRecord> record = AvatarFile::Parse(JoinLines(*lines));
    std::string damage = !record ? record.error() : record->fault;
    if (!damage.empty()) {
        Log::Error("Avatar file " + path + " not loaded: it is damaged (" + damage +
                   "); the avatar stays as it is");
        Result<std::string> aside = SetDamagedFileAside(name, path);
        return MakeError(path + " is damaged" + (aside ? "; it is kept as " + *aside : ""));
    }
    ClearAvatar();
    ShowFileRecord(*record, file, path);
    return Status::Ok();
}

// An automatic file that cannot be read would be replaced by the next save: it is set aside as a
// damaged one, or, when it cannot be moved (or is no plain file), left alone with the automatic
// save off for the run.
void Layers::KeepUnreadableAutoSave(const std::string& name, const std::string& path) {
    if (keepFiles) {
        return;
    }
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
        if (Result<std::string> aside = SetDamagedFileAside(name, path)) {
            FailureAlert::Show(GetEngine(), Keys::notloaded, Keys::autosaveunreadable, *aside);
            return;
        }
    }
    autoSaveBlocked = true;
    Log::Warning("Avatar file " + path + " is left as it is: no automatic save replaces it in this run");
    FailureAlert::Show(GetEngine(), Keys::notloaded, Keys::autosaveunreadable, path);
}

// Renames a damaged file to a name not yet taken, before any save can replace it.
Result<std::string> Layers::SetDamagedFileAside(const std::string& name, const std::string& path) const {
    if (keepFiles) {
        return MakeError("the files are kept as they are");
    }
    DataDirectory& data = GetEngine().Data();
    std::string base = name + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    for (int n = 1; data.Exists(aside); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    Status moved = data.Move(name, aside);
    if (!moved) {
        Log::Error("Avatar file " + path + " could not be kept aside: " + moved.error());
        return MakeError(moved.error());
    }
    Log::Warning("Avatar file " + path + " is kept as " + PathOf(data, aside) +
                 "; the next save starts afresh");
    return PathOf(data, aside);
}

// The parts in file order, then the colours; `restoreCustom` shows the user's own picture on the
// background where a part list names it.
void Layers::ApplyRecord(const AvatarRecord& record, const std::function<void(Layer&)>& restoreCustom) {
    for (const AvatarLayerRecord& saved : record.layers) {
        Layer* layer = layersDictionaryValue.Find(saved.title);
        if (!layer) {
            continue;
        }
        for (std::int32_t id : saved.parts) {
            if (layer->GetTitle() == kBackground && id == Layer::kCustomPart) {
                restoreCustom(*layer);
            } else {
                layer->SetPart(id);
            }
        }
        auto nudgeOf = [&record](std::string_view title) -> std::optional<PartNudge> {
            auto found = std::find_if(record.nudges.begin(), record.nudges.end(),
                                      [title](const AvatarNudgeRecord& n) { return n.title == title; });
            return found != record.nudges.end() ? std::optional<PartNudge>(found->nudge) : std::nullopt;
        };
        const PartNudge wholeLayer = nudgeOf(saved.title).value_or(PartNudge{});
        if (!layer->isMultiselect()) {
            if (!(wholeLayer == layer->Nudge())) {
                layer->SetNudge(wholeLayer);
            }
            continue;
        }
        // A file from before the parts moved on their own moved them all together.
        for (std::int32_t id : saved.parts) {
            PartNudge wanted = nudgeOf(AvatarFile::PartNudgeKey(saved.title, id)).value_or(wholeLayer);
            if (!(wanted == layer->NudgeOf(id))) {
                layer->SetPartNudge(id, wanted);
            }
        }
    }
    for (const AvatarColorRecord& saved : record.colors) {
        changeColor(saved.tag, saved.color);
    }
}

void Layers::RestoreBackgroundPicture(Layer& background, std::string_view file) {
    DataDirectory& data = GetEngine().Data();
    std::string name = std::string(file) + "_bg.bg";
    std::string path = PathOf(data, name);
    Log::Info(path);
    if (!data.Exists(name)) {
        return;
    }
    Result<std::vector<std::uint8_t>> bytes = data.ReadAllBytes(name);
    auto texture = std::make_shared<Texture>(2, 2, TextureFormat::RGB24, std::string(file) + "_bg");
    Status decoded = bytes ? texture->LoadImage(*bytes) : Status(MakeError(bytes.error()));
    const bool asWritten =
        decoded.ok() && texture->width() == kBackgroundSide && texture->height() == kBackgroundSide;
    if (decoded && (texture->width() != kBackgroundSide || texture->height() != kBackgroundSide)) {
        // Written by something else than the app: brought to the size a picked picture gets.
        Log::Info("Background picture " + path + " is " + std::to_string(texture->width()) + " x " +
                  std::to_string(texture->height()) + "; scaled to " + std::to_string(kBackgroundSide) +
                  " x " + std::to_string(kBackgroundSide));
        decoded = texture->Resize(kBackgroundSide, kBackgroundSide);
    }
    if (decoded) {
        decoded = background.SetCustomImage(texture);
    }
    if (decoded && asWritten && file == kAutoSave) {
        // The picture the file holds: the automatic save after a change need not write it again.
        autoSaveBackground = texture;
    }
    if (!decoded) {
        Log::Warning("Background picture " + path + " not used (" + decoded.error() +
                     "); the background stays as it was");
    }
}

void Layers::ClearAvatar() {
    for (const auto& layer : layersDictionaryValue) {
        layer->Clear();
        Log::Info(layer->ToString() + " reseted");
    }
    GetEngine().Resources().ReleaseUnused();
    RefreshGrid();
}

// ---- The random avatar ----

void Layers::RandomAvatar() {
    if (ads) {
        ads->ShowInterstitial();
    }
    if (keptLayers.empty()) {
        ClearAvatar();
    } else {
        ClearUnkept();
    }
    const std::set<std::string, std::less<>> keptTags = KeptTags();
    RgbaColor eye = GetRandomColor(1, 0);
    RgbaColor hair = GetHsvNeighbor(eye, 0.1f);
    RgbaColor skin = GetRandomColor(0.4f, 0.4f);
    // Braced initialisation draws the base colours in order.
    const std::array<RgbaColor, 4> bases{skin, GetRandomColor(0.5f, 0.5f), GetRandomColor(0.5f, 0.5f),
                                         GetRandomColor(0.5f, 0.5f)};
    std::array<RgbaColor, 16> accents;
    std::size_t next = 0;
    for (RgbaColor base : bases) {
        for (float delta : {0.1f, -0.1f, 0.15f, -0.15f}) {
            accents[next++] = GetHsvNeighbor(base, delta);
        }
    }
    Random& random = GetEngine().GetRandom();
    for (const auto& layer : layersDictionaryValue) {
        if (IsKept(layer->GetTitle())) {
            continue;
        }
        RandomClass kind = Classify(*layer);
        layer->ChangeVisible(true);
        DrawRandomPart(*layer, kind == RandomClass::Background);
        if (!layer->isColorize() || kind == RandomClass::Background || kind == RandomClass::Extra ||
            keptTags.contains(layer->GetTag())) {
            continue;
        }
        // Only an accent layer draws its colour.
        RgbaColor color = kind == RandomClass::Eye    ? eye
                          : kind == RandomClass::Skin ? skin
                          : kind == RandomClass::Hair
                              ? hair
                              : accents[static_cast<std::size_t>(random.Range(0, 16))];
        changeColor(layer->GetTag(), color);
    }
    SetActiveIfSet(menuPanel, false);
    DecodeShownParts();
    RefreshGrid();
}

void Layers::SetKept(std::string_view title, bool kept) {
    if (!layersDictionaryValue.Find(title)) {
        Log::Warning("No top-level layer is titled \"" + std::string(title) + "\": nothing to keep");
        return;
    }
    if (kept) {
        keptLayers.emplace(title);
    } else if (auto it = keptLayers.find(title); it != keptLayers.end()) {
        keptLayers.erase(it);
    }
}

bool Layers::IsKept(std::string_view title) const {
    return keptLayers.contains(title);
}

// Every colour tag a kept layer or one of its children uses: its own tag and its part pictures'.
std::set<std::string, std::less<>> Layers::KeptTags() const {
    std::set<std::string, std::less<>> tags;
    std::vector<const Layer*> pending;
    for (const auto& layer : layersDictionaryValue) {
        if (IsKept(layer->GetTitle())) {
            pending.push_back(layer.get());
        }
    }
    while (!pending.empty()) {
        const Layer* layer = pending.back();
        pending.pop_back();
        tags.insert(layer->GetTag());
        for (const auto& [tag, color] : layer->Colors()) {
            tags.insert(tag);
        }
        for (const auto& child : layer->GetChilds()) {
            pending.push_back(child.get());
        }
    }
    return tags;
}

// The clear of the random avatar when layers are kept: the other layers are cleared, but a tag they
// share with a kept layer (the skin of a kept head on the body) keeps the kept layer's colour.
void Layers::ClearUnkept() {
    const std::set<std::string, std::less<>> keptTags = KeptTags();
    std::vector<std::pair<std::string, RgbaColor>> shared;
    for (const auto& layer : layersDictionaryValue) {
        if (IsKept(layer->GetTitle())) {
            for (const std::string& tag : keptTags) {
                if (layer->Colors().contains(tag)) {
                    shared.emplace_back(tag, layer->GetColor(tag));
                }
            }
        }
    }
    for (const auto& layer : layersDictionaryValue) {
        if (IsKept(layer->GetTitle())) {
            continue;
        }
        layer->Clear();
        Log::Info(layer->ToString() + " reseted");
        for (const auto& [tag, color] : shared) {
            layer->SetColor(tag, color);
        }
    }
    GetEngine().Resources().ReleaseUnused();
    RefreshGrid();
}

// The background's first two parts are left out of the draw; a background with no more than two
// parts draws from all of them. A layer without parts keeps what the clear left it.
void Layers::DrawRandomPart(Layer& layer, bool background) const {
    std::int32_t count = layer.Size();
    if (count <= 0) {
        return;
    }
    std::int32_t first = background && count > 2 ? 2 : 0;
    layer.SetPart(GetEngine().GetRandom().Range(first, count));
}

RgbaColor Layers::GetRandomColor(float m, float d) const {
    Random& random = GetEngine().GetRandom();
    float red = random.Range(0.0f, m);
    float green = random.Range(0.0f, m);
    float blue = random.Range(0.0f, m);
    return {red + d, green + d, blue + d, 1};
}

RgbaColor Layers::GetHsvNeighbor(RgbaColor color, float delta) {
    float h = 0;
    float s = 0;
    float v = 0;
    ColorUtils::RGBToHSV(color, h, s, v);
    h += delta;
    if (h > 1) {
        h -= 1;
    } else if (h < 0) {
        h += 1;
    }
    return ColorUtils::HSVToRGB(h, s, v);
}

// ---- The screen layout ----

void Layers::LateUpdate() {
    AutoSaveAfterChange();
    Screen& screen = GetEngine().GetScreen();
    Vec2 size{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    if (size == oldResolutionValue) {
        return;
    }
    oldResolutionValue = size;
    LayOutScreen(screen.Width(), screen.Height());
}

void Layers::LayOutScreen(int width, int height) {
    const float s = CanvasScale();
    const ScreenSplit split = SplitFor(width, height);
    if (tabViewTransform) {
        const float top = tabViewTransform->offsetMax().y;
        const float bottom = tabViewTransform->offsetMin().y;
        // Lying, the square's side is left free at the right (at the left, right to left).
        const float start = split.lying && rightToLeft ? split.square : 0;
        const float end = split.lying && !rightToLeft ? -split.square : 0;
        if (split.lying) {
            tabViewTransform->SetAnchorMax({1, 1});
        } else {
            tabViewTransform->SetAnchorMax({1, 1 - split.square * s / static_cast<float>(height)});
        }
        tabViewTransform->SetOffsetMax({end, top});
        if (rightToLeft) {
            tabViewTransform->SetOffsetMin({start, bottom});
        }
    }
    PlaceSquare(split);
    if (tabViewController) {
        tabViewController->UpdateTab(split.TilesPerRow());
    }
    if (ads) {
        ads->OnRotate();
    }
    UpdateOffsetMin();
}

// The band takes the square's depth along the split; the avatar's frame is scaled to the square.
void Layers::PlaceSquare(const ScreenSplit& split) {
    if (!square) {
        return;
    }
    LayoutRect& band = square->Layout();
    if (split.lying && rightToLeft) {
        band.SetAnchorMin({0, 0});
        band.SetAnchorMax({0, 1});
        band.SetOffsetMin({0, split.bannerBand});
        band.SetOffsetMax({split.square, 0});
    } else if (split.lying) {
        band.SetAnchorMin({1, 0});
        band.SetAnchorMax({1, 1});
        band.SetOffsetMin({-split.square, split.bannerBand});
        band.SetOffsetMax({0, 0});
    } else {
        band.SetAnchorMin({0, 1});
        band.SetAnchorMax({1, 1});
        band.SetOffsetMin({0, -split.square});
        band.SetOffsetMax({0, 0});
    }
    LayoutRect& frame = Object().Layout();
    const float side = frame.sizeDelta().x;
    if (side > 0) {
        const float scale = split.square / side;
        frame.SetLocalScale({scale, scale, 1});
    }
}

void Layers::UpdateOffsetMin() {
    if (!tabViewTransform) {
        return;
    }
    float banner = ads ? ads->GetBannerHeight() : 0;
    tabViewTransform->SetOffsetMin({tabViewTransform->offsetMin().x, banner / CanvasScale()});
}

TabViewNeeds Layers::NeedsNow() const {
    TabViewNeeds needs = tabViewNeeds;
    if (needs.Any() && ads) {
        needs.banner = ads->GetBannerHeight() / CanvasScale();
    }
    return needs;
}

float Layers::CanvasScale() const {
    return canvas ? canvas->Layout().localScale().y : 1;
}

// ---- The slot preview ----

ScreenSquare Layers::AvatarSquare(int width, int height) const {
    return SplitFor(width, height).pixels;
}

ScreenSplit Layers::SplitFor(int width, int height) const {
    ScreenSplit split = ScreenSplit::For(width, height, CanvasScale(), NeedsNow());
    if (split.lying && rightToLeft) {
        split.pixels.x = width - split.pixels.x - split.pixels.size;
    }
    return split;
}

FrameTask Layers::SaveAvatarImage(std::string name) {
    // Only what this task hid is shown again; weak handles, since a control may go meanwhile.
    std::vector<WeakHandle<SceneObject>> hidden;
    std::vector<SceneObject*> controls = overSquare;
    controls.push_back(menuButton);
    controls.push_back(shareButton);
    for (SceneObject* control : controls) {
        if (control && control->ActiveSelf()) {
            control->SetActive(false);
            hidden.emplace_back(control);
        }
    }
    co_await EndOfFrame();
    Screen& screen = GetEngine().GetScreen();
    ScreenSquare square = AvatarSquare(screen.Width(), screen.Height());
    Result<Texture> shot =
        screen.ReadPixels(square.x, square.y, square.size, square.size, TextureFormat::RGB24);
    for (const WeakHandle<SceneObject>& control : hidden) {
        if (control) {
            control->SetActive(true);
        }
    }
    Status resized = shot ? shot->Resize(square.size / kPreviewDivisor, square.size / kPreviewDivisor)
                          : Status(MakeError(shot.error()));
    if (!resized) {
        Log::Error("Slot preview " + name + " not saved: " + resized.error());
        co_return;
    }
    co_await EndOfFrame();
    Result<std::vector<std::uint8_t>> png = ImageCodec::EncodePng(*shot);
    co_await EndOfFrame();
    Status written = png ? GetEngine().Data().WriteAllBytes(name, *png) : Status(MakeError(png.error()));
    if (!written) {
        Log::Error("Slot preview " + name + " not saved: " + written.error());
    }
}
