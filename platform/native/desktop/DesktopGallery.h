#pragma once
// DesktopGallery: the gallery on a desktop, where access is always granted and "picking" takes the
// next picture file the app was given: files queued by the command line, a script line or a file
// dropped on the window, in that order of arrival, and, with none queued, the chooser (a file dialog)
// if the app set one. A pick with no file at all fails; a chosen file that cannot be read or decoded
// is a pick whose picture holds the error naming the file.
//
// Saved pictures go into a folder (by default "Avatar Maker" in the user's pictures folder) as PNG
// files, never replacing one already there (UniqueFile). The mode (GalleryModes) decides whether
// access is authorised and whether saves succeed; refused access covers reading and writing alike.
//   Implemented: the access status and request (answered at once, by the mode), picks from the queue
//   or the chooser, saves as PNG files with free names, failures as the mode asks for them.
//   Missing: a picture browser of its own, the editing (cropping) a pick may offer, the question
//   for access a phone asks the user (and "ask again later"), albums and the pictures' metadata.

#include "platform/native/NativeGallery.h"
#include "platform/native/desktop/GalleryModes.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class DesktopGallery : public NativeGallery {
  public:
    // Asked for a file when nothing is queued; none means the user cancelled.
    using Chooser = std::function<std::optional<std::string>()>;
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

    // Appends a picture file to the queue.
    void QueuePick(std::string path);
    // Puts a picture file first in the queue: the very next pick takes it.
    void SetNextPick(std::string path);
    std::size_t QueuedPicks() const { return queue.size(); }
    void SetChooser(Chooser chooser) { this->chooser = std::move(chooser); }
    // libpng's defaults until the app gives a faster encoder of the same pixels.
    void SetPngEncoder(PngEncoder encoder) { pngEncoder = std::move(encoder); }

    // Reads and decodes a picture file (PNG or JPEG), the texture named after the file without its
    // folder and extension.
    static Result<Texture> LoadPicture(const std::string& path);

  private:
    std::optional<std::string> NextFile();

    std::deque<std::string> queue;
    Chooser chooser;
    PngEncoder pngEncoder;
    std::string folder = std::string(kFolderName);
    GalleryMode mode = GalleryMode::Authorised;
};
