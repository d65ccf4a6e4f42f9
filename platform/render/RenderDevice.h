#pragma once
// RenderDevice: the drawing surface of the app, windowed or headless. Its public calls do the
// bookkeeping (texture cache, clip stack, coordinate conversion, composite shapes) and hand whole-pixel
// rectangles to a backend through the protected hooks, so every backend draws the same picture.
//
// Coordinates: screen rectangles are in pixels with the origin at the lower-left corner of the screen
// and y growing upward; source rectangles are in texture pixels, origin at the texture's lower-left
// corner, y up. Rectangle edges snap to the nearest pixel boundary. Colours have straight alpha and
// blend as dst = src * a + dst * (1 - a); a tint multiplies the texture's colour and alpha.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Result.h"
#include "platform/render/DeviceRect.h"
#include "platform/render/PixelSource.h"
#include "platform/render/RenderTypes.h"

class RenderDevice {
  public:
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Draw calls go between BeginFrame and EndFrame. BeginFrame clears the whole screen; EndFrame
    // shows the frame (in a window) and paces it.
    //
    // A frame's drawing is held back as a list of backend steps until EndFrame (or a read of the
    // pixels): when the list equals the one on screen, with every texture unchanged, the backend
    // draws and presents nothing, so an idle interface costs no rasterising. On a surface that keeps
    // its pixels, a list that differs from the one on screen only in some steps redraws only the
    // bounding box of those steps (the changed region), clipped, over the picture kept from before:
    // a scrolling list costs its own area. A texture changed in the middle of a frame draws the rest
    // of that frame at once.
    void BeginFrame(DrawColor clear);
    void EndFrame();
    // The screen's picture must be drawn again at the next frame (say a window was uncovered).
    void Invalidate() { onScreenValid = false; }
    // Off: every frame is drawn and presented (for measuring the drawing itself).
    void SetSkipUnchangedFrames(bool skip) { skipUnchanged = skip; }
    // Whether the last finished frame was left out because it equalled the one before.
    bool LastFrameSkipped() const { return lastSkipped; }
    // Off: a changed frame is always drawn whole (for measuring, and to compare the two).
    void SetRedrawChangedRegionOnly(bool only) { changedRegionOnly = only; }
    // The screen area the last finished frame drew, in pixels from the top-left corner: the whole
    // screen, the changed region only, or nothing when it was left out.
    DeviceRect LastDrawnArea() const { return lastDrawnArea; }
    // Frames drawn and frames left out since the device was made.
    uint64_t FramesDrawn() const { return framesDrawn; }
    uint64_t FramesSkipped() const { return framesSkipped; }
    PixelSize ScreenSize() const { return OnScreenSize(); }
    // Headless: a new screen of this size, which drops every texture (upload them again). Windowed: asks
    // the window for this size; the screen follows the window. Call between frames.
    void Resize(int width, int height);

    // Makes the source's pixels drawable and caches them under source.id. Uploading an id again with the
    // same version costs a lookup only, so callers may upload before every draw; a new version (or
    // size) replaces the texture. An invalid source is logged and gives an invalid handle.
    TextureHandle Upload(const PixelSource& source);
    void Forget(uint64_t id);
    // Uploads of callers' sources so far (the cache's misses).
    int UploadCount() const { return uploads; }

    void FillRect(const Rect& target, DrawColor color);
    // Corners are quarter discs of the radius (clamped to half the shorter side), antialiased.
    void FillRoundedRect(const Rect& target, float radius, DrawColor color);
    // An invalid handle draws nothing; a handle whose texture was forgotten or dropped logs a warning.
    void DrawImage(TextureHandle texture, const Rect& source, const Rect& target, DrawColor tint = {},
                   Filter filter = Filter::Linear);
    // Corners keep their size times borderScale, edges stretch one way, the middle both ways.
    void DrawNineSlice(TextureHandle texture, const Rect& source, const Insets& border, const Rect& target,
                       float borderScale = 1, DrawColor tint = {}, Filter filter = Filter::Linear);

    // Later draws stay inside this rectangle and every enclosing pushed one. Pops pair with pushes
    // within a frame.
    void PushClip(const Rect& clip);
    void PopClip();

    // The draws between BeginKeptPicture and EndKeptPicture make one picture of `area` (cut by the
    // clip; they are clipped to it) that the device keeps under `id`. A later frame whose drawing of
    // that area is the same (these draws, and every earlier draw reaching into the area) shows the
    // kept picture as one unscaled copy instead of running them; any change there draws them again
    // and keeps the new picture. A picture not drawn in a frame is forgotten. Pairs do not nest: an
    // inner pair only clips.
    void BeginKeptPicture(uint64_t id, const Rect& area);
    void EndKeptPicture();
    // How often the picture under id was drawn afresh and kept (0 for one not kept).
    int KeptPictureCompositions(uint64_t id) const;
    // Off: later frames read back no new kept pictures (one still the same is still shown as its copy).
    // For a last frame, such as a screenshot's before the run ends, whose pictures no frame would reuse.
    void SetKeepNewPictures(bool keep) { keepNewPictures = keep; }

    // The screen's pixels inside rect (which must lie on the screen), bottom row first. In a window the
    // picture is defined only before EndFrame, so read back before it.
    Result<PixelImage> ReadPixels(const Rect& rect);
    // Writes the whole screen as a PNG file (before EndFrame, as ReadPixels).
    Status SaveScreenshot(const std::string& path);

  protected:
    RenderDevice() = default;

    // A texture the backend made; the device owns it.
    class DeviceTexture {
      public:
        virtual ~DeviceTexture() = default;

      private:
        friend class RenderDevice;
        // Which content it holds: a new number at every update, never reused, so a recorded draw
        // also tells a texture made again at the same address apart.
        uint64_t serial = 0;
    };

    // Backend hooks. Rectangles are whole pixels, top-left origin, y down; pixel buffers are RGBA,
    // 4 bytes a pixel, top row first, packed.
    virtual PixelSize OnScreenSize() const = 0;
    virtual void OnResize(int width, int height) = 0;
    virtual void OnClear(Rgba8 color) = 0;
    virtual void OnPresent() = 0;
    virtual Result<std::unique_ptr<DeviceTexture>> OnCreateTexture(int width, int height) = 0;
    virtual Status OnUpdateTexture(DeviceTexture& texture, const uint8_t* rgba) = 0;
    // Room to write a texture's new pixels in place (RGBA, top row first, `pitch` bytes from row to
    // row) until OnUnlockTexture, for a backend whose textures lie in memory it can lend; none (the
    // default): the pixels are staged and handed to OnUpdateTexture.
    struct TextureRoom {
        uint8_t* rows = nullptr;
        size_t pitch = 0;
    };
    virtual TextureRoom OnLockTexture(DeviceTexture&) { return {}; }
    virtual void OnUnlockTexture(DeviceTexture&) {}
    // nullptr: no clipping.
    virtual void OnSetClip(const DeviceRect* clip) = 0;
    virtual void OnFill(const DeviceRect& target, Rgba8 color) = 0;
    virtual void OnDrawTexture(DeviceTexture& texture, const DeviceRect& source, const DeviceRect& target,
                               Rgba8 tint, Filter filter) = 0;
    virtual Status OnReadPixels(const DeviceRect& rect, uint8_t* rgba) = 0;
    // A frame that drew nothing new: nothing to present, but a window still keeps its pace.
    virtual void OnSkipPresent() {}
    // True when the drawing surface still holds the last frame's pixels after it was presented.
    virtual bool OnKeepsPixels() const { return false; }
    // False for a surface whose pixels cannot be read back (nor are worth keeping pictures of).
    virtual bool OnReadsPixels() const { return true; }

    // Destroys every texture: backends call it before their context goes (and when it loses them).
    void DropTextures();

  private:
    // One backend step of a frame, kept so that the next frame can be compared with it.
    struct Step {
        enum class Kind : uint8_t { Clear, Clip, NoClip, Fill, Texture };
        Kind kind = Kind::Clear;
        Filter filter = Filter::Linear;
        Rgba8 color;
        DeviceRect source, target;
        DeviceTexture* texture = nullptr;
        uint64_t serial = 0;
        DeviceRect clip; // in force when the step was recorded: the whole screen without one
        friend bool operator==(const Step&, const Step&) = default;
        // The pixels the step can change.
        DeviceRect Bounds() const;
        static Step Of(Kind kind, Rgba8 color = {}, const DeviceRect& target = {}) {
            Step step;
            step.kind = kind;
            step.color = color;
            step.target = target;
            return step;
        }
    };

    void Record(Step step);
    DeviceRect WholeScreen() const;
    void Run(const Step& step);
    // A kept picture's draws in this frame: steps [begin, end) of `pending`.
    struct KeptGroup {
        uint64_t id = 0;
        size_t begin = 0, end = 0;
        DeviceRect area;
        bool reuse = false; // the kept pixels are still this frame's
        bool keep = false;  // read back once its steps ran
    };
    struct KeptPicture {
        std::unique_ptr<DeviceTexture> texture;
        DeviceRect area;
        std::vector<Step> key; // the steps that made its pixels
        int compositions = 0;
        bool used = false;   // drawn in the current frame
        bool failed = false; // the read-back failed: drawn plainly from now on
    };

    void RunSteps(const DeviceRect* area);
    void RunRange(size_t begin, size_t end, const DeviceRect* area);
    void SetBackendClip(const DeviceRect& clip);
    void PrepareKept();
    bool HiddenByKept(size_t index, const DeviceRect& bounds) const;
    void DrawKept(const KeptGroup& group, const DeviceRect* area);
    void Keep(const KeptGroup& group);
    void Fail(KeptPicture& picture, const std::string& reason);
    void ForgetUnusedKept();
    DeviceRect ChangedRegion() const;
    bool RedrawsChangedRegion(DeviceRect& region) const;
    void DrawPendingNow();
    void SettleFrame();
    void Fill(const DeviceRect& target, Rgba8 color);
    void DrawTexture(DeviceTexture& texture, const DeviceRect& source, const DeviceRect& target, Rgba8 tint,
                     Filter filter);
    Status UpdateTexture(DeviceTexture& texture, const uint8_t* rgba);
    Status WriteTexture(DeviceTexture& texture, const PixelSource& source);

    struct CachedTexture {
        uint32_t version = 0;
        int width = 0, height = 0;
        std::unique_ptr<DeviceTexture> texture;
    };

    bool ClippedAway(const DeviceRect& target) const;
    void ApplyClip();
    bool ReplaceTexture(CachedTexture& entry, const PixelSource& source);
    void SettleForRead();
    DeviceTexture* CornerMask(int radius);
    void FillRoundedDeviceRect(const DeviceRect& target, int radius, Rgba8 color);

    std::unordered_map<uint64_t, CachedTexture> textures;
    std::map<int, std::unique_ptr<DeviceTexture>> cornerMasks; // by radius
    std::vector<DeviceRect> clips;
    // Rows on their way to and from the backend, reused; written whole before each use.
    OverwriteBytes staging;
    PixelSize frameSize;
    bool inFrame = false;
    int uploads = 0;
    // This frame's steps and those of the picture on screen.
    std::vector<Step> pending, onScreen;
    PixelSize onScreenSize;
    bool onScreenValid = false;
    bool drawing = false; // this frame's steps run as they come
    bool settled = false; // this frame was compared (and drawn or left out)
    bool skipped = false;
    bool skipUnchanged = true;
    bool changedRegionOnly = true;
    bool lastSkipped = false;
    DeviceRect drawnArea, lastDrawnArea;
    Rgba8 clearColor;
    DeviceRect backendClip;
    bool backendClipKnown = false;
    std::unordered_map<uint64_t, KeptPicture> kept;
    std::vector<KeptGroup> groups; // this frame's
    std::vector<Step> keyScratch;
    KeptGroup openGroup;
    int keptDepth = 0;
    bool groupOpen = false;
    bool keepNewPictures = true;
    uint64_t nextSerial = 1;
    uint64_t framesDrawn = 0, framesSkipped = 0;
};
