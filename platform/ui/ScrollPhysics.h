#pragma once
// ScrollPhysics: the motion of a scroll view along one axis, as small pure functions: inertia that
// decelerates, the critically damped spring that pulls overscrolled content back, the rubber band that
// damps a drag past an end, and the normalised position of content in a view.

struct ScrollPhysics {
    // Below this speed (units per second) inertia stops.
    static constexpr float kStopSpeed = 1;
    // A spring this close to its target, this slow, comes to rest on it.
    static constexpr float kRestDistance = 0.01f;
    static constexpr float kRestSpeed = 1;
    // How hard a drag past an end is damped (0.55 feels like the phones' lists).
    static constexpr float kRubberStiffness = 0.55f;

    // The velocity after `dt` seconds of inertia: it keeps `rate` of itself per second.
    static float Decelerate(float velocity, float rate, float dt);
    // Advances a critically damped spring pulling `position` toward `target` by `dt` seconds;
    // `smoothTime` (seconds, > 0) is how long it roughly takes. Exact for any step length.
    static void SpringStep(float& position, float& velocity, float target, float smoothTime, float dt);
    // How far content dragged `overshoot` past an end shows past it: less than both the overshoot and
    // the view's size.
    static float RubberBand(float overshoot, float viewSize);
    // Content smaller than the view counts as view-sized, grown away from its pivot (0..1), so a list
    // pivoted at its top rests at the view's top.
    static void ExtendToView(float& contentMin, float& contentMax, float viewSize, float pivot);
    // How far content at least as large as the view must move to cover it (0 when it does).
    static float OffsetIntoRange(float contentMin, float contentMax, float viewMin, float viewMax);
    // Where the view lies along the content: 0 with the content's low edge at the view's (bottom or
    // left), 1 with the high edges together. `atRest` is the value for content no larger than the view.
    static float Normalized(float contentMin, float contentMax, float viewMin, float viewMax, float atRest);
};
