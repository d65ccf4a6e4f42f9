#pragma once
// WeakHandle: a pointer to a component, a scene object or another LifeMark holder that knows when
// its target is gone. A callback that may come after its target was destroyed (a native service's
// answer, a download, a dialog's button, another object's delayed call) holds one and checks it
// before it touches the target. LifeMark is the holder's side: a member that ends with it.

#include <cstddef>
#include <memory>

class LifeMark {
  public:
    LifeMark() = default;
    // A copy belongs to another holder, with a life of its own.
    LifeMark(const LifeMark&) {}
    LifeMark& operator=(const LifeMark&) { return *this; }

    // What a handle watches; made on the first call, so holders nobody watches allocate nothing.
    std::weak_ptr<const void> Watch() const {
        if (!token) {
            token = std::make_shared<char>();
        }
        return token;
    }

  private:
    mutable std::shared_ptr<char> token;
};

// T has `const LifeMark& Life() const` (Component and SceneObject do).
template <class T> class WeakHandle {
  public:
    WeakHandle() = default;
    WeakHandle(std::nullptr_t) {}
    WeakHandle(T* target) : target(target) {
        if (target) {
            alive = target->Life().Watch();
        }
    }
    WeakHandle(T& target) : WeakHandle(&target) {}

    // The target, or null once it is gone (or when there never was one).
    T* Get() const { return alive.expired() ? nullptr : target; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    friend bool operator==(const WeakHandle& handle, std::nullptr_t) { return handle.Get() == nullptr; }
    friend bool operator==(const WeakHandle& handle, const T* other) { return handle.Get() == other; }

  private:
    T* target = nullptr;
    std::weak_ptr<const void> alive;
};
