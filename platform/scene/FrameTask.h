#pragma once
// FrameTask: a routine that the frame loop resumes step by step (a C++20 coroutine). A step waits
// for the next frame, some frames, frame-clock seconds, the end of the frame, a download, or another
// FrameTask run to its end (see platform/scene/Awaitables.h). Tasks are lazy: nothing runs until a
// component starts one (Component::StartTask) or a running task awaits it. The object owns the
// coroutine frame, so dropping a task that is not running cancels it and frees its frame.
//
// Writing tasks on g++ 12: pass values to coroutine functions as parameters, or wrap a coroutine
// lambda in FrameTask::FromLambda, never call a capturing coroutine lambda as a temporary (its
// captures are freed while it runs); bind a lambda to a named variable before using it in a
// co_await expression.

#include <cassert>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

class WebDownload;

// Identifies a started task for stopping it; 0 is no task.
using TaskId = std::uint64_t;

enum class WaitKind { None, Frames, Seconds, EndOfFrame, Download };

// What a suspended task waits for. Awaitables fill in the kind and its parameter; the scheduler
// stamps the frame, phase and end time when the task hands control back.
struct TaskWait {
    WaitKind kind = WaitKind::None;
    int frames = 0;
    double seconds = 0;
    std::shared_ptr<WebDownload> download;
    std::uint64_t frame = 0; // frame count when the wait began
    std::uint64_t phase = 0; // scheduler phase serial when the wait began
    double until = 0;        // frame-clock time at which a seconds wait is over
};

// Shared by a started task and every child task it awaits: the innermost suspended coroutine
// (the one to resume) and what it waits for.
struct TaskContext {
    TaskWait wait;
    std::coroutine_handle<> leaf;
};

class [[nodiscard]] FrameTask {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // A finished child hands control straight back to the task that awaited it.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskContext* context = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        FrameTask get_return_object() noexcept { return FrameTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        // Kept for the awaiting task (rethrown there) or for the scheduler (logged).
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    // `co_await child` runs the child inside the awaiting task until it ends, then rethrows the
    // child's error, if any, in the awaiting task.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };

    FrameTask() = default;
    FrameTask(FrameTask&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    FrameTask& operator=(FrameTask&& other) noexcept;
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask();

    // True once the routine has run to its end (or for an empty task).
    bool Done() const { return !handle || handle.done(); }
    ChildAwaiter operator co_await() const noexcept { return ChildAwaiter{handle}; }

    // Runs a coroutine lambda with its captures kept in the task's own frame for as long as it
    // runs: StartTask(FrameTask::FromLambda([this, path]() -> FrameTask { ... })).
    template <class Lambda> static FrameTask FromLambda(Lambda body) { co_await body(); }

    // Used by the awaitables: records what the suspending coroutine waits for.
    static void Suspend(Handle waiting, TaskWait wait) {
        TaskContext* context = waiting.promise().context;
        assert(context && "FrameTask waits work only inside a task started with Component::StartTask");
        context->wait = std::move(wait);
        context->leaf = waiting;
    }

  private:
    friend class TaskScheduler;
    explicit FrameTask(Handle h) : handle(h) {}
    Handle handle;
};
