#include "export/PictureDecoder.h"

#include "platform/pictures/ImageCodec.h"
#include "platform/threads/ParallelFor.h"

std::vector<Result<Texture>> PictureDecoder::DecodeAll(std::span<const EncodedPicture> pictures,
                                                       unsigned threads) {
    std::vector<Result<Texture>> results(pictures.size(), Result<Texture>(MakeError("not decoded")));
    ParallelFor::Run(pictures.size(), threads, [&](std::size_t i, unsigned) {
        Result<Texture> decoded = ImageCodec::DecodeImage(pictures[i].bytes, pictures[i].name);
        if (decoded) {
            decoded->SetName(pictures[i].name);
        }
        results[i] = std::move(decoded);
    });
    return results;
}
