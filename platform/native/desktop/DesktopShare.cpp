#include "platform/native/desktop/DesktopShare.h"

#include "platform/base/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/native/desktop/SystemOpener.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/sdl/SdlLibrary.h"

#include <filesystem>
#include <system_error>

namespace {

std::string JoinTexts(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) {
        joined += (joined.empty() ? "" : "\n") + text;
    }
    return joined;
}

} // namespace

void DesktopShare::Show(ShareSheet sheet) {
    lastText = JoinTexts(sheet.texts);
    Log::Info("Share text: " + lastText);
    // SDL's video runs only with a window, and SDL is opened by then: nothing here opens it.
    const SdlLibrary* sdl = SdlLibrary::IfOpened();
    if (options.useClipboard && !lastText.empty() && sdl && sdl->SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
        sdl->SDL_SetClipboardText(lastText.c_str()) != 0) {
        Log::Warning(std::string("The share text is not on the clipboard: ") + sdl->SDL_GetError());
    }
    ShareResult result;
    Status written = WritePictures(sheet);
    result.shared = written.ok();
    if (!written) {
        result.error = written.error();
        Log::Error("Share failed: " + written.error());
    }
    for (const std::string& file : lastFiles) {
        Log::Info("Shared picture " + file);
        if (!options.openFiles) {
            continue;
        }
        if (Status opened = SystemOpener::Open(file); !opened) {
            Log::Warning(opened.error());
        }
    }
    if (sheet.completed) {
        sheet.completed(std::move(result));
    }
}

Status DesktopShare::WritePictures(const ShareSheet& sheet) {
    lastFiles.clear();
    if (sheet.images.empty()) {
        return Status::Ok();
    }
    std::error_code made;
    std::filesystem::create_directories(options.folder, made);
    if (made) {
        return MakeError("cannot make the share folder " + options.folder + ": " + made.message());
    }
    for (std::size_t i = 0; i < sheet.images.size(); ++i) {
        std::string path =
            (std::filesystem::path(options.folder) / ("shared-" + std::to_string(i + 1) + ".jpg")).string();
        if (!sheet.images[i]) {
            return MakeError("no picture for " + path);
        }
        Result<std::vector<std::uint8_t>> jpeg = ImageCodec::EncodeJpeg(*sheet.images[i], kJpegQuality);
        if (!jpeg) {
            return MakeError("cannot encode " + path + ": " + jpeg.error());
        }
        if (Status saved = AtomicFile::Write(path, std::span<const std::uint8_t>(*jpeg)); !saved) {
            return saved;
        }
        lastFiles.push_back(path);
    }
    return Status::Ok();
}
