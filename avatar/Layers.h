#pragma once
// Layers: the avatar controller, one component on the editor's avatar object for the whole run. It
// owns every Layer, loads the sizes table (Awake) and the catalogue (Start), and is the target of the
// editor's part choices, colours, resets, unlocking and saves. Resets, loads, clears and a picked
// background end by asking the tab bar to refresh the grid's marks (tabViewController->updateSelected());
// after a tap the grid refreshes its marks itself.
//
// Start-up: Awake reads "images/sizes" into the static sizes table `paddings`; Start reads the
// catalogue "xml/avatar", builds the layers (CatalogueLoader), runs `editorStartup` (the tab bar's
// start-up plugs in there) and finally restores the automatic avatar, LoadAvatar(false, "autoSave").
// A missing or malformed sizes table or catalogue is logged as an error naming the resource and the
// line, and stops the start-up: Layers then stays "not loaded" (IsLoaded() false, no layers), the
// avatar operations find nothing to work on, and no save overwrites the avatar files.
//
// Files, in the data directory, for a save name N ("autoSave" for the empty name): N + ".avatar" (the
// text, AvatarFile), N + "_bg.bg" (the custom background picture, PNG) and N + ".avatarPreview" (the
// slot preview, named saves only). Being destroyed saves the automatic file; so do going to the
// background and, on a thread of its own (AutoSaveWriter), a short while after the last change, so
// that a killed app loses at most the last two seconds. A failed automatic save, and an automatic
// file that exists but cannot be read, are told to the user once a run in an alert; such a file is
// never saved over.
//
// Export: the export and share buttons call ExportAvatar and ShareAvatar, which run the picture
// export (TransparencyCapture::Screenshot) as a task of this component; one composition at a time.
//
// Screen layout: after every frame in which the screen size changed (and after the first), the
// avatar keeps a square of the screen's short side (at the top when upright or square, at the right
// when lying, at the left lying right to left) and the tab view fills the rest above the banner, with
// five or four grid cells per row.
// Where that would leave the tab view too small for its bar and two rows of tiles above the banner
// (`tabViewNeeds`),
// the square shrinks (ScreenSplit); `square`, the band holding the avatar and its buttons, follows,
// and the avatar is scaled to the square. Screen pixels become canvas units through the vertical
// scale of `canvas` (1 without a canvas).

#include "avatar/AutoSaveWriter.h"
#include "avatar/AvatarAds.h"
#include "avatar/AvatarFile.h"
#include "avatar/EditorLink.h"
#include "avatar/Layer.h"
#include "avatar/LayerDictionary.h"
#include "avatar/PictureExport.h"
#include "avatar/ScreenSplit.h"
#include "avatar/SizesTable.h"

#include "platform/base/Geometry.h"
#include "platform/base/RgbaColor.h"
#include "platform/native/NativeGallery.h"
#include "platform/scene/Component.h"
#include "platform/scene/FrameTask.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class LayoutRect;
class SceneObject;
class Texture;

class Layers : public Component {
  public:
    static constexpr std::string_view kSizesResource = "images/sizes";
    static constexpr std::string_view kCatalogueResource = "xml/avatar";
    static constexpr std::string_view kAutoSave = "autoSave";
    static constexpr std::string_view kBackground = "background";
    // The automatic file is written this long (frame-clock seconds) after the last change.
    static constexpr double kAutoSaveDelay = 2.0;

    // Scene references, set by the scene assembly before the first frame.
    // The editor canvas's object; its Canvas's scaling is logged at creation.
    SceneObject* canvas = nullptr;
    SceneObject* menuPanel = nullptr;
    SceneObject* UnlockPanel = nullptr;
    SceneObject* menuButton = nullptr;
    SceneObject* shareButton = nullptr;
    // Every other control drawn over the avatar's square (the tool and action rows, the unlock
    // offer): hidden with the menu and share buttons while a slot preview is captured.
    std::vector<SceneObject*> overSquare;
    // Inactive template objects: a part image (a UiImage anchored and pivoted at the top-right corner
    // of its container) and a leaf layer's container (covering the 1024 × 1024 avatar frame).
    SceneObject* spriteTemplate = nullptr;
    SceneObject* containerTemplate = nullptr;
    // The tab bar's object (its layout is taken at start-up) and the tab bar itself.
    SceneObject* tabView = nullptr;
    EditorLink* tabViewController = nullptr;
    // The picture export behind the export and share buttons and the background picture's file.
    PictureExport* pictureExport = nullptr;
    // The interstitial before a random avatar, the banner's new load on a rotation and its height.
    AvatarAds* ads = nullptr;
    // The band above (upright) or right of (lying) the tab view that holds the avatar and its
    // buttons; optional.
    SceneObject* square = nullptr;
    // What the tab view needs to stay usable; all zero keeps the square at the short side.
    TabViewNeeds tabViewNeeds;
    // A right-to-left interface: lying (and on square shapes with the tab view beside the square),
    // the square stands at the screen's left and the tab view at its right.
    bool rightToLeft = false;
    // Handed to the palette tabs by the editor start-up.
    SceneObject* colorPicker = nullptr;
    SceneObject* colorsContainer = nullptr;
    SceneObject* swatchTemplate = nullptr;
    // The export overlay and its progress bar.
    SceneObject* exporter = nullptr;
    SceneObject* ProgressBar = nullptr;
    // Runs right after the catalogue load, before the automatic avatar is restored.
    std::function<void()> editorStartup;
    // Told every progress value UpdateProgress shows (the export command and tests follow exports).
    std::function<void(float)> progressReported;
    // Told when an export's picture reached the gallery (the rating prompt counts them).
    std::function<void()> pictureSaved;
    // While set, the avatar files stay as they are: saves are skipped (and logged) and a damaged file
    // is not moved aside. The export command sets it, so that its pictures change none of the user's
    // files.
    bool keepFiles = false;
    // While off, the part pictures an avatar load or a random avatar shows are left to decode when
    // first read, instead of all at once over the cores (the export command decodes a batch's
    // pictures on its own threads, and nothing looks at its screen). On by default.
    void SetDecodeShownParts(bool decode) { decodeShownParts = decode; }

    // The sizes table, shared by every instance; filled by Awake. Tests reset it with Clear().
    static SizesTable paddings;

    Layers();
    ~Layers() override;

    // True once the catalogue has loaded.
    bool IsLoaded() const { return loaded; }

    // The layer of the selected tab, the target of part choices; none before the editor start-up.
    const Layer* currentLayer() const { return currentLayerValue; }
    // The last screen size the layout check saw; (0, 0) before the first frame.
    Vec2 oldResolution() const { return oldResolutionValue; }
    // The top-level layers by title, in catalogue order.
    const LayerDictionary& layersDictionary() const { return layersDictionaryValue; }
    // The leaf layers in drawing order (ascending z).
    const std::vector<Layer*>& loadedParts() const { return loadedPartsValue; }
    // Unlock hint: -1 nothing new, 0 a layer's unlock count was just created, 1 some parts locked.
    std::int16_t HasNewContent() const { return hasNewContent; }
    // The colour tag the colour picker edits; none until a palette tab sets it.
    const std::optional<std::string>& PaletteTag() const { return paletteTag; }
    void SetPaletteTag(std::string tag) { paletteTag = std::move(tag); }

    // The tab bar's change function: the top-level layer of that title becomes current.
    void changeLayer(std::string_view title);
    // Colours every layer's region named `tag` (layer tags and part-picture names).
    void changeColor(std::string_view tag, RgbaColor c);
    // Colours the region PaletteTag(); nothing without one.
    void changeColor(RgbaColor c);
    // Export progress 0..1: the overlay shows below 1, the bar is x of its full length.
    void UpdateProgress(float x);
    // The export button: the avatar's picture into the gallery. Refused (logged) while an export's
    // composition runs.
    void ExportAvatar();
    // The share button: the avatar's picture to the share sheet.
    void ShareAvatar();
    // A long press on the export button: the avatar without its background, on a clear canvas,
    // into the gallery.
    void ExportAvatarWithoutBackground();
    // The export menu's choice: with or without the background, in a size and frame, into the gallery.
    void ExportAvatarAs(bool transparentBackground, PictureFormat format);

    // A grid cell of the current layer was tapped: choose its part, or open the unlock panel for a
    // locked one; on the background, cell 0 picks a picture from the gallery and cell n + 1 is part n.
    void ChangePart(std::int32_t z);
    bool IsSelectedPart(std::int32_t z) const;
    void ResetLayer();
    // Moves (dx right, dy up) or scales the current tab's part by steps (PartNudge); false when the
    // layer has no room left that way (nothing changes then).
    bool NudgePart(int dx, int dy, int dscale);
    void ResetAvatar();
    void UnlockAll();

    // Writes the avatar under the name (empty: the automatic file). A write that fails is logged as
    // an error, leaves the previous files as they were and is returned; a failed automatic save is
    // also told to the user (once a run).
    Status SaveAvatar(std::string_view fileToSave);
    // Reads N + ".avatar" and applies it; `manual` clears the avatar first. A damaged file is logged
    // with its path and moved aside (to N + ".avatar.corrupt-" + Unix time), so that no later save
    // replaces it; what was read before the damage stays applied. A colour that is not finite is
    // refused (logged with the file and tag). A missing file is no error. A picture of another size
    // than 1024 × 1024 behind the custom background is scaled to that size, as a picked one is.
    // False when the file could not be read or is damaged (the reason is in the log).
    // An automatic file that exists but cannot be read is set aside as a damaged one; when even that
    // fails it is left alone and no automatic save replaces it for the run. Either way the user is
    // told once. While the automatic file on disk is older than the last automatic save (that save
    // failed), loading "autoSave" applies the avatar of that save, kept in memory.
    bool LoadAvatar(bool manual, std::string_view file);
    // A slot load for the user: the file is read and parsed before anything changes, so a file that
    // cannot be read or is damaged (set aside as LoadAvatar does) leaves the avatar as it is; then the
    // avatar is cleared and the file applied. The error says what went wrong. A missing file clears
    // the avatar, as LoadAvatar(true, …) does.
    Status LoadSlot(std::string_view file);
    // Removes the optional parts and turns the layers' tag colours back to white.
    void ClearAvatar();
    // The random button: a new avatar with a drawn part on every top-level layer (locked parts
    // included) and colours drawn to go together: eyes, hair (the eyes' hue neighbour), skin (muted),
    // and the other coloured layers from light base colours and their neighbours. The background
    // never gets one of its first two parts, unless it has no more than two. Extra layers (titles
    // with "other", "magic", "accessory", "details" or "emo") and the background keep the colours
    // the clear leaves them. Every top-level layer stays visible (and saved) from then on.
    void RandomAvatar();
    // Layers kept while randomising: the random button leaves a kept top-level layer (its parts and
    // every colour tag it uses) as it is. Nothing is kept at start-up.
    void SetKept(std::string_view title, bool kept);
    bool IsKept(std::string_view title) const;
    const std::set<std::string, std::less<>>& KeptLayers() const { return keptLayers; }

    // The avatar file text of the avatar on screen, composed in memory.
    std::string AvatarText() const;
    // The user's own background picture while the background shows it, else null.
    std::shared_ptr<Texture> CustomBackground() const;
    // Clears the avatar and applies an avatar text, showing `customBackground` where the text names
    // the user's own picture. Nothing is read or written.
    void RestoreAvatar(std::string_view text, std::shared_ptr<Texture> customBackground);
    // Returns once the automatic save on its way (written on a thread of its own) is on disk and
    // its outcome taken.
    void FlushAutoSave();
    // The avatar text the last automatic save after a change took from the screen (written by the
    // writer thread, perhaps a few frames later); empty before the first.
    const std::string& AutoSaveTaken() const { return autoSavePosted; }
    // Goes up with every operation that may have changed the avatar (a part, a colour, a clear, a
    // load, a random avatar, a picked background); the undo history compares it after each frame.
    std::uint64_t Revision() const { return revision; }

    // Lifts the tab view above the banner: its lower offset becomes the banner height in canvas units.
    void UpdateOffsetMin();
    static std::string PrintArray(std::span<const std::int32_t> array);
    // The slot preview: hides the menu and share buttons and everything over the square (those that
    // were shown come back after the capture), reads the avatar's square of the screen at
    // the end of the frame, scales it to a fifth, and writes it as PNG to the data directory file
    // `name`, spread over three frames.
    FrameTask SaveAvatarImage(std::string name);
    // Where the avatar shows on a screen of that size: the right-hand square when lying (left-hand
    // when right to left), the top square when upright, as this layout lays it out (its canvas scale
    // and tab view needs).
    ScreenSquare AvatarSquare(int width, int height) const;

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    // Decodes the pictures of every part the avatar now shows at once, over the cores.
    void DecodeShownParts() const;
    // (red + d, green + d, blue + d, 1), each channel drawn from [0, m] in that order.
    RgbaColor GetRandomColor(float m, float d) const;
    // The colour with its hue moved by delta round the circle; alpha 1.
    static RgbaColor GetHsvNeighbor(RgbaColor color, float delta);
    void DrawRandomPart(Layer& layer, bool background) const;
    void LogCanvasScale() const;
    void LayOutScreen(int width, int height);
    void PlaceSquare(const ScreenSplit& split);
    // The split of that screen, its square moved to the left lying in a right-to-left layout.
    ScreenSplit SplitFor(int width, int height) const;
    float CanvasScale() const;
    // `tabViewNeeds` with the banner's band, when there are needs at all.
    TabViewNeeds NeedsNow() const;
    void LoadCatalogue();
    void PickBackgroundPicture();
    void OnGalleryAccess(NativeGallery& gallery, GalleryPermission status);
    void OnPicturePicked(GalleryPick pick);
    void CustomBackgroundSelected(std::shared_ptr<Texture> _image);
    Status WriteAvatarFiles(const std::string& name, const std::string& text, const Layer* custom) const;
    Status SaveBackgroundPicture(const std::string& name, const Layer& background) const;
    void ApplyRecord(const AvatarRecord& record, const std::function<void(Layer&)>& restoreCustom);
    void ShowFileRecord(const AvatarRecord& record, std::string_view file, const std::string& path);
    void ClearUnkept();
    std::set<std::string, std::less<>> KeptTags() const;
    void RestoreBackgroundPicture(Layer& background, std::string_view file);
    // The new name of the damaged file, or why it could not be moved.
    Result<std::string> SetDamagedFileAside(const std::string& name, const std::string& path) const;
    void KeepUnreadableAutoSave(const std::string& name, const std::string& path);
    bool ApplyUnsavedAutoSave();
    // The automatic save a short while after a change, and at once (on this thread) when `now`.
    void AutoSaveAfterChange();
    void SaveAutomatically(bool now);
    void TakeAutoSaveResult();
    void OnAutoSaveWritten(const Status& written, const std::string& text);
    AvatarFile::ColorMap MergedColors() const;
    AvatarFile::NudgeMap Nudges() const;
    void RefreshGrid();

    void StartExport(bool share, bool transparentBackground = false, PictureFormat format = {});

    // The catalogue load builds the layers into this state.
    friend class CatalogueLoader;

    Layer* currentLayerValue = nullptr;
    Vec2 oldResolutionValue{0, 0};
    LayerDictionary layersDictionaryValue;
    std::vector<Layer*> loadedPartsValue;
    // Taken from `tabView` and `ProgressBar` at start-up.
    LayoutRect* tabViewTransform = nullptr;
    LayoutRect* TransformProgressBar = nullptr;
    std::int16_t hasNewContent = -1;
    std::optional<std::string> paletteTag;
    std::set<std::string, std::less<>> keptLayers;
    std::uint64_t revision = 0;
    bool sizesLoaded = false;
    bool loaded = false;
    bool decodeShownParts = true;
    TaskId exportTask = 0;

    // The automatic save: the avatar revision last seen and when it changed, whether a save waits
    // for the delay, the text on disk (as last written) and the custom background picture written
    // with it.
    std::uint64_t seenRevision = 0;
    double lastChange = 0;
    bool autoSavePending = false;
    std::optional<std::string> autoSaveOnDisk;
    std::weak_ptr<Texture> autoSaveBackground;
    // The last automatic save that did not reach the disk, with its background picture.
    std::optional<std::string> unsavedAutoSave;
    std::shared_ptr<Texture> unsavedBackground;
    // The text being written by the writer thread.
    std::string autoSavePosted;
    // An automatic file that cannot be read nor set aside: nothing saves over it this run.
    bool autoSaveBlocked = false;
    bool autoSaveProblemTold = false;
    std::unique_ptr<AutoSaveWriter> writer;
};
