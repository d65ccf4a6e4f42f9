#pragma once
// FrameLoop: calls the component hooks in frame order. It keeps the list of components that
// receive frame hooks, ordered by execution order, then hierarchy order, then the order they were
// added, and rebuilds it only when that set or the hierarchy changes (idle frames allocate
// nothing). It also keeps the queue of objects destroyed at the end of the frame.
//
// Nothing is freed while a phase walks the list: objects are freed only by FlushDestroyed, after
// the frame's phases, and the list is rebuilt before its next use.

#include <cstddef>
#include <vector>

class Component;
class SceneObject;
class TaskScheduler;

class FrameLoop {
  public:
    FrameLoop(SceneObject& root, TaskScheduler& tasks);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Until the scene goes live, building it runs no hooks; GoLive awakes what is active.
    bool Live() const { return live; }
    void GoLive();

    // Notifications from SceneObject and Component.
    void ComponentAdded(Component& component);
    void BecameActive(SceneObject& object);
    void BecameInactive(SceneObject& object);
    void EnabledChanged(Component& component);
    void OrderChanged() { dirty = true; }
    void QueueDestroy(SceneObject& object);

    // The phases of a frame (Engine::Step calls them in order).
    void RunStart();
    void RunFixedSteps(double deltaTime, double fixedDeltaTime);
    void RunUpdate();
    void RunLateUpdate();
    void RunGUI();
    void NotifyPause(bool paused);
    // Calls OnDisable and OnDestroy for each queued object's tree, then frees it.
    void FlushDestroyed();

    // The most fixed steps one frame runs; time beyond them is dropped.
    void SetMaxFixedSteps(int steps) { maxFixedSteps = steps; }

  private:
    using Hook = void (Component::*)();
    void Rebuild();
    void Activate(std::vector<Component*>& batch);
    void CallAwake(Component& component);
    void CallOnEnable(Component& component);
    void CallOnDisable(Component& component);
    void CallStarted(Hook hook, const char* hookName);
    void Destroy(SceneObject& object);
    static void Call(Component& component, Hook hook, const char* hookName);
    template <class Body> static void Guarded(Component& component, const char* hookName, Body body);
    static void CollectActive(SceneObject& object, std::vector<Component*>& out);
    static void CollectAll(SceneObject& object, std::vector<Component*>& out);
    static void CollectEnabled(SceneObject& object, std::vector<Component*>& out);

    SceneObject& root;
    TaskScheduler& tasks;
    bool live = false;
    bool dirty = true;
    int walking = 0;
    std::vector<Component*> ordered;
    std::vector<SceneObject*> destroyQueue;
    double fixedTime = 0;
    int maxFixedSteps = 8;
};
