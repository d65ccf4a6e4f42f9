/*
 * Runs picture decodes as background jobs and keeps one entry per id. Request opens an entry and
 * starts its job, Poll turns a finished job into a sprite or a failure, and StateOf and Picture
 * only look entries up. Until Poll runs, a finished decode still counts as Decoding. Forget drops
 * the entries but parks running jobs in a separate list, which Poll empties as they end.
 */
#include "ads/BannerPictures.h"

#include "ads/Banner.h"
#include "platform/base/Log.h"

#include <algorithm>
#include <string>
#include <utility>

Status BannerPictures::FitsBanner(const ImageInfo& info) {
    // Widened before multiplying, so a huge size in a file header cannot overflow an int. Both
    // limits are inclusive: 4096 x 976 is 3,997,696 pixels and fits, 4096 x 977 is 4,001,792 and
    // is refused.
    const std::int64_t pixels = std::int64_t{info.width} * info.height;
    if (info.width > kMaxWidth || pixels > kMaxPixels) {
        return MakeError(std::to_string(info.width) + " x " + std::to_string(info.height) +
                         " pixels is larger than a banner picture may be (" + std::to_string(kMaxWidth) +
                         " wide, " + std::to_string(kMaxPixels) + " pixels)");
    }
    return Status::Ok();
}

// Runs on a worker thread, so it is static and touches no member. The size is checked from the
// header before the full decode, which is the costly step.
Result<Texture> BannerPictures::Decode(const DataDirectory& data, std::int32_t id) {
    const std::string name = Banner::FileName(id);
    AM_TRY_ASSIGN(std::vector<std::uint8_t> bytes, data.ReadAllBytes(name));
    AM_TRY_ASSIGN(ImageInfo info, ImageCodec::ReadImageInfo(bytes, name));
    if (Status fits = FitsBanner(info); !fits) {
        return MakeError(name + ": " + fits.error());
    }
    return ImageCodec::DecodeImage(bytes, name);
}

BannerPictures::State BannerPictures::StateOf(std::int32_t id) const {
    auto found = entries.find(id);
    return found == entries.end() ? State::Unknown : found->second.state;
}

std::shared_ptr<Sprite> BannerPictures::Picture(std::int32_t id) const {
    auto found = entries.find(id);
    return found == entries.end() ? nullptr : found->second.sprite;
}

void BannerPictures::Request(const DataDirectory& data, std::int32_t id) {
    // Creates an Unknown entry for a new id; a Failed one stays as it is, so a bad file is not
    // decoded at every request.
    Entry& entry = entries[id];
    if (entry.state != State::Unknown) {
        return;
    }
    entry.state = State::Decoding;
    ++decodesStarted;
    // The job holds its own copy of the directory and id, so it depends on neither the caller's
    // arguments nor this object.
    entry.job = BackgroundJob<Result<Texture>>::Start([data, id] { return Decode(data, id); });
}

std::vector<std::int32_t> BannerPictures::Poll() {
    // Results of forgotten files are thrown away here and never reach an entry.
    std::erase_if(abandoned, [](const BackgroundJob<Result<Texture>>& job) { return job.Ready(); });
    std::vector<std::int32_t> finished;
    for (auto& [id, entry] : entries) {
        if (entry.state != State::Decoding || !entry.job.Ready()) {
            continue;
        }
        Result<Texture> decoded = entry.job.Take();
        // Failed ids are returned too, so the caller has to ask Picture, which gives null for
        // them.
        finished.push_back(id);
        if (!decoded) {
            Log::Warning("Offline banners: " + decoded.error() + ": the banner is passed over");
            entry.state = State::Failed;
            continue;
        }
        auto texture = std::make_shared<Texture>(std::move(decoded.value()));
        const std::string name = Banner::FileName(id);
        texture->SetName(name);
        const Rect whole{0, 0, float(texture->width()), float(texture->height())};
        entry.sprite = Sprite::Create(texture, whole, {0.5f, 0.5f}, Banner::kPixelsPerUnit, name);
        entry.state = entry.sprite ? State::Ready : State::Failed;
    }
    return finished;
}

bool BannerPictures::Busy() const {
    const auto working = [](const BackgroundJob<Result<Texture>>& job) { return job.Working(); };
    return std::any_of(abandoned.begin(), abandoned.end(), working) ||
           std::any_of(entries.begin(), entries.end(),
                       [&](const auto& entry) { return working(entry.second.job); });
}

// Takes no results: states change only at the next Poll.
void BannerPictures::Wait() const {
    for (const BackgroundJob<Result<Texture>>& job : abandoned) {
        job.Wait();
    }
    for (const auto& [id, entry] : entries) {
        entry.job.Wait();
    }
}

void BannerPictures::Forget() {
    for (auto& [id, entry] : entries) {
        // Only a Decoding entry still has a job to keep; the others had theirs taken by Poll.
        // Since the old job leaves the map, the same id can be requested again at once without its
        // late result being mistaken for the new one.
        if (entry.state == State::Decoding) {
            abandoned.push_back(std::move(entry.job));
        }
    }
    entries.clear();
}
