/*
 * Links nested coroutines into one task: awaiting a child starts it in the parent's context, and
 * its end resumes the parent.
 */
#include "platform/scene/FrameTask.h"

std::coroutine_handle<> FrameTask::FinalAwaiter::await_suspend(Handle finished) noexcept {
    // Returning the handle resumes the parent without deepening the stack; with no parent, control
    // returns to whoever resumed the task.
    if (std::coroutine_handle<> parent = finished.promise().continuation) {
        return parent;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> FrameTask::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& promise = child.promise();
    assert(!promise.context && "a FrameTask can be run only once: this one was already started");
    // Sharing the context lets a wait at any depth record itself where the scheduler looks.
    promise.context = parent.promise().context;
    promise.continuation = parent;
    return child;
}

void FrameTask::ChildAwaiter::await_resume() const {
    if (child && child.promise().exception) {
        std::rethrow_exception(child.promise().exception);
    }
}

FrameTask& FrameTask::operator=(FrameTask&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

FrameTask::~FrameTask() {
    if (handle) {
        handle.destroy();
    }
}
