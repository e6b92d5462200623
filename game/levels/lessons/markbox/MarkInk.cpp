/*
 * Compares a fingerprint of the target's strokes with the last one drawn each frame, and lays the
 * bar pool again when they differ. Stroke points go from world to screen to the box's local space,
 * and each bar spans two of them. With no strokes the fingerprint is 0, so clearing a drawing also
 * triggers a redraw, which hides the bars.
 */
#include "game/levels/lessons/markbox/MarkInk.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/lessons/gesture/GestureRecognition.h"

#include <algorithm>
#include <cmath>

namespace {

// A stroke's colour as four bytes, so a recolouring counts as a change.
std::uint64_t Packed(const engine::Color& c) {
    auto byte = [](float v) {
        return static_cast<std::uint64_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    // Red lands in the lowest byte and alpha in the highest: opaque red gives 0xFF0000FF.
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

} // namespace

void MarkInk::LateUpdate() {
    if (!recognizer || !target) return;
    // Cheap to test each frame: the bars are laid again only when a stroke changed.
    std::uint64_t version = 0;
    // The colour fills the upper 32 bits, clear of the line's version, and the factor 31 makes
    // stroke order count.
    for (engine::LineRenderer* line : recognizer->LinesOn(target.get()))
        version = version * 31 + line->version() + (Packed(line->startColor) << 32);
    if (version != drawn_) {
        drawn_ = version;
        Redraw();
    }
}

void MarkInk::Redraw() {
    auto* box = GetComponent<engine::RectTransform>();
    const engine::Camera* camera = engine::Camera::main();
    const int pool = static_cast<int>(segments.size());
    int used = 0;
    if (box && camera) {
        const std::vector<engine::LineRenderer*> lines = recognizer->LinesOn(target.get());
        // Rounding up keeps the stride large enough: 250 segments for 100 bars give a stride of 3.
        int total = 0;
        for (const engine::LineRenderer* line : lines)
            total += std::max(0, line->positionCount() - 1);
        // A long drawing keeps its shape with every n-th point.
        const int stride = total > pool ? (total + pool - 1) / pool : 1;
        for (const engine::LineRenderer* line : lines) {
            const std::vector<engine::Vector3>& points = line->positions();
            auto local = [&](std::size_t i) {
                const engine::Vector3 s = camera->WorldToScreenPoint(points[i]);
                return box->ScreenPointToLocalPoint(engine::Vector2(s.x, s.y));
            };
            // Clamping j makes the last bar end on the stroke's final point: 8 points at stride 3
            // give 0-3, 3-6 and 6-7.
            for (std::size_t i = 0; i + 1 < points.size() && used < pool; i += stride) {
                const std::size_t j = std::min(points.size() - 1, i + stride);
                const engine::Vector2 a = local(i), b = local(j);
                const engine::Vector2 d = b - a;
                engine::Image* bar = segments[used].get();
                if (!bar) continue;
                ++used;
                auto* rt = bar->GetComponent<engine::RectTransform>();
                rt->SetAnchoredPosition((a + b) * 0.5f);
                // The extra width extends a bar half a width past both ends, closing the joints
                // between neighbours.
                rt->SetSizeDelta({glm::length(d) + width, width});
                bar->transform()->SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * engine::math::Rad2Deg});
                bar->SetColor(line->startColor);
                bar->gameObject()->SetActive(true);
            }
        }
    }
    // Hides what the previous layout used beyond this one: 12 bars before and 8 now hides indices
    // 8 to 11.
    for (int i = used; i < shown_; ++i)
        if (segments[i]) segments[i]->gameObject()->SetActive(false);
    shown_ = used;
}
