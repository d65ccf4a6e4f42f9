#pragma once
// DecodedPictures: the part pictures of a batch of compositions, decoded once on the threads that
// draw them and kept for the next compositions that show them, within a budget of bytes. On the
// frame thread a plan's pictures that still wait for their decode are swapped for copies the cache
// owns (over the same encoded bytes; the scene's textures stay as they are); the first job that
// needs a copy decodes it, any other waits for it. Pictures decoded already are used as they are.

#include "export/Compositor.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

class DecodedPictures {
  public:
    // One picture: its decoded copy once a job has decoded it.
    class Entry {
      public:
        Entry(std::shared_ptr<const Texture> source, Texture::EncodedSource encoded);
        // Any thread: decodes the copy unless it is decoded already; false when it does not decode.
        bool Decode();
        std::size_t Bytes() const { return bytes; }
        const std::shared_ptr<const Texture>& Copy() const { return copy; }

      private:
        // The scene's texture: it keeps the store serving the same texture while the entry lives.
        std::shared_ptr<const Texture> source;
        Texture::EncodedSource encoded;
        std::size_t bytes;
        std::shared_ptr<Texture> writable;
        std::shared_ptr<const Texture> copy;
        std::once_flag once;
        bool decoded = false;
    };

    // A plan whose pictures are all decoded or among `pending` (largest first), which its job
    // decodes first.
    struct Prepared {
        CompositionPlan plan;
        std::vector<std::shared_ptr<Entry>> pending;
    };

    explicit DecodedPictures(std::size_t budgetBytes) : budget(budgetBytes) {}

    // Frame thread. The least recently used pictures beyond the budget leave the cache (a job that
    // holds one keeps it until it is done).
    Prepared Prepare(CompositionPlan plan);
    // Any thread: decodes the entries, `threads` at once (0: every core); false when one fails.
    static bool Decode(std::span<const std::shared_ptr<Entry>> entries, unsigned threads);

    std::size_t HeldBytes() const { return held; }
    std::size_t Size() const { return entries.size(); }

  private:
    using Order = std::list<const Texture*>;
    struct Slot {
        std::shared_ptr<Entry> entry;
        Order::iterator position;
    };

    std::shared_ptr<const Texture> Swap(const std::shared_ptr<const Texture>& texture,
                                        std::vector<std::shared_ptr<Entry>>& pending);
    void Trim(std::span<const std::shared_ptr<Entry>> inUse);

    std::size_t budget;
    std::size_t held = 0;
    Order recent; // most recently used first
    std::unordered_map<const Texture*, Slot> entries;
};
