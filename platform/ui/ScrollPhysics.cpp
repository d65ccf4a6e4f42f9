#include "platform/ui/ScrollPhysics.h"

#include <cmath>

namespace {

constexpr float kEdgeTolerance = 0.001f;

} // namespace

float ScrollPhysics::Decelerate(float velocity, float rate, float dt) {
    const float next = velocity * std::pow(rate, dt);
    return std::fabs(next) < kStopSpeed ? 0 : next;
}

void ScrollPhysics::SpringStep(float& position, float& velocity, float target, float smoothTime, float dt) {
    // x(t) = (x0 + (v0 + w x0) t) e^(-w t): the critically damped solution, no overshoot from rest.
    const float omega = 2 / smoothTime;
    const float x0 = position - target;
    const float decay = std::exp(-omega * dt);
    const float k = velocity + omega * x0;
    float x = (x0 + k * dt) * decay;
    float v = (velocity - omega * k * dt) * decay;
    if (std::fabs(x) < kRestDistance && std::fabs(v) < kRestSpeed) {
        x = 0;
        v = 0;
    }
    position = target + x;
    velocity = v;
}

float ScrollPhysics::RubberBand(float overshoot, float viewSize) {
    if (!(viewSize > 0)) {
        return 0;
    }
    const float shown = (1 - 1 / (std::fabs(overshoot) * kRubberStiffness / viewSize + 1)) * viewSize;
    return overshoot < 0 ? -shown : shown;
}

void ScrollPhysics::ExtendToView(float& contentMin, float& contentMax, float viewSize, float pivot) {
    const float missing = viewSize - (contentMax - contentMin);
    if (missing > 0) {
        contentMin -= missing * pivot;
        contentMax += missing * (1 - pivot);
    }
}

float ScrollPhysics::OffsetIntoRange(float contentMin, float contentMax, float viewMin, float viewMax) {
    if (contentMin > viewMin + kEdgeTolerance) {
        return viewMin - contentMin;
    }
    if (contentMax < viewMax - kEdgeTolerance) {
        return viewMax - contentMax;
    }
    return 0;
}

float ScrollPhysics::Normalized(float contentMin, float contentMax, float viewMin, float viewMax,
                                float atRest) {
    const float hidden = (contentMax - contentMin) - (viewMax - viewMin);
    if (hidden <= kEdgeTolerance) {
        return atRest;
    }
    return (viewMin - contentMin) / hidden;
}
