/*
 * Keeps a fighter's bar between 0 and 1 as callers raise or drain it by rate times frame time, and
 * latches isComplete at full, after which neither call changes it.
 */
#include "game/levels/discipline/breakfight/FightingStudent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>

void FightingStudent::SetFill(float value) {
    fill_ = std::clamp(value, 0.0f, 1.0f);
    if (filler) filler->SetFillAmount(fill_);
}

void FightingStudent::FillbarIncrease(float rate, const std::function<void()>& onComplete) {
    if (isComplete || fill_ >= 1) return;
    SetFill(fill_ + engine::Time::deltaTime() * rate);
    if (fill_ < 1) return;
    // Set before onComplete, so a handler that checks the group already counts this fighter.
    isComplete = true;
    if (fillbarCheckmark) fillbarCheckmark->gameObject()->SetActive(true);
    if (onComplete) onComplete();
}

void FightingStudent::FillbarDeplete(float rate) {
    if (fill_ > 0 && !isComplete) SetFill(fill_ - engine::Time::deltaTime() * rate);
}
