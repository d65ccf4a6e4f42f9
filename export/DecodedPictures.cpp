/*
 * Keeps decoded copies of still encoded pictures, within a byte budget, so that plans can share
 * them. Prepare exchanges a plan's pictures for copies that may still be empty and lists their
 * entries as pending; Decode then fills those copies in parallel, and must succeed before the
 * plan's pixels are read. Prepare changes the shared map, list and byte count without a lock, so
 * its calls must not overlap.
 */
#include "export/DecodedPictures.h"

#include "platform/pictures/ImageCodec.h"
#include "platform/threads/ParallelFor.h"

#include <algorithm>

// `copy` is a read-only view of the same texture as `writable`, so a plan can hold it before the
// decode.
DecodedPictures::Entry::Entry(std::shared_ptr<const Texture> source, Texture::EncodedSource encoded)
    : source(std::move(source)), encoded(std::move(encoded)), writable(std::make_shared<Texture>()),
      copy(writable) {
    // Taken from the source's dimensions before decoding and not changed here later, so Trim
    // subtracts what Swap added. The parameter has been moved from, hence `this->`.
    bytes = this->source->RowStride() * static_cast<std::size_t>(this->source->height());
}

bool DecodedPictures::Entry::Decode() {
    // Concurrent callers wait for the one decode. A failure uses up the flag as well, so later
    // calls return false without trying again.
    std::call_once(once, [this] {
        Result<Texture> picture = ImageCodec::DecodeImage(encoded.bytes, encoded.origin);
        if (!picture) {
            return;
        }
        picture->SetName(source->name());
        *writable = std::move(*picture);
        decoded = true;
    });
    return decoded;
}

bool DecodedPictures::Decode(std::span<const std::shared_ptr<Entry>> entries, unsigned threads) {
    // Chars rather than vector<bool>, whose packed bits could not be written from several threads
    // at once.
    std::vector<char> decoded(entries.size(), 0);
    ParallelFor::Run(entries.size(), threads,
                     [&](std::size_t i, unsigned) { decoded[i] = entries[i]->Decode() ? 1 : 0; });
    return std::all_of(decoded.begin(), decoded.end(), [](char ok) { return ok != 0; });
}

DecodedPictures::Prepared DecodedPictures::Prepare(CompositionPlan plan) {
    Prepared prepared;
    plan.base = Swap(plan.base, prepared.pending);
    for (MergeStep& step : plan.merges) {
        step.texture = Swap(step.texture, prepared.pending);
    }
    // Runs after all the swaps, when the pending list names each entry this plan needs.
    Trim(prepared.pending);
    // Largest first: the longest decode starts at once rather than after the others.
    std::stable_sort(prepared.pending.begin(), prepared.pending.end(),
                     [](const auto& a, const auto& b) { return a->Bytes() > b->Bytes(); });
    prepared.plan = std::move(plan);
    return prepared;
}

std::shared_ptr<const Texture> DecodedPictures::Swap(const std::shared_ptr<const Texture>& texture,
                                                     std::vector<std::shared_ptr<Entry>>& pending) {
    std::optional<Texture::EncodedSource> encoded = texture ? texture->PendingSource() : std::nullopt;
    if (!encoded) {
        return texture;
    }
    // The address is a sound key because the entry holds the source, so it cannot be reused while
    // the entry exists.
    auto found = entries.find(texture.get());
    if (found == entries.end()) {
        auto entry = std::make_shared<Entry>(texture, std::move(*encoded));
        recent.push_front(texture.get());
        found = entries.emplace(texture.get(), Slot{std::move(entry), recent.begin()}).first;
        held += found->second.entry->Bytes();
    } else {
        // Splicing moves the node to the front and leaves the stored position valid.
        recent.splice(recent.begin(), recent, found->second.position);
    }
    const std::shared_ptr<Entry>& entry = found->second.entry;
    // A picture used by both the base and a step is listed once.
    if (std::find(pending.begin(), pending.end(), entry) == pending.end()) {
        pending.push_back(entry);
    }
    return entry->Copy();
}

// Drops the least recently used entries first. Swap has moved the plan's own entries to the front,
// so a plan larger than the budget stays whole and `held` remains above it.
void DecodedPictures::Trim(std::span<const std::shared_ptr<Entry>> inUse) {
    while (held > budget && !recent.empty()) {
        auto found = entries.find(recent.back());
        if (std::find(inUse.begin(), inUse.end(), found->second.entry) != inUse.end()) {
            break; // everything older is gone: what is left is the plan being prepared
        }
        held -= found->second.entry->Bytes();
        recent.pop_back();
        entries.erase(found);
    }
}
