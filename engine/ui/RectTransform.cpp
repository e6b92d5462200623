/*
 * Computes where a rect lies, from its anchors, pivot, size delta and position, inside the frame
 * of its parent. FrameOf recurses up to the topmost canvas or the screen, and ComputeLayout then
 * applies one rect at a time on the way back down. Nothing is cached here, so each query walks the
 * parents again and sees the latest values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
bool HasCanvasAbove(const Transform* t) {
    for (const Transform* p = t->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return true;
    return false;
}
// A zero scale has no inverse, so that axis gives 0 instead of infinity or NaN.
Vector2 SafeDivide(Vector2 a, Vector2 b) {
    return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f};
}
} // namespace

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 p = transform()->localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    const Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition({v.x, v.y, p.z});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    // Shifting by the part of the change beyond the pivot keeps offsetMax fixed. With pivot 0.5,
    // size 100 and position 0, moving the min from -50 to -30 gives size 80 and position 10, so
    // the max stays at 50.
    SetAnchoredPosition(anchoredPosition() + offset * (Vector2(1) - pivot_));
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    // The mirror case: the shift by the pivot's share keeps offsetMin fixed.
    SetAnchoredPosition(anchoredPosition() + offset * pivot_);
}

void RectTransform::Stretch() {
    anchorMin_ = Vector2(0);
    anchorMax_ = Vector2(1);
    sizeDelta_ = Vector2(0);
    SetAnchoredPosition(Vector2(0));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectLayout parent = FrameOf(transform()->parent());
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = i == 0 ? parent.local.width : parent.local.height;
    // The anchors already supply part of the size. In a parent 1000 wide with anchors 0.25 and
    // 0.75, a size of 600 needs a delta of 100.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
}

RectLayout RectTransform::ComputeLayout(const RectLayout& pf) const {
    const Vector2 pMin(pf.local.x, pf.local.y);
    const Vector2 pSize(pf.local.width, pf.local.height);
    // In a parent 1080 wide at x 0, with anchors 0 to 1, delta -80, pivot 0.5 and position 0, the
    // width is 1000, the pivot lands at 540 and the left edge at 40.
    const Vector2 size = pSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Vector2 anchorRef = pMin + pSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    const Vector2 pivotPos = anchorRef + anchoredPosition();
    const Vector2 min = pivotPos - size * pivot_;

    const Vector3 ls = transform()->localScale();
    const Vector2 s(ls.x, ls.y);
    RectLayout out;
    out.local = {min.x, min.y, size.x, size.y};
    out.origin = pf.childOrigin;
    out.pixelsPerUnit = pf.childPixelsPerUnit;
    // The rect's own space maps through its scale about the pivot, then the parent's map.
    out.childPixelsPerUnit = pf.childPixelsPerUnit * s;
    // Chosen so that the pivot stays put on screen. With a parent origin of 0 at 1 pixel per unit,
    // scale 2 and pivot 100, the origin is -100, and 100 maps to -100 + 200 = 100.
    out.childOrigin = pf.childOrigin + pf.childPixelsPerUnit * (pivotPos - s * pivotPos);
    const Vector2 a = out.childOrigin + out.childPixelsPerUnit * min;
    const Vector2 b = out.childOrigin + out.childPixelsPerUnit * (min + size);
    // A negative scale swaps the corners, so they are sorted to keep width and height from going
    // negative.
    const Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
    out.screen = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // Rotation is only summed down the chain; the screen rect above does not include it.
    out.rotation = pf.rotation + transform()->localEulerAngles().z;
    return out;
}

RectLayout RectTransform::FrameOf(const Transform* t) {
    RectLayout f;
    if (!t) {
        const float w = float(Screen::width()), h = float(Screen::height());
        f.local = f.screen = {0, 0, w, h};
        return f;
    }
    const GameObject* go = t->gameObject();
    // The topmost canvas fills the screen whatever its own RectTransform says. A nested canvas is
    // laid out like any other child.
    if (const Canvas* c = go->GetComponent<Canvas>(); c && !HasCanvasAbove(t)) {
        const float w = float(Screen::width()), h = float(Screen::height());
        const float scale = c->scaleFactor();
        f.screen = {0, 0, w, h};
        f.local = {0, 0, w / scale, h / scale};
        f.pixelsPerUnit = f.childPixelsPerUnit = Vector2(scale);
        return f;
    }
    const RectLayout parent = FrameOf(t->parent());
    if (const RectTransform* rt = go->GetComponent<RectTransform>()) return rt->ComputeLayout(parent);
    // An object without a RectTransform passes its parent's frame through unchanged.
    return parent;
}

Rect RectTransform::rect() const {
    const RectLayout l = layout();
    return {-pivot_.x * l.local.width, -pivot_.y * l.local.height, l.local.width, l.local.height};
}

RectLayout RectTransform::layout() const {
    return ComputeLayout(FrameOf(transform()->parent()));
}

Vector2 RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint) const {
    const RectLayout l = layout();
    // Undoes the mapping in reverse: the parent's first, then the pivot offset, then this object's
    // scale. The result is relative to the pivot, as in rect(). At 2 pixels per unit from origin
    // 0, screen x 300 with the pivot at 100 and scale 1 gives 50.
    const Vector2 pivotPos = Vector2(l.local.x, l.local.y) + Vector2(l.local.width, l.local.height) * pivot_;
    const Vector2 inParent = SafeDivide(screenPoint - l.origin, l.pixelsPerUnit);
    const Vector3 ls = transform()->localScale();
    return SafeDivide(inParent - pivotPos, Vector2(ls.x, ls.y));
}

Vector2 RectTransform::ScreenDeltaToAnchored(Vector2 screenDelta) const {
    // Uses the parent's scale, not the child one, because the anchored position is in the parent's
    // units. At 2 pixels per unit, a 20 pixel move is 10 units.
    return SafeDivide(screenDelta, layout().pixelsPerUnit);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Keeps overwriting the match, so the topmost canvas wins, even over a nested one that
    // overrides sorting.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

} // namespace engine
