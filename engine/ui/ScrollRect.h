#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RectTransform;

// Drag-scrolls its content inside the viewport (a RectTransform, by default
// the scroll rect's own). Elastic content may be pulled past its bounds with
// growing resistance and springs back in `elasticity` seconds; clamped
// content stops at the bounds. After a drag the content keeps the release
// velocity, decaying by decelerationRate per second, when inertia is on. All
// of it runs on real (unscaled) time. normalizedPosition is 0..1 per axis:
// x 0 = left edge of the content shown, y 0 = bottom edge shown.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* rt) { content_ = rt; }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt) { viewport_ = rt; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType t) { movementType_ = t; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds > 0 ? seconds : 0.01f; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = math::Clamp01(r); }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

    // Content units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2(0); }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);

    Event<Vector2> onValueChanged;

    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

private:
    struct Bounds2 {
        Vector2 viewMin, viewMax, contentMin, contentMax; // in the content's parent space
    };
    bool ComputeBounds(Bounds2& out) const;
    // How far the content must move to be inside the bounds (0 when it is).
    Vector2 CalculateOffset(const Bounds2& b, Vector2 delta) const;
    void SetContentPosition(Vector2 anchored);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 30.0f; // content units per wheel notch

    Vector2 velocity_{0};
    bool dragging_ = false;
    Vector2 pointerStartLocal_{0};
    Vector2 contentStartPosition_{0};
    Vector2 prevPosition_{0};
};

} // namespace engine
