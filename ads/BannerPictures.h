#pragma once
// BannerPictures: the offline banners' downloaded pictures, decoded on worker threads only when a
// banner naming them is to be shown, and kept: one decoded picture per file, shared by every banner
// of that id. A file that is missing, undecodable or larger than a banner may be is remembered as
// failed (with one warning) and not tried again until Forget().

#include "ads/BackgroundJob.h"
#include "platform/base/Result.h"
#include "platform/files/DataDirectory.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/pictures/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class BannerPictures {
  public:
    // What a bottom banner needs, with room to spare; beyond it a picture costs seconds and
    // hundreds of megabytes to decode.
    static constexpr int kMaxWidth = 4096;
    static constexpr std::int64_t kMaxPixels = 4'000'000;

    enum class State { Unknown, Decoding, Ready, Failed };

    // Whether a picture of this size may be a banner; the error says why not.
    static Status FitsBanner(const ImageInfo& info);

    State StateOf(std::int32_t id) const;
    // The decoded picture, or none until it is Ready.
    std::shared_ptr<Sprite> Picture(std::int32_t id) const;
    // Starts decoding the picture file of `id` unless it is known already.
    void Request(const DataDirectory& data, std::int32_t id);
    // Takes the decodes that finished (on the frame thread) and returns their ids.
    std::vector<std::int32_t> Poll();
    // A decode is at work on a worker thread.
    bool Busy() const;
    // Returns once no decode is at work.
    void Wait() const;
    // The files changed: everything is decoded afresh when next asked for.
    void Forget();
    // Decodes started so far.
    std::size_t DecodesStarted() const { return decodesStarted; }

  private:
    struct Entry {
        State state = State::Unknown;
        std::shared_ptr<Sprite> sprite;
        BackgroundJob<Result<Texture>> job;
    };
    static Result<Texture> Decode(const DataDirectory& data, std::int32_t id);

    std::map<std::int32_t, Entry> entries;
    // Decodes of forgotten files, kept until they end so that no thread is waited for.
    std::vector<BackgroundJob<Result<Texture>>> abandoned;
    std::size_t decodesStarted = 0;
};
