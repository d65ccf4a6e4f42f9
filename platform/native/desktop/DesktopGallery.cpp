#include "platform/native/desktop/DesktopGallery.h"

#include "platform/native/desktop/UniqueFile.h"
#include "platform/pictures/ImageCodec.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

std::string DesktopGallery::DefaultFolder(const std::string& picturesDirectory) {
    return (std::filesystem::path(picturesDirectory) / kFolderName).string();
}

GalleryPermission DesktopGallery::CheckPermission(GalleryAccess, bool) {
    return mode == GalleryMode::Refused ? GalleryPermission::Denied : GalleryPermission::Granted;
}

void DesktopGallery::RequestPermission(GalleryAccess access, bool pictures,
                                       std::function<void(GalleryPermission)> done) {
    done(CheckPermission(access, pictures));
}

void DesktopGallery::SaveImageToGallery(std::shared_ptr<const Texture> picture, std::string fileName,
                                        GallerySaveDone done) {
    if (mode != GalleryMode::Authorised) {
        std::string why = mode == GalleryMode::Refused ? "no permission to add pictures to the gallery"
                                                       : "the gallery failed to store the picture";
        done({}, GalleryError{why + " (gallery mode " + std::string(GalleryModes::Name(mode)) + ")"});
        return;
    }
    if (!picture) {
        done({}, GalleryError{"no picture to save as " + fileName});
        return;
    }
    Result<std::vector<std::uint8_t>> png =
        pngEncoder ? pngEncoder(*picture) : ImageCodec::EncodePng(*picture);
    Result<std::string> path =
        png ? UniqueFile::Write(folder, fileName, *png) : Result<std::string>(MakeError(png.error()));
    if (!path) {
        done({}, GalleryError{path.error()});
        return;
    }
    done({true, *path}, std::nullopt);
}

void DesktopGallery::PickImage(bool, std::function<void(GalleryPick)> done) {
    if (mode == GalleryMode::Refused) {
        GalleryPick pick;
        pick.error = "no permission to read the gallery";
        done(std::move(pick));
        return;
    }
    if (!queue.empty()) {
        const std::string file = std::move(queue.front());
        queue.pop_front();
        done(PickOf(file));
        return;
    }
    if (waiting == Waiting::Chooser) {
        GalleryPick pick;
        pick.error = "a file dialog is open already";
        done(std::move(pick));
        return;
    }
    if (waiting == Waiting::Drop) {
        Finish(GalleryPick{"no picture file was chosen"}); // the new pick waits in its place
    }
    pending = std::move(done);
    waiting = Waiting::Chooser;
    if (chooser && chooser([this](ChooserAnswer answer) { Chosen(std::move(answer)); })) {
        return;
    }
    WaitForDrop("");
}

void DesktopGallery::Chosen(ChooserAnswer answer) {
    if (answer.path) {
        Finish(PickOf(*answer.path));
    } else if (!answer.error.empty()) {
        WaitForDrop(answer.error);
    } else {
        Finish(GalleryPick{"no picture file was chosen"});
    }
}

void DesktopGallery::WaitForDrop(const std::string& why) {
    if (!dropNotice) {
        Finish(GalleryPick{why.empty() ? "no picture file was chosen" : why});
        return;
    }
    waiting = Waiting::Drop;
    dropNotice(why);
}

void DesktopGallery::Finish(GalleryPick pick) {
    std::function<void(GalleryPick)> done = std::move(pending);
    pending = nullptr;
    waiting = Waiting::Nothing;
    if (done) {
        done(std::move(pick));
    }
}

GalleryPick DesktopGallery::PickOf(const std::string& file) {
    GalleryPick pick;
    pick.picture = LoadPicture(file);
    return pick;
}

void DesktopGallery::QueuePick(std::string path) {
    if (waiting == Waiting::Drop) {
        Finish(PickOf(path));
        return;
    }
    queue.push_back(std::move(path));
}

void DesktopGallery::SetNextPick(std::string path) {
    queue.push_front(std::move(path));
}

Result<Texture> DesktopGallery::LoadPicture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return MakeError("cannot open the picture " + path + ": " + std::strerror(errno));
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return MakeError("cannot read the picture " + path);
    }
    Result<Texture> texture = ImageCodec::DecodeUpright(bytes, path);
    if (texture) {
        texture->SetName(std::filesystem::path(path).stem().string());
    }
    return texture;
}
