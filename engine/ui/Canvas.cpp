/*
 * Works out how many screen pixels one canvas unit covers and which canvas an object is drawn
 * with. Scaling reads the settings of the topmost canvas, so nested canvases share its factor,
 * while the search for a root canvas stops earlier, at one that overrides sorting. Enabling a
 * canvas puts it in the UI registry and disabling takes it out.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
}

void Canvas::SetOverrideSorting(bool value) {
    overrideSorting_ = value;
}

void Canvas::SetReferenceResolution(Vector2 r) {
    // A size that is zero or negative on either axis is ignored and the old one stays, as it later
    // divides the screen size.
    if (r.x > 0 && r.y > 0) referenceResolution_ = r;
}

float Canvas::ComputeScaleFactor(ScaleMode mode, Vector2 reference, float match, float constant,
                                 Vector2 screen) {
    if (mode == ScaleMode::ConstantPixelSize) return constant > 0 ? constant : 1.0f;
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Blending in log space keeps "half way" between a 2x and a 0.5x fit at 1x.
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // With reference 1080x1920, screen 2160x1920 and match 0.5, the logs are 1 and 0, so the
    // result is 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * math::Clamp01(match));
}

float Canvas::scaleFactor() const {
    const Canvas* top = this;
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) top = c;
    return ComputeScaleFactor(top->scaleMode_, top->referenceResolution_, top->match_, top->constantScale_,
                              {float(Screen::width()), float(Screen::height())});
}

Vector2 Canvas::size() const {
    const RectLayout f = RectTransform::FrameOf(transform());
    return {f.local.width, f.local.height};
}

bool Canvas::isRootCanvas() const {
    if (overrideSorting_) return true;
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // The walk starts at this canvas itself, so a root canvas returns itself.
    for (const Transform* t = transform(); t; t = t->parent()) {
        auto* c = t->gameObject()->GetComponent<Canvas>();
        if (c && c->isRootCanvas()) return c;
    }
    return nullptr;
}

void Canvas::OnEnable() {
    EventSystem::current(); // the event system runs from the first canvas on
    UiSystem::Get().Register(this);
}

void Canvas::OnDisable() {
    UiSystem::Get().Unregister(this);
}

} // namespace engine
