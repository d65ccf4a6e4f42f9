#pragma once
// Component: a behaviour attached to a SceneObject. The frame loop calls its protected hooks:
//   Awake        once, when the component first is in the active hierarchy (at scene start, when
//                added to or cloned into an active object, or when its object first becomes active)
//   OnEnable     each time it starts receiving frame hooks (enabled, in the active hierarchy)
//   Start        once, before its first Update
//   FixedUpdate  at each fixed step      Update       once per frame
//   LateUpdate   after the frame's updates and tasks
//   OnGUI        the immediate-mode GUI pass, once per frame
//   OnApplicationPause(paused)   when the app is paused or resumed
//   OnDisable    each time it stops receiving frame hooks
//   OnDestroy    when its object is destroyed (end of frame or shutdown), if it had been awoken
// Among components the order is: execution order (lower first), then hierarchy order (depth
// first), then the order they were added. Exceptions escaping a hook are logged, not propagated.
//
// Clonable components derive from ComponentOf<T>, which copies them; components that point at
// other objects or components override RemapReferences so that clones point into the clone.

#include "platform/base/WeakHandle.h"
#include "platform/scene/FrameTask.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CloneMap;
class Engine;
class SceneObject;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    // The owning object; set when the component is added, so not usable in constructors.
    SceneObject& Object() const;
    Engine& GetEngine() const;
    template <class T> T* GetComponent() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // True between OnEnable and OnDisable: enabled, awake and in the active hierarchy.
    bool IsActiveAndEnabled() const { return enableCalled; }
    int ExecutionOrder() const { return executionOrder; }
    // Lower orders run first (say the grid's pool before the controller that fills it).
    void SetExecutionOrder(int order);

    // Runs the task at once up to its first wait; it stops when this component's object leaves
    // the active hierarchy or is destroyed.
    TaskId StartTask(FrameTask task);
    void StopTask(TaskId id);
    // Stops this component's tasks, not its delayed calls.
    void StopAllTasks();
    bool IsTaskRunning(TaskId id) const;

    // A named delayed call: `call` runs once after `seconds` of frame-clock time. Same lifetime
    // rules as tasks.
    void Invoke(std::string name, float seconds, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // What a WeakHandle to this component watches: it ends when the component is destroyed.
    const LifeMark& Life() const { return life; }

    // A copy for a cloned object, or null when this component cannot be cloned.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  protected:
    // Copies the settings (enabled, execution order), not the owner nor the lifecycle state.
    Component(const Component& other) : enabled(other.enabled), executionOrder(other.executionOrder) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Called on a fresh clone once the whole tree is copied, before any of its hooks.
    virtual void RemapReferences(const CloneMap& /*map*/) {}

  private:
    friend class FrameLoop;
    friend class SceneObject;

    SceneObject* owner = nullptr;
    bool enabled = true;
    int executionOrder = 0;
    bool awakeCalled = false;
    bool enableCalled = false;
    bool startCalled = false;
    bool destroyCalled = false;
    LifeMark life;
};

// Base for clonable components: Clone() copies the derived component with its copy constructor.
template <class T> class ComponentOf : public Component {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

#include "platform/scene/SceneObject.h"

template <class T> T* Component::GetComponent() const {
    return Object().GetComponent<T>();
}
