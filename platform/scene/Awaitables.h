#pragma once
// The waits a FrameTask can co_await. Every wait resumes the task in a later frame phase than the
// one that registered it, so a task never runs twice in one phase:
//   NextFrame(), WaitFrames(n)  after the Update of the n-th next frame (n <= 0: no wait)
//   WaitSeconds(s)              after the Update of the first later frame whose frame-clock time
//                               is at least s past the time of the frame that began the wait
//                               (s <= 0 still waits one frame)
//   EndOfFrame()                after this frame was drawn (before the end-of-frame hooks); one
//                               registered at the end of a frame waits for the next one
//   WaitDownload(d)             after the Update of the frame in which d is done (no wait when d
//                               is done already or null)
// Awaiting another FrameTask runs it to its end inside the awaiting one (FrameTask.h).

#include "platform/scene/FrameTask.h"
#include "platform/web/WebDownload.h"

#include <memory>
#include <utility>

struct WaitFrames {
    int frames = 1;
    explicit WaitFrames(int n) : frames(n) {}
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(FrameTask::Handle h) const {
        TaskWait wait;
        wait.kind = WaitKind::Frames;
        wait.frames = frames;
        FrameTask::Suspend(h, std::move(wait));
    }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitFrames {
    NextFrame() : WaitFrames(1) {}
};

struct WaitSeconds {
    float seconds = 0;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const {
        TaskWait wait;
        wait.kind = WaitKind::Seconds;
        wait.seconds = seconds;
        FrameTask::Suspend(h, std::move(wait));
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const {
        TaskWait wait;
        wait.kind = WaitKind::EndOfFrame;
        FrameTask::Suspend(h, std::move(wait));
    }
    void await_resume() const noexcept {}
};

struct WaitDownload {
    std::shared_ptr<WebDownload> download;
    explicit WaitDownload(std::shared_ptr<WebDownload> d) : download(std::move(d)) {}
    bool await_ready() const noexcept { return !download || download->Done(); }
    void await_suspend(FrameTask::Handle h) const {
        TaskWait wait;
        wait.kind = WaitKind::Download;
        wait.download = download;
        FrameTask::Suspend(h, std::move(wait));
    }
    void await_resume() const noexcept {}
};
