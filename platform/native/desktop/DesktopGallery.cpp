#include "platform/native/desktop/DesktopGallery.h"

#include "platform/ImageCodec.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

GalleryPermission DesktopGallery::CheckPermission(GalleryAccess, bool) {
    return GalleryPermission::Granted;
}

void DesktopGallery::RequestPermission(GalleryAccess, bool, std::function<void(GalleryPermission)> done) {
    done(GalleryPermission::Granted);
}

void DesktopGallery::PickImage(bool, std::function<void(GalleryPick)> done) {
    GalleryPick pick;
    std::optional<std::string> file = NextFile();
    if (!file) {
        pick.error = "no picture file was chosen";
    } else {
        pick.picture = LoadPicture(*file);
    }
    done(std::move(pick));
}

void DesktopGallery::QueuePick(std::string path) {
    queue.push_back(std::move(path));
}

void DesktopGallery::SetNextPick(std::string path) {
    queue.push_front(std::move(path));
}

std::optional<std::string> DesktopGallery::NextFile() {
    if (!queue.empty()) {
        std::string path = std::move(queue.front());
        queue.pop_front();
        return path;
    }
    if (chooser) {
        return chooser();
    }
    return std::nullopt;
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
    Result<Texture> texture = ImageCodec::DecodeImage(bytes, path);
    if (texture) {
        texture->SetName(std::filesystem::path(path).stem().string());
    }
    return texture;
}
