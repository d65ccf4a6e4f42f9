/*
 * Turns changes in the scene tree into lifecycle hooks and runs the per-frame phases. Waking,
 * enabling and disabling call their hooks at once and set the dirty flag; the next phase then
 * rebuilds the ordered list from the tree. Flags on each component pair OnEnable with OnDisable
 * and keep Awake, Start and OnDestroy to one call. Destroyed objects stay allocated in a queue
 * until FlushDestroyed, so the raw pointers held by a running phase remain valid.
 */
#include "platform/scene/FrameLoop.h"

#include "platform/base/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TaskScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

// Bounds a chain in which each Start enables yet another component; those left over start in the
// next frame.
constexpr int kMaxStartPasses = 8;
// Frame times are sums of rounded doubles; a fixed step due within this margin runs now.
constexpr double kStepEpsilon = 1e-9;

bool InActiveScene(const Component& component) {
    const SceneObject& object = component.Object();
    return object.ActiveInHierarchy() && !object.IsDestroyed();
}

// Stability matters: equal orders keep the hierarchy order in which they were collected. A, B, C
// with orders 0, -1, 0 become B, A, C.
void SortByExecutionOrder(std::vector<Component*>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Component* a, const Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
}

} // namespace

// Exceptions escaping a hook are logged so that one faulty component does not end the app.
template <class Body> void FrameLoop::Guarded(Component& component, const char* hookName, Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        Log::Error(std::string(hookName) + " of '" + component.Object().Name() + "' failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(hookName) + " of '" + component.Object().Name() + "' failed");
    }
}

FrameLoop::FrameLoop(SceneObject& root, TaskScheduler& tasks) : root(root), tasks(tasks) {}

void FrameLoop::GoLive() {
    if (live) {
        return;
    }
    // Set before the hooks run, so that objects made by an Awake, which are not in this batch, are
    // woken through ComponentAdded or BecameActive.
    live = true;
    std::vector<Component*> batch;
    CollectActive(root, batch);
    Activate(batch);
}

void FrameLoop::ComponentAdded(Component& component) {
    if (!live || !InActiveScene(component)) {
        return;
    }
    // A disabled component is still awoken here; CallOnEnable then leaves it alone until it is
    // enabled.
    CallAwake(component);
    CallOnEnable(component);
}

void FrameLoop::BecameActive(SceneObject& object) {
    dirty = true;
    if (!live) {
        return;
    }
    std::vector<Component*> batch;
    CollectActive(object, batch);
    Activate(batch);
}

void FrameLoop::BecameInactive(SceneObject& object) {
    dirty = true;
    std::vector<Component*> batch;
    // The objects are already inactive, so CollectActive would find nothing. The check in the loop
    // skips components whose object an earlier OnDisable made active again.
    CollectAll(object, batch);
    for (Component* component : batch) {
        if (!component->Object().ActiveInHierarchy()) {
            CallOnDisable(*component);
        }
    }
    tasks.StopInactive();
}

void FrameLoop::EnabledChanged(Component& component) {
    if (!live) {
        return;
    }
    if (!component.Enabled()) {
        CallOnDisable(component);
    } else if (InActiveScene(component)) {
        CallAwake(component);
        CallOnEnable(component);
    }
}

void FrameLoop::QueueDestroy(SceneObject& object) {
    dirty = true;
    destroyQueue.push_back(&object);
    tasks.StopInactive();
}

// Hooks may change the tree; each call checks again that the component still qualifies.
void FrameLoop::Activate(std::vector<Component*>& batch) {
    SortByExecutionOrder(batch);
    for (Component* component : batch) {
        if (InActiveScene(*component)) {
            CallAwake(*component);
            CallOnEnable(*component);
        }
    }
}

void FrameLoop::CallAwake(Component& component) {
    if (component.awakeCalled) {
        return;
    }
    // Set before the call, so a hook that toggles its own component cannot cause a second Awake,
    // and an Awake that throws is not retried.
    component.awakeCalled = true;
    Call(component, &Component::Awake, "Awake");
}

void FrameLoop::CallOnEnable(Component& component) {
    // Everything is checked again because the Awake just before may have disabled the component,
    // deactivated its object or destroyed it.
    if (component.enableCalled || !component.enabled || !InActiveScene(component)) {
        return;
    }
    component.enableCalled = true;
    dirty = true;
    Call(component, &Component::OnEnable, "OnEnable");
}

void FrameLoop::CallOnDisable(Component& component) {
    if (!component.enableCalled) {
        return;
    }
    component.enableCalled = false;
    dirty = true;
    Call(component, &Component::OnDisable, "OnDisable");
}

void FrameLoop::Call(Component& component, Hook hook, const char* hookName) {
    Guarded(component, hookName, [&] { (component.*hook)(); });
}

void FrameLoop::Rebuild() {
    // During a walk the list must keep its contents, as the walk goes by index. The dirty flag
    // stays set, and the first phase after the walk rebuilds.
    if (!dirty || walking > 0) {
        return;
    }
    dirty = false;
    ordered.clear();
    CollectEnabled(root, ordered);
    SortByExecutionOrder(ordered);
}

// Components that become enabled during the walk wait for the next phase; those that stop
// being enabled are skipped (they are still allocated: nothing is freed during a phase).
void FrameLoop::CallStarted(Hook hook, const char* hookName) {
    Rebuild();
    ++walking;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        Component& component = *ordered[i];
        // A component enabled after RunStart has no startCalled yet, so it gets no frame hooks
        // until it has started in the next frame.
        if (component.enableCalled && component.startCalled && !component.owner->destroyed) {
            Call(component, hook, hookName);
        }
    }
    --walking;
}

// Components enabled by a Start (objects made there) start in the same frame, in a later pass.
void FrameLoop::RunStart() {
    for (int pass = 0; pass < kMaxStartPasses; ++pass) {
        Rebuild();
        ++walking;
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            Component& component = *ordered[i];
            if (component.enableCalled && !component.startCalled && !component.owner->destroyed) {
                component.startCalled = true;
                Call(component, &Component::Start, "Start");
            }
        }
        --walking;
        // A clean flag means that no Start changed the set. If A's Start creates B, B's OnEnable
        // sets the flag, and the second pass rebuilds the list and starts B.
        if (!dirty) {
            return;
        }
    }
}

// Time short of a full step carries over: with steps of 0.02, a frame of 0.05 runs two and keeps
// 0.01. A frame of 0.5 runs the default limit of eight, and the 0.34 left is dropped so that later
// frames need not catch up.
void FrameLoop::RunFixedSteps(double deltaTime, double fixedDeltaTime) {
    fixedTime += deltaTime;
    int steps = 0;
    while (fixedTime + kStepEpsilon >= fixedDeltaTime && steps < maxFixedSteps) {
        fixedTime -= fixedDeltaTime;
        ++steps;
        CallStarted(&Component::FixedUpdate, "FixedUpdate");
    }
    if (fixedTime >= fixedDeltaTime) {
        fixedTime = 0;
    }
}

void FrameLoop::RunUpdate() {
    CallStarted(&Component::Update, "Update");
}

void FrameLoop::RunLateUpdate() {
    CallStarted(&Component::LateUpdate, "LateUpdate");
}

void FrameLoop::RunGUI() {
    CallStarted(&Component::OnGUI, "OnGUI");
}

void FrameLoop::NotifyPause(bool paused) {
    Rebuild();
    // A count rather than a flag: a hook may change the pause state in the middle of a phase, and
    // the outer walk must stay protected when this one ends.
    ++walking;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        Component& component = *ordered[i];
        // Unlike the frame phases, this does not require startCalled, so a component can hear of a
        // pause before its Start.
        if (component.enableCalled) {
            Guarded(component, "OnApplicationPause", [&] { component.OnApplicationPause(paused); });
        }
    }
    --walking;
}

void FrameLoop::FlushDestroyed() {
    if (destroyQueue.empty()) {
        return;
    }
    // OnDestroy may destroy more objects: they join this flush.
    for (std::size_t i = 0; i < destroyQueue.size(); ++i) {
        Destroy(*destroyQueue[i]);
    }
    destroyQueue.clear();
    dirty = true;
    tasks.Compact();
}

// Every OnDisable in the tree runs before the first OnDestroy, and nothing is freed until both
// loops are over, so these hooks can still reach other components of the tree.
void FrameLoop::Destroy(SceneObject& object) {
    std::vector<Component*> batch;
    CollectAll(object, batch);
    for (Component* component : batch) {
        CallOnDisable(*component);
    }
    for (Component* component : batch) {
        if (component->awakeCalled && !component->destroyCalled) {
            component->destroyCalled = true;
            Call(*component, &Component::OnDestroy, "OnDestroy");
        }
    }
    tasks.StopInactive();
    // Takes ownership from the parent and frees the whole subtree; object is a dangling reference
    // afterwards.
    object.parent->TakeChild(object).reset();
}

// Includes disabled components, which still need Awake. An inactive or destroyed object cuts off
// its whole subtree.
void FrameLoop::CollectActive(SceneObject& object, std::vector<Component*>& out) {
    if (!object.activeInHierarchy || object.destroyed) {
        return;
    }
    for (auto& component : object.components) {
        out.push_back(component.get());
    }
    for (auto& child : object.children) {
        CollectActive(*child, out);
    }
}

void FrameLoop::CollectAll(SceneObject& object, std::vector<Component*>& out) {
    for (auto& component : object.components) {
        out.push_back(component.get());
    }
    for (auto& child : object.children) {
        CollectAll(*child, out);
    }
}

void FrameLoop::CollectEnabled(SceneObject& object, std::vector<Component*>& out) {
    if (!object.activeInHierarchy || object.destroyed) {
        return;
    }
    for (auto& component : object.components) {
        // Tests enableCalled, not enabled, so that frame hooks go only to components that have
        // been through OnEnable.
        if (component->enableCalled) {
            out.push_back(component.get());
        }
    }
    for (auto& child : object.children) {
        CollectEnabled(*child, out);
    }
}
