#pragma once
// DesktopGallery: the gallery on a desktop, where access is always granted and "picking" takes the
// next picture file the app was given: files queued by the command line, a script line or a file
// dropped on the window, in that order of arrival, and, with none queued, the chooser (the desktop's
// file dialog) if the app set one. Where no chooser can ask and the app waits for drops, the pick
// waits for the next file queued; otherwise a pick with no file at all fails. A chosen file that
// cannot be read or decoded is a pick whose picture holds the error naming the file.
//
// Saved pictures go into a folder (by default "Avatar Maker" in the user's pictures folder) as PNG
// files, never replacing one already there (UniqueFile). The mode (GalleryModes) decides whether
// access is authorised and whether saves succeed; refused access covers reading and writing alike.
//   Implemented: the access status and request (answered at once, by the mode), picks from the queue
//   or the chooser, saves as PNG files with free names, failures as the mode asks for them.
//   Missing: a picture browser of its own, the editing (cropping) a pick may offer, the question
//   for access a phone asks the user (and "ask again later"), albums and the pictures' metadata.

#include "platform/native/NativeGallery.h"
#include "platform/native/desktop/DesktopFileChooser.h"
#include "platform/native/desktop/GalleryModes.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class DesktopGallery : public NativeGallery {
  public:
    // Asked for a file when nothing is queued: answers later through `chosen`, or returns false when
    // it cannot ask.
    using Chooser = std::function<bool(std::function<void(ChooserAnswer)> chosen)>;
    // Told that a pick waits for a dropped file, with why no dialog asked (empty: there is none).
    using DropNotice = std::function<void(const std::string& why)>;
    // Encodes a saved picture as a PNG file's bytes.
    using PngEncoder = std::function<Result<std::vector<std::uint8_t>>(const Texture&)>;

    static constexpr std::string_view kFolderName = "Avatar Maker";
    // The gallery folder inside a pictures folder.
    static std::string DefaultFolder(const std::string& picturesDirectory);

    GalleryPermission CheckPermission(GalleryAccess access, bool pictures) override;
    void RequestPermission(GalleryAccess access, bool pictures,
                           std::function<void(GalleryPermission)> done) override;
    void PickImage(bool allowEditing, std::function<void(GalleryPick)> done) override;
    // Encodes the picture as PNG and writes it into the folder; reports the path it was written to.
    void SaveImageToGallery(std::shared_ptr<const Texture> picture, std::string fileName,
                            GallerySaveDone done) override;

    void SetFolder(std::string path) { folder = std::move(path); }
    const std::string& Folder() const { return folder; }
    void SetMode(GalleryMode value) { mode = value; }
    GalleryMode Mode() const { return mode; }

    // Appends a picture file to the queue; a pick waiting for a file takes it at once.
    void QueuePick(std::string path);
    // Puts a picture file first in the queue: the very next pick takes it.
    void SetNextPick(std::string path);
    std::size_t QueuedPicks() const { return queue.size(); }
    void SetChooser(Chooser chooser) { this->chooser = std::move(chooser); }
    // With a notice, a pick that no chooser can serve waits for the next queued file (a drop) instead
    // of failing.
    void SetDropNotice(DropNotice notice) { dropNotice = std::move(notice); }
    bool PickWaiting() const { return waiting != Waiting::Nothing; }
    // libpng's defaults until the app gives a faster encoder of the same pixels.
    void SetPngEncoder(PngEncoder encoder) { pngEncoder = std::move(encoder); }

    // Reads and decodes a picture file (PNG or JPEG), the texture named after the file without its
    // folder and extension.
    static Result<Texture> LoadPicture(const std::string& path);

  private:
    enum class Waiting { Nothing, Chooser, Drop };

    void Chosen(ChooserAnswer answer);
    void WaitForDrop(const std::string& why);
    void Finish(GalleryPick pick);
    static GalleryPick PickOf(const std::string& file);

    std::deque<std::string> queue;
    Chooser chooser;
    DropNotice dropNotice;
    Waiting waiting = Waiting::Nothing;
    std::function<void(GalleryPick)> pending;
    PngEncoder pngEncoder;
    std::string folder = std::string(kFolderName);
    GalleryMode mode = GalleryMode::Authorised;
};
