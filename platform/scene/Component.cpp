/*
 * Forwards a component's state changes and task requests to the engine, reached through the owning
 * object. The two setters also work before there is an owner, but the task and invoke calls go
 * straight to GetEngine and so need one.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Engine.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/TaskScheduler.h"

#include <cassert>

SceneObject& Component::Object() const {
    assert(owner && "a component has no object before AddComponent returns: use Awake, not the constructor");
    return *owner;
}

Engine& Component::GetEngine() const {
    return Object().GetEngine();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    // The new value is stored before the loop is told, so the loop can read it from the component;
    // without an owner it is only stored.
    enabled = value;
    if (owner) {
        GetEngine().Loop().EnabledChanged(*this);
    }
}

void Component::SetExecutionOrder(int order) {
    executionOrder = order;
    if (owner) {
        GetEngine().Loop().OrderChanged();
    }
}

TaskId Component::StartTask(FrameTask task) {
    // Passing this ties the task to the component, which is how StopAllTasks names the tasks to
    // stop.
    return GetEngine().Tasks().Start(std::move(task), this);
}

void Component::StopTask(TaskId id) {
    GetEngine().Tasks().Stop(id);
}

void Component::StopAllTasks() {
    GetEngine().Tasks().StopTasksOf(*this);
}

bool Component::IsTaskRunning(TaskId id) const {
    return GetEngine().Tasks().IsRunning(id);
}

void Component::Invoke(std::string name, float seconds, std::function<void()> call) {
    GetEngine().Tasks().Invoke(*this, std::move(name), seconds, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    GetEngine().Tasks().CancelInvoke(*this, name);
}

void Component::CancelInvoke() {
    GetEngine().Tasks().CancelInvokes(*this);
}

bool Component::IsInvoking(std::string_view name) const {
    return GetEngine().Tasks().IsInvoking(*this, name);
}
