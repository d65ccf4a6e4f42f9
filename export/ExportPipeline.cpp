#include "export/ExportPipeline.h"

#include "export/ParallelPngEncoder.h"
#include "export/PictureReshaper.h"
#include "platform/threads/ParallelFor.h"

#include <algorithm>
#include <new>

namespace {

// Decoded part pictures kept across a batch (all of the built-in catalogue's 400 pictures would take
// about 450 MiB): 128 MiB spare most decodes; twice as much saves 5 % more processor time for 150 MiB
// more at the peak.
constexpr std::size_t kCacheBytes = std::size_t{128} << 20;
// Threads per picture in a batch: two keep the cores busy through a picture's narrower steps (the
// decode of its largest part, the rows of the encoder's last band) with few threads in all.
constexpr unsigned kThreadsPerPicture = 2;
// Pictures waiting beyond those being drawn: workers find the next one while the frame thread
// puts files in place or runs its frames.
constexpr std::size_t kQueuedPerWorker = 1;

} // namespace

ExportPipeline::Settings ExportPipeline::For(std::size_t pictures, unsigned cores) {
    cores = std::max(1u, cores);
    if (pictures <= 1) {
        return Settings{1, cores, 1, 0};
    }
    unsigned workers = std::max(1u, cores / kThreadsPerPicture);
    if (pictures < workers) {
        workers = static_cast<unsigned>(pictures);
    }
    unsigned threads = std::max(kThreadsPerPicture, cores / workers);
    return Settings{workers, threads, std::size_t{workers} * (1 + kQueuedPerWorker), kCacheBytes};
}

ExportPipeline::ExportPipeline(Settings settings) : settings(settings), cache(settings.cacheBytes) {
    this->settings.workers = std::max(1u, settings.workers);
    this->settings.inFlight = std::max<std::size_t>(1, settings.inFlight);
    if (!ParallelFor::kThreadsAvailable) {
        return; // TakeOldest makes each picture itself
    }
    for (unsigned i = 0; i < this->settings.workers; ++i) {
        workers.emplace_back([this] { Work(); });
    }
}

ExportPipeline::~ExportPipeline() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        queue.clear();
    }
    wake.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

void ExportPipeline::Submit(std::string path, CompositionPlan plan) {
    auto job = std::make_shared<Job>();
    job->made.path = std::move(path);
    job->made.plan = plan;
    job->prepared = cache.Prepare(std::move(plan));
    pending.emplace_back(job, job->done.get_future());
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(job));
    }
    wake.notify_one();
}

ExportPipeline::Made ExportPipeline::TakeOldest() {
    auto [job, done] = std::move(pending.front());
    pending.pop_front();
    if (workers.empty()) {
        MakeHere();
    }
    done.wait();
    return std::move(job->made);
}

void ExportPipeline::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) {
                return;
            }
            job = std::move(queue.front());
            queue.pop_front();
        }
        Finish(*job);
    }
}

// Without threads: the oldest job handed over is the first queued, made on the calling thread.
void ExportPipeline::MakeHere() {
    std::shared_ptr<Job> job = std::move(queue.front());
    queue.pop_front();
    Finish(*job);
}

void ExportPipeline::Finish(Job& job) {
    try {
        Make(job);
    } catch (const std::bad_alloc&) {
        // Comes back undone: the frame thread then composes it itself, as one picture alone.
        job.made.composed = false;
    }
    // The job's own copies of the cache's entries go with it; the frame thread keeps the plan.
    job.prepared = {};
    job.done.set_value();
}

void ExportPipeline::Make(Job& job) const {
    unsigned threads = settings.threadsPerPicture;
    if (!DecodedPictures::Decode(job.prepared.pending, threads)) {
        return;
    }
    Result<Texture> picture = Compositor::Render(job.prepared.plan, threads, &job.made.lastEntries);
    if (!picture) {
        return;
    }
    if (!format.IsDefault()) {
        picture = PictureReshaper::Reshape(*picture, format);
    }
    job.made.composed = true;
    Result<std::vector<std::uint8_t>> png = ParallelPngEncoder::Encode(*picture, 6, threads);
    if (!png) {
        job.made.encoded = MakeError(png.error());
        return;
    }
    job.made.file = AtomicFile::Stage(job.made.path, std::span<const std::uint8_t>(*png));
}
