#pragma once
// ScrollView: moves a content rectangle inside a viewport with the pointer and the mouse wheel. A drag
// moves the content with the finger; on release it glides on with the drag's speed and decelerates.
// Dragged past an end it follows with a rubber band and springs back (critically damped) when let go.
// Value-changed listeners hear the normalised position whenever the content or the sizes change
// (x: 0 left, 1 right; y: 1 top, 0 bottom). Motion runs in LateUpdate on the frame clock, so it is
// the same on the virtual clock every run.
//
// The content is a child of the viewport (usually); its anchored position is what moves. The viewport
// is the scroll view's own object unless set; give it a RectMask to clip, and a graphic that takes taps
// so drags on empty space reach the scroll view.

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

#include <functional>
#include <memory>
#include <vector>

class LayoutRect;

enum class ScrollMovement {
    Elastic, // past an end with a rubber band, springing back
    Clamped  // never past an end
};

class ScrollView : public Component, public PointerHandler {
  public:
    ScrollView() = default;
    // Copies the settings and references (remapped into a cloned tree), not the listeners nor motion.
    ScrollView(const ScrollView& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ScrollView>(*this); }

    SceneObject* contentObject() const { return contentValue; }
    LayoutRect* content() const;
    void SetContent(SceneObject* content) { contentValue = content; }
    // The viewport's layout: the set viewport's, else the scroll view's own.
    LayoutRect* viewport() const;
    void SetViewport(SceneObject* viewport) { viewportValue = viewport; }

    bool horizontal() const { return axisEnabled[0]; }
    bool vertical() const { return axisEnabled[1]; }
    void SetAxes(bool horizontal, bool vertical);
    ScrollMovement movementType() const { return movement; }
    void SetMovementType(ScrollMovement type) { movement = type; }
    // The spring's smooth time in seconds: how soft the spring back is.
    float elasticity() const { return elasticityValue; }
    void SetElasticity(float seconds) { elasticityValue = seconds; }
    bool inertia() const { return inertiaValue; }
    void SetInertia(bool value) { inertiaValue = value; }
    // The share of the speed that remains after one second of gliding.
    float decelerationRate() const { return decelerationValue; }
    void SetDecelerationRate(float rate) { decelerationValue = rate; }
    // Content units moved per wheel notch.
    float scrollSensitivity() const { return sensitivityValue; }
    void SetScrollSensitivity(float units) { sensitivityValue = units; }
    // A sideways list that starts at its right end (a right-to-left language): the plain wheel turned
    // up brings that end into view, as it brings the left end of any other sideways list.
    bool startsAtRight() const { return startsAtRightValue; }
    void SetStartsAtRight(bool value) { startsAtRightValue = value; }

    Vec2 normalizedPosition() const;
    // Places the content there at once; the velocity along those axes stops.
    void SetNormalizedPosition(Vec2 position);
    // Content units per second.
    Vec2 velocity() const { return velocityValue; }
    void SetVelocity(Vec2 velocity) { velocityValue = velocity; }
    void StopMovement() { velocityValue = {}; }
    bool dragging() const { return draggingValue; }

    void AddValueChangedListener(std::function<void(Vec2)> listener);
    void RemoveAllValueChangedListeners() { listeners.clear(); }

    unsigned PointerKinds() const override { return kDrag | kScroll; }
    void OnInitializePotentialDrag(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    // The view and the content (grown to the view's size when smaller) in the content's parent space.
    struct Bounds {
        Rect view;
        Rect content;
        bool valid = false;
    };
    struct Snapshot {
        Vec2 position;
        Vec2 contentSize;
        Vec2 viewSize;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };

    Bounds ComputeBounds() const;
    // How far the content, moved by `delta`, must move back to cover the view (per enabled axis).
    Vec2 Offset(const Bounds& bounds, Vec2 delta) const;
    Vec2 PointerInContentSpace(Vec2 screen) const;
    void SetContentPosition(Vec2 position);
    void Glide(const Bounds& bounds, float dt);
    void TrackDragVelocity(float dt);
    Snapshot Current() const;
    void NotifyIfChanged();

    SceneObject* contentValue = nullptr;
    SceneObject* viewportValue = nullptr;
    bool axisEnabled[2] = {false, true};
    ScrollMovement movement = ScrollMovement::Elastic;
    float elasticityValue = 0.1f;
    bool inertiaValue = true;
    float decelerationValue = 0.135f;
    float sensitivityValue = 60;
    bool startsAtRightValue = false;
    std::vector<std::function<void(Vec2)>> listeners;

    Vec2 velocityValue;
    bool draggingValue = false;
    int dragPointer = -1;
    Vec2 dragStartPointer;
    Vec2 dragStartContent;
    Vec2 previousPosition;
    Snapshot notified;
};
