/*
 * Turns a walk to a world position into a held joystick drag, worked out afresh on each call: a
 * path corner gives a ground direction, which becomes a finger offset from the stick's base.
 * Callers repeat WalkTo until it returns false, which also lifts the finger; LetGo ends a hold
 * early.
 */
#include "app/autoplay/policies/Walking.h"

#include "app/autoplay/AutoPlayer.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <vector>

namespace autoplay::walking {

bool LetGo(AutoPlayer& player) {
    if (!player.holding()) return false;
    player.ReleaseHold();
    return true;
}

engine::Vector2 Anchor(engine::Vector2 prefer) {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const engine::Vector2 spots[] = {prefer,       {0.5f, 0.55f}, {0.5f, 0.4f},
                                     {0.3f, 0.5f}, {0.7f, 0.5f},  {0.5f, 0.7f}};
    auto& ui = engine::Runtime::Current().GetSystem<engine::UiSystem>();
    for (const engine::Vector2& f : spots) {
        const engine::Vector2 p(w * f.x, h * f.y);
        if (!ui.Raycast(p).gameObject) return p; // nothing on screen takes a press there
    }
    // With all six spots covered, a covered one is returned, so callers always get a point.
    return {w * 0.5f, h * 0.55f};
}

bool WalkTo(AutoPlayer& player, const engine::Vector3& from, const engine::Vector3& target, float onTarget,
            engine::Vector2 prefer) {
    return WalkTo(player, from, target, onTarget, [prefer] {
        const engine::Vector2 anchor = Anchor(prefer);
        return Stick{anchor, anchor};
    });
}

bool WalkTo(AutoPlayer& player, const engine::Vector3& from, const engine::Vector3& target, float onTarget,
            const std::function<Stick()>& stick) {
    std::vector<engine::Vector3> corners;
    engine::NavMesh::CalculatePath(from, target, corners);
    engine::Vector3 next = target;
    // Corners within onTarget count as passed; if none is left, or the path is empty, the walk
    // heads straight for the target.
    for (const engine::Vector3& c : corners) {
        engine::Vector3 d = c - from;
        d.y = 0;
        if (glm::length(d) > onTarget) {
            next = c;
            break;
        }
    }
    engine::Vector3 d = next - from;
    d.y = 0;
    const float toGoal = glm::length(engine::Vector3(target.x - from.x, 0, target.z - from.z));
    const float len = glm::length(d);
    // The len test also keeps the division below from dividing by zero.
    if (toGoal <= onTarget || len < 1e-4f) {
        player.ReleaseHold();
        return false;
    }
    // Full speed far off, gentler near the goal so it stops on the pad.
    const float push = std::clamp(toGoal / 1.5f, 0.3f, 1.0f);
    const engine::Vector2 dir(d.x / len, d.z / len);
    const Stick at = stick();
    // At 0.9 from the goal push is 0.6, an offset of 30; it stays between 15 and 50.
    player.Hold(at.downAt, at.base + dir * (50.0f * push));
    return true;
}

} // namespace autoplay::walking
