#include "export/TransparencyCapture.h"

#include "platform/AtomicFile.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"

std::string TransparencyCapture::lastGirlPath;

Status TransparencyCapture::SaveTexture(const std::string& path, const Texture& tex) {
    Result<std::vector<uint8_t>> png = ImageCodec::EncodePng(tex);
    lastGirlPath = path;
    Log::Info(path);
    if (!png) {
        return MakeError("cannot encode the picture for " + path + ": " + png.error());
    }
    return AtomicFile::Write(path, std::span<const uint8_t>(*png));
}
