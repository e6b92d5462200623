#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Resistance of elastic content pulled past its bounds.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target (the standard game-engine SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

} // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::ComputeBounds(Bounds2& b) const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return false;
    const RectLayout cl = c->layout();
    if (cl.pixelsPerUnit.x == 0 || cl.pixelsPerUnit.y == 0) return false;
    auto toParent = [&](Vector2 s) { return (s - cl.origin) / cl.pixelsPerUnit; };
    const Rect vs = v->screenRect();
    const Vector2 v0 = toParent({vs.x, vs.y}), v1 = toParent({vs.x + vs.width, vs.y + vs.height});
    const Vector2 c0 = toParent({cl.screen.x, cl.screen.y});
    const Vector2 c1 = toParent({cl.screen.x + cl.screen.width, cl.screen.y + cl.screen.height});
    b.viewMin = glm::min(v0, v1);
    b.viewMax = glm::max(v0, v1);
    b.contentMin = glm::min(c0, c1);
    b.contentMax = glm::max(c0, c1);
    return true;
}

Vector2 ScrollRect::CalculateOffset(const Bounds2& b, Vector2 delta) const {
    Vector2 offset(0);
    if (movementType_ == MovementType::Unrestricted) return offset;
    const RectTransform* c = content_.get();
    const Vector2 pivot = c ? c->pivot() : Vector2(0.5f);
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal_ : !vertical_) continue;
        float lo = b.contentMin[axis] + delta[axis], hi = b.contentMax[axis] + delta[axis];
        // Content smaller than the view counts as view-sized, placed by its pivot.
        const float excess = (b.viewMax[axis] - b.viewMin[axis]) - (hi - lo);
        if (excess > 0) {
            lo -= excess * pivot[axis];
            hi += excess * (1 - pivot[axis]);
        }
        if (lo > b.viewMin[axis])
            offset[axis] = b.viewMin[axis] - lo;
        else if (hi < b.viewMax[axis])
            offset[axis] = b.viewMax[axis] - hi;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 anchored) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Vector2 current = c->anchoredPosition();
    if (!horizontal_) anchored.x = current.x;
    if (!vertical_) anchored.y = current.y;
    if (anchored == current) return;
    c->SetAnchoredPosition(anchored);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == 0) velocity_ = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* c = content_.get();
    if (eventData.button != 0 || !c) return;
    dragging_ = true;
    pointerStartLocal_ = eventData.position;
    contentStartPosition_ = c->anchoredPosition();
    prevPosition_ = contentStartPosition_;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* c = content_.get();
    Bounds2 b;
    if (!dragging_ || !c || !ComputeBounds(b)) return;
    const Vector2 pointerDelta = c->ScreenDeltaToAnchored(eventData.position - pointerStartLocal_);
    Vector2 position = contentStartPosition_ + pointerDelta;
    const Vector2 offset = CalculateOffset(b, position - c->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0)
                position[axis] -= RubberDelta(offset[axis], b.viewMax[axis] - b.viewMin[axis]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == 0) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* c = content_.get();
    Bounds2 b;
    if (!c || !ComputeBounds(b)) return;
    Vector2 delta = eventData.scrollDelta;
    delta.y = -delta.y; // wheel up shows what lies above
    if (vertical_ && !horizontal_) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = c->anchoredPosition() + delta * scrollSensitivity_;
    if (movementType_ != MovementType::Unrestricted)
        position += CalculateOffset(b, position - c->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2(0);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    Bounds2 b;
    if (!c || !ComputeBounds(b)) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    const Vector2 current = c->anchoredPosition();
    const Vector2 offset = CalculateOffset(b, Vector2(0));
    if (!dragging_ && (offset != Vector2(0) || velocity_ != Vector2(0))) {
        Vector2 position = current;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                position[axis] =
                    SmoothDamp(current[axis], current[axis] + offset[axis], speed, elasticity_, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity_[axis] = speed;
            } else if (inertia_) {
                velocity_[axis] *= std::pow(decelerationRate_, dt);
                if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) position += CalculateOffset(b, position - current);
        SetContentPosition(position);
    }
    if (dragging_ && inertia_) {
        const Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.0f, dt * 10);
    }
    prevPosition_ = c->anchoredPosition();
}

Vector2 ScrollRect::normalizedPosition() const {
    Bounds2 b;
    if (!ComputeBounds(b)) return Vector2(0);
    Vector2 n(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = (b.contentMax[axis] - b.contentMin[axis]) - (b.viewMax[axis] - b.viewMin[axis]);
        if (hidden <= 0)
            n[axis] = b.viewMin[axis] > b.contentMin[axis] ? 1.0f : 0.0f;
        else
            n[axis] = (b.viewMin[axis] - b.contentMin[axis]) / hidden;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* c = content_.get();
    Bounds2 b;
    if (!c || !ComputeBounds(b)) return;
    Vector2 anchored = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = (b.contentMax[axis] - b.contentMin[axis]) - (b.viewMax[axis] - b.viewMin[axis]);
        if (hidden <= 0) continue;
        const float targetMin = b.viewMin[axis] - math::Clamp01(p[axis]) * hidden;
        anchored[axis] += targetMin - b.contentMin[axis];
    }
    velocity_ = Vector2(0);
    const bool h = horizontal_, v = vertical_;
    horizontal_ = vertical_ = true; // setting the position works on both axes
    SetContentPosition(anchored);
    horizontal_ = h;
    vertical_ = v;
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition({v, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition({normalizedPosition().x, v});
}

} // namespace engine
