#include "avatar/tests/support/PngPictureExport.h"

#include "platform/files/AtomicFile.h"
#include "platform/pictures/ImageCodec.h"

#include <span>

namespace {

FrameTask NoExport() {
    co_return;
}

} // namespace

FrameTask PngPictureExport::Export(Layers&, SceneObject*, std::vector<Layer*>, bool, bool, PictureFormat) {
    ++exports;
    return NoExport();
}

Status PngPictureExport::SavePicture(const std::string& path, const Texture& picture) {
    lastSavedPath = path;
    AM_TRY_ASSIGN(std::vector<uint8_t> png, ImageCodec::EncodePng(picture));
    return AtomicFile::Write(path, std::span<const uint8_t>(png));
}
