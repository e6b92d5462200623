/*
 * Shows a class's progress as a bar that grows by one task's share per call. Setup must run before
 * Fill: it places the segments, stores the total that Fill divides by and returns the count to
 * zero. Fill then tweens the main bar to the new share and switches the bell on at the last task.
 */
#include "game/level/BellBar.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

#include <algorithm>

void BellBar::Setup(int fills) {
    if (fills < 0) {
        engine::Log::Warning("BellBar: Setup(" + std::to_string(fills) + ") has no tasks; using 0", this);
        fills = 0;
    }
    totalFills = fills;
    fillCount_ = 0;
    lastFill = 0;
    for (int i = 0; i < fills; ++i) {
        if (!fillBarUnit) break;
        engine::GameObject* unit = fillBarUnit.Instantiate(fillBarUnitParent.get());
        if (!unit) continue;
        unit->SetActive(true);
        engine::Transform* first = unit->transform()->GetChild(0);
        // The image is looked up on the unit's first child, so a unit without one stays in the
        // scene but is not added to fillers.
        engine::Image* img = first ? first->gameObject()->GetComponent<engine::Image>() : nullptr;
        if (!img) continue;
        fillers.push_back(img);
        img->SetFillAmount(0);
        img->gameObject()->SetActive(true);
    }
}

void BellBar::Fill(int /*fillNum*/) {
    if (totalFills <= 0) {
        engine::Log::WarningOnce("BellBar.noTasks", "BellBar: Fill called on a bar set up with no tasks",
                                 this);
        return;
    }
    // Counted in whole tasks, so the bar is exactly full on the last one
    // (adding 1/n in floating point can fall short of 1).
    ++fillCount_;
    // With 4 tasks the third call gives 0.75; calls past the fourth stay at 1 because the count is
    // capped here.
    lastFill = static_cast<float>(std::min(fillCount_, totalFills)) / static_cast<float>(totalFills);
    // Equality lets the bell object be switched on by the completing call alone, not again by
    // later ones.
    if (fillCount_ == totalFills && bellSound) bellSound->SetActive(true);
    if (!fillBar) return;
    engine::Image* img = fillBar.get();
    engine::Tweens::To<float>([img] { return img->fillAmount(); }, [img](float v) { img->SetFillAmount(v); },
                              lastFill, kFillSeconds)
        .SetTarget(img);
}
