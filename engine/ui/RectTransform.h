#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

// Where a rect sits on screen and how its parent space maps to pixels:
// screen = origin + pixelsPerUnit * p for a point p of the parent's space
// (before this rect's own scale).
struct RectLayout {
    Rect local{};             // the rect in its parent's space (canvas units)
    Rect screen{};            // final rect in screen pixels (bottom-left origin)
    Vector2 origin{0};        // parent space -> screen
    Vector2 pixelsPerUnit{1}; // parent space -> screen
    Vector2 childOrigin{0};   // this rect's space (for children) -> screen
    Vector2 childPixelsPerUnit{1};
    float rotation = 0; // accumulated z rotation, degrees (drawn only; hit tests ignore it)
};

// The 2D layout of a UI object, a component beside its Transform. The usual
// anchor model: the anchors are fractions of the parent rect; the pivot is a
// fraction of this rect; anchoredPosition is the pivot's offset from the
// anchor reference point; sizeDelta is the size beyond the anchors' span.
//
// anchoredPosition lives in the Transform's localPosition (x, y), and the
// Transform's localScale (x, y) scales the rect about its pivot, inherited by
// children, so the ordinary local move / scale tweens animate UI too.
// Rotation is passed to the renderer but ignored by layout and hit tests.
//
// Units are canvas units: screen pixels divided by the root canvas's scale
// factor. The parent rect is the nearest ancestor RectTransform; objects
// without one in between are transparent; the root canvas covers the screen.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    bool wantsUpdate() const override { return false; }

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    // Corner offsets from the anchors: offsetMin = lower-left, offsetMax = upper-right.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // This rect in its own space, relative to the pivot (x = -pivot.x * width).
    Rect rect() const;
    RectLayout layout() const;
    // Final rect in screen pixels.
    Rect screenRect() const { return layout().screen; }
    bool ContainsScreenPoint(Vector2 screenPoint) const { return screenRect().Contains(screenPoint); }
    // A screen point in this rect's space (relative to the pivot, as rect()).
    Vector2 ScreenPointToLocalPoint(Vector2 screenPoint) const;
    // A movement in screen pixels as a change of anchoredPosition.
    Vector2 ScreenDeltaToAnchored(Vector2 screenDelta) const;

    // The root canvas above (or on) this object, if any.
    Canvas* canvas() const;

    // Layout of this rect inside its parent's frame (the parent's layout).
    RectLayout ComputeLayout(const RectLayout& parentFrame) const;
    // The layout of the object t as its children see it: for a root canvas
    // the whole screen in canvas units; for an object without a RectTransform
    // its parent's; with no canvas above, the screen in pixels (scale 1).
    static RectLayout FrameOf(const Transform* t);

private:
    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 sizeDelta_{100.0f};
};

} // namespace engine
