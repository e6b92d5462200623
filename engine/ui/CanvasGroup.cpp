/*
 * Combines the canvas groups on an object and above it into one alpha and two yes/no answers. The
 * three queries share one upward walk, and with no group in effect they give alpha 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include "engine/core/Math.h"

#include <cmath>

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    alpha_ = std::isnan(a) ? 0.0f : math::Clamp01(a);
}

namespace {
template <class F> void ForEachGroup(const GameObject* go, F&& f) {
    // A null object has no chain to walk, so f never runs.
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled() || g->pendingDestroy()) continue;
            // A group that ignores its parents still counts itself before the walk ends. A skipped
            // group can't end it.
            if (!f(*g) || g->ignoreParentGroups()) return;
        }
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    // The assignment doubles as the return value, so the first group that refuses stops the walk.
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.interactable(); });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts(); });
    return ok;
}

} // namespace engine
