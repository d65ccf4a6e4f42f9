#pragma once
// DesktopGallery: the gallery on a desktop, where access is always granted and "picking" takes the
// next picture file the app was given: files queued by the command line, a script line or a file
// dropped on the window, in that order of arrival, and, with none queued, the chooser (a file dialog)
// if the app set one. A pick with no file at all fails; a chosen file that cannot be read or decoded
// is a pick whose picture holds the error naming the file.

#include "platform/native/NativeGallery.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>

class DesktopGallery : public NativeGallery {
  public:
    // Asked for a file when nothing is queued; none means the user cancelled.
    using Chooser = std::function<std::optional<std::string>()>;

    GalleryPermission CheckPermission(GalleryAccess access, bool pictures) override;
    void RequestPermission(GalleryAccess access, bool pictures,
                           std::function<void(GalleryPermission)> done) override;
    void PickImage(bool allowEditing, std::function<void(GalleryPick)> done) override;

    // Appends a picture file to the queue.
    void QueuePick(std::string path);
    // Puts a picture file first in the queue: the very next pick takes it.
    void SetNextPick(std::string path);
    std::size_t QueuedPicks() const { return queue.size(); }
    void SetChooser(Chooser chooser) { this->chooser = std::move(chooser); }

    // Reads and decodes a picture file (PNG or JPEG), the texture named after the file without its
    // folder and extension.
    static Result<Texture> LoadPicture(const std::string& path);

  private:
    std::optional<std::string> NextFile();

    std::deque<std::string> queue;
    Chooser chooser;
};
