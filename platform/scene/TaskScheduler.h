#pragma once
// TaskScheduler: runs the started FrameTasks and the named delayed calls, resuming each one in the
// frame phase its wait belongs to (Awaitables.h). A task belongs to a component, or to the engine
// when it has no owner. Tasks and delayed calls of a component stop when its object leaves the
// active hierarchy or is destroyed (disabling the component does not stop them). A stopped task's
// coroutine frame is freed at once; a task that stops itself (say by deactivating its own object)
// runs on to its next wait and is freed right after that step.
// Idle frames allocate nothing: each phase walks the task list and tests each wait.

#include "platform/scene/FrameTask.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Clock;
class Component;

class TaskScheduler {
  public:
    explicit TaskScheduler(const Clock& clock);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task at once up to its first wait. A task for an owner whose object is inactive
    // or destroyed is not started (logged as an error). Returns 0 when nothing was started.
    TaskId Start(FrameTask task, Component* owner);
    // Calls `call` once after `seconds` of frame-clock time (at the earliest in the next frame).
    void Invoke(Component& owner, std::string name, float seconds, std::function<void()> call);

    void Stop(TaskId id);
    bool IsRunning(TaskId id) const;
    // The owner's tasks, not its delayed calls.
    void StopTasksOf(const Component& owner);
    void CancelInvoke(const Component& owner, std::string_view name);
    void CancelInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view name) const;
    // Stops every task and delayed call whose owner's object is inactive or destroyed.
    void StopInactive();
    void StopAll();

    // Frame phases: after the updates, and after drawing.
    void ResumeWaiting();
    void ResumeEndOfFrame();
    // Drops the records of finished and stopped tasks (no-op while a task runs).
    void Compact();

    // Tasks and delayed calls still pending.
    std::size_t Count() const;
    bool InsideTask() const { return runningDepth > 0; }

  private:
    struct Slot;
    TaskId Launch(FrameTask task, Component* owner, bool invoke, std::string name);
    void Resume(Slot& slot);
    void Finish(Slot& slot);
    void StopSlot(Slot& slot);
    bool Ready(const TaskWait& wait) const;
    template <class Pick> void StopWhere(Pick pick);

    const Clock& clock;
    std::vector<std::unique_ptr<Slot>> slots;
    TaskId nextId = 1;
    std::uint64_t phase = 0;
    int runningDepth = 0;
    int walkingDepth = 0;
};
