#pragma once
// ExportPipeline: several exported pictures made at once. The frame thread hands over each
// picture's composition plan in order; worker threads decode the pictures it still needs
// (DecodedPictures), draw it and encode it as PNG, a few threads for each picture and several
// pictures in flight, so that the cores stay busy without running more threads than there are
// cores; each file is staged beside its path (AtomicFile::Stage) and the frame thread takes the
// pictures back in the order it handed them over, to put them in place.
//
// Nothing here logs or replaces a file: what a picture's render would log comes back with it, and
// the caller commits the staged files in order (a file not committed is removed).
// Without threads (ParallelFor::kThreadsAvailable) each picture is made when it is taken back.

#include "avatar/PictureFormat.h"
#include "export/Compositor.h"
#include "export/DecodedPictures.h"
#include "platform/files/AtomicFile.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ExportPipeline {
  public:
    struct Settings {
        unsigned workers = 1;           // pictures drawn at once
        unsigned threadsPerPicture = 0; // 0: every core
        std::size_t inFlight = 1;       // pictures handed over and not yet taken back, at most
        std::size_t cacheBytes = 0;     // decoded part pictures kept for later pictures
    };
    // For `pictures` pictures on `cores` cores: one picture over every core; a batch draws up to
    // half as many pictures at once as there are cores, two threads each (more for a short batch).
    static Settings For(std::size_t pictures, unsigned cores);

    // What became of one picture.
    struct Made {
        std::string path;
        // The plan as it was handed over (its pictures those of the scene): when the picture could
        // not be made here, the caller composes it on the frame thread to learn why.
        CompositionPlan plan;
        bool composed = false;
        Status encoded = Status::Ok();
        Result<AtomicFile::Staged> file = Result<AtomicFile::Staged>(MakeError("not made"));
        // The canvas indices among the last ten that the parts reach, in drawing order.
        std::vector<std::int64_t> lastEntries;
    };

    explicit ExportPipeline(Settings settings);
    // The size and frame every picture is made in (before the first Submit).
    void SetFormat(PictureFormat pictureFormat) { format = pictureFormat; }
    // Waits for the pictures being drawn; those not started are dropped.
    ~ExportPipeline();
    ExportPipeline(const ExportPipeline&) = delete;
    ExportPipeline& operator=(const ExportPipeline&) = delete;

    // Frame thread. `path` travels with the picture. Call only while !Full().
    void Submit(std::string path, CompositionPlan plan);
    bool Full() const { return pending.size() >= settings.inFlight; }
    bool Empty() const { return pending.empty(); }
    // Frame thread: waits for the oldest picture handed over and takes it back.
    Made TakeOldest();

    const DecodedPictures& Cache() const { return cache; }

  private:
    struct Job {
        Made made;
        DecodedPictures::Prepared prepared;
        std::promise<void> done;
    };

    void Work();
    void MakeHere();
    void Finish(Job& job);
    void Make(Job& job) const;

    Settings settings;
    PictureFormat format;
    DecodedPictures cache;
    // Frame thread: the jobs handed over, oldest first, with the futures of their ends.
    std::deque<std::pair<std::shared_ptr<Job>, std::future<void>>> pending;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> queue; // guarded by mutex
    bool stopping = false;                  // guarded by mutex
    std::vector<std::thread> workers;
};
