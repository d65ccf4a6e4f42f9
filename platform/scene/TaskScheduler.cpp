/*
 * Runs coroutine tasks in step with the frames. Launch puts a task in a slot and runs it to its
 * first wait; ResumeWaiting and ResumeEndOfFrame then walk the slots and continue those whose wait
 * is over. Tasks may start or stop others, themselves included, while they run, so stopping only
 * marks a slot dead and frees its coroutine when that is possible. Compact removes dead slots once
 * no task is running and no walk is under way.
 */
#include "platform/scene/TaskScheduler.h"

#include "platform/base/Log.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

// Held through unique_ptr because the coroutine's promise keeps a pointer to context, which must
// not move when the slot list grows.
struct TaskScheduler::Slot {
    FrameTask task;
    TaskContext context;
    Component* owner = nullptr;
    TaskId id = 0;
    bool invoke = false;
    std::string name;
    // True while the coroutine is executing, when its frame must not be destroyed.
    bool running = false;
    bool stopped = false;
    bool finished = false;
    bool Dead() const { return stopped || finished; }
};

namespace {

// A seconds wait counts as over within this margin, so that a wait of a whole number of frames
// ends on that frame despite rounding in the frame times.
constexpr double kTimeEpsilon = 1e-6;

// The parameters are taken by value so that they live in the coroutine frame until the wait is
// over.
FrameTask CallAfter(float seconds, std::function<void()> call) {
    co_await WaitSeconds(seconds);
    call();
}

// A task without an owner passes, so it is not tied to the state of any object.
bool OwnerInScene(const Component* owner) {
    return !owner || (owner->Object().ActiveInHierarchy() && !owner->Object().IsDestroyed());
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace

TaskScheduler::TaskScheduler(const Clock& clock) : clock(clock) {}

TaskScheduler::~TaskScheduler() {
    // Frees the coroutines while the scheduler's members still exist, since destructors in their
    // frames may call back into it.
    StopAll();
}

TaskId TaskScheduler::Start(FrameTask task, Component* owner) {
    return Launch(std::move(task), owner, false, {});
}

void TaskScheduler::Invoke(Component& owner, std::string name, float seconds, std::function<void()> call) {
    Launch(CallAfter(seconds, std::move(call)), &owner, true, std::move(name));
}

TaskId TaskScheduler::Launch(FrameTask task, Component* owner, bool invoke, std::string name) {
    if (!task.handle) {
        // Zero stands for a task that was not started.
        return 0;
    }
    assert(!task.handle.promise().context && "a FrameTask can be started only once");
    if (!OwnerInScene(owner)) {
        Log::Error("FrameTask not started: object '" + owner->Object().Name() + "' is inactive or destroyed");
        return 0;
    }
    auto owned = std::make_unique<Slot>();
    Slot& slot = *owned;
    slot.task = std::move(task);
    slot.owner = owner;
    slot.id = nextId++;
    slot.invoke = invoke;
    slot.name = std::move(name);
    // Has to be set before the first resume, because the coroutine records its waits through this
    // context.
    slot.task.handle.promise().context = &slot.context;
    slot.context.leaf = slot.task.handle;
    slots.push_back(std::move(owned));
    // Runs inside the caller, up to the first wait. A short task may be finished before its id is
    // returned, and IsRunning is then false for it.
    Resume(slot);
    return slot.id;
}

void TaskScheduler::Resume(Slot& slot) {
    // Cleared so that a task suspending without a scheduler wait trips the assertion below instead
    // of reusing its old one.
    slot.context.wait = {};
    slot.running = true;
    // A counter rather than a flag, because a running task can start another and nest this call.
    ++runningDepth;
    slot.context.leaf.resume();
    --runningDepth;
    slot.running = false;
    // The task was stopped while running; now that it is suspended or done, its frame can be
    // freed.
    if (slot.stopped) {
        slot.task = {};
        return;
    }
    if (slot.task.Done()) {
        Finish(slot);
        return;
    }
    TaskWait& wait = slot.context.wait;
    assert(wait.kind != WaitKind::None && "a FrameTask may await only frame waits and other FrameTasks");
    wait.frame = clock.FrameCount();
    wait.phase = phase;
    // The deadline counts from the moment of suspension, not from when the previous wait was due.
    wait.until = clock.PreciseTime() + wait.seconds;
}

void TaskScheduler::Finish(Slot& slot) {
    // Read before the task is released, because the exception is stored in the promise.
    if (std::exception_ptr error = slot.task.handle.promise().exception) {
        std::string where = slot.owner ? " on '" + slot.owner->Object().Name() + "'" : std::string();
        Log::Error("FrameTask" + where + " ended by an error: " + Describe(error));
    }
    slot.finished = true;
    slot.task = {};
}

void TaskScheduler::StopSlot(Slot& slot) {
    if (slot.Dead()) {
        return;
    }
    // Set before the frame is freed, so a destructor that stops the same task again returns early.
    // A running coroutine cannot be destroyed from within, so Resume frees it afterwards.
    slot.stopped = true;
    if (!slot.running) {
        slot.task = {};
    }
}

bool TaskScheduler::Ready(const TaskWait& wait) const {
    const std::uint64_t frame = clock.FrameCount();
    switch (wait.kind) {
    case WaitKind::Frames:
        // A wait of 2 frames begun in frame 10 ends in frame 12.
        return frame >= wait.frame + static_cast<std::uint64_t>(wait.frames);
    case WaitKind::Seconds:
        // Even a wait of zero seconds lasts until a later frame.
        return frame > wait.frame && clock.PreciseTime() >= wait.until - kTimeEpsilon;
    case WaitKind::Download:
        return wait.phase < phase && wait.download->Done();
    // Left to ResumeEndOfFrame, which checks for this kind itself.
    case WaitKind::EndOfFrame:
    case WaitKind::None:
        return false;
    }
    return false;
}

void TaskScheduler::ResumeWaiting() {
    ++phase;
    ++walkingDepth;
    // Tasks started during this phase are appended past `count` and wait for a later one.
    const std::size_t count = slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = *slots[i];
        if (!slot.Dead() && Ready(slot.context.wait)) {
            Resume(slot);
        }
    }
    // Lowered before Compact, which does nothing while a walk is counted.
    --walkingDepth;
    Compact();
}

void TaskScheduler::ResumeEndOfFrame() {
    ++phase;
    ++walkingDepth;
    const std::size_t count = slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = *slots[i];
        // The phase test keeps a task that waits for the end of frame again from being resumed
        // twice in one walk.
        if (!slot.Dead() && slot.context.wait.kind == WaitKind::EndOfFrame &&
            slot.context.wait.phase < phase) {
            Resume(slot);
        }
    }
    --walkingDepth;
    Compact();
}

template <class Pick> void TaskScheduler::StopWhere(Pick pick) {
    ++walkingDepth;
    // Freeing a frame runs its destructors, which may start tasks: walk by index.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = *slots[i];
        if (!slot.Dead() && pick(slot)) {
            StopSlot(slot);
        }
    }
    --walkingDepth;
}

void TaskScheduler::Stop(TaskId id) {
    StopWhere([id](const Slot& s) { return s.id == id; });
}

bool TaskScheduler::IsRunning(TaskId id) const {
    return std::any_of(slots.begin(), slots.end(), [id](const auto& s) { return !s->Dead() && s->id == id; });
}

void TaskScheduler::StopTasksOf(const Component& owner) {
    StopWhere([&owner](const Slot& s) { return s.owner == &owner && !s.invoke; });
}

void TaskScheduler::CancelInvoke(const Component& owner, std::string_view name) {
    // Invoke does not reject a repeated name, so this cancels every pending call that shares it.
    StopWhere([&](const Slot& s) { return s.owner == &owner && s.invoke && s.name == name; });
}

void TaskScheduler::CancelInvokes(const Component& owner) {
    StopWhere([&owner](const Slot& s) { return s.owner == &owner && s.invoke; });
}

bool TaskScheduler::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(slots.begin(), slots.end(), [&](const auto& s) {
        return !s->Dead() && s->owner == &owner && s->invoke && s->name == name;
    });
}

void TaskScheduler::StopInactive() {
    StopWhere([](const Slot& s) { return !OwnerInScene(s.owner); });
}

void TaskScheduler::StopAll() {
    StopWhere([](const Slot&) { return true; });
}

void TaskScheduler::Compact() {
    // Callers up the stack still hold references or indexes into the list, which an erase would
    // invalidate.
    if (runningDepth > 0 || walkingDepth > 0) {
        return;
    }
    std::erase_if(slots, [](const auto& s) { return s->Dead(); });
}

std::size_t TaskScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(slots.begin(), slots.end(), [](const auto& s) { return !s->Dead(); }));
}
