/*
 * Runs a pay station from the payer's arrival to the unlock event. Enter records one payer and
 * queues others, and Update waits until that payer is interactable before StartDraining begins a
 * tween. The tween calls SpendMoney with a running total, which takes the payment, refreshes the
 * display and, at the full price, fires the event. Leaving or disabling stops the tween but keeps
 * the amount collected, so a later payer continues from there.
 */
#include "hopper/Interactables/Unlocker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hopper/Helpers/ItemUtil.h"
#include "hopper/Helpers/TweenHelper.h"
#include "hopper/Items/Item.h"
#include "hopper/Storage/Inventory.h"

#include <algorithm>

namespace Hopper::Interactables {

namespace {
// Seconds between tests of whether the payer is standing still.
constexpr float kStillCheck = 0.1f;

Storage::Inventory* InventoryOf(engine::Collider& other) {
    return other.gameObject()->GetComponentInParent<Storage::Inventory>();
}
} // namespace

void Unlocker::Awake() {
    SetRequiredResource(_requiredResourceAmount);
}

// The collected amount and the previous step must be cleared together, because SpendMoney adds
// differences between running totals.
void Unlocker::SetRequiredResource(int amount) {
    _requiredResourceAmount = amount;
    _collectedResource = 0;
    _previousResourceSpentAmount = 0;
    _spawnCount = 0;
    if (_progressBar) _progressBar->SetFillAmount(0);
    if (_resourceCountText) _resourceCountText->SetText(std::to_string(amount));
}

void Unlocker::OnTriggerEnter(engine::Collider& other) {
    Enter(InventoryOf(other));
}

void Unlocker::OnTriggerExit(engine::Collider& other) {
    Leave(InventoryOf(other));
}

void Unlocker::Enter(Storage::Inventory* inv) {
    if (!inv) return;
    // One payer at a time: a second one waits its turn instead of taking over the drain.
    if (_inventory && _inventory.get() != inv) {
        // Several colliders of one inventory may enter, so it is queued only once.
        if (std::none_of(waiting_.begin(), waiting_.end(), [inv](auto& r) { return r.get() == inv; }))
            waiting_.push_back(engine::Ref<Storage::Inventory>(inv));
        return;
    }
    _inventory = inv;
    waitingForStill_ = true;
    waitClock_ = kStillCheck; // test at once
}

void Unlocker::Leave(Storage::Inventory* inv) {
    if (!inv) return;
    std::erase_if(waiting_, [inv](auto& r) { return !r || r.get() == inv; });
    // A waiting inventory that leaves only gives up its place. The code below is for the current
    // payer, whose departure hands the station to the front of the queue.
    if (_inventory.get() != inv) return;
    StopDraining();
    waitingForStill_ = false;
    _inventory.Reset();
    if (!waiting_.empty()) {
        _inventory = waiting_.front();
        waiting_.erase(waiting_.begin());
        waitingForStill_ = true;
        waitClock_ = kStillCheck;
    }
}

void Unlocker::OnDisable() {
    StopDraining();
    waitingForStill_ = false;
}

void Unlocker::Update() {
    if (!waitingForStill_ || !_inventory) return;
    waitClock_ += engine::Time::deltaTime();
    if (waitClock_ < kStillCheck) return;
    waitClock_ = 0;
    if (!_inventory->Interactable()) return; // moving: test again in 0.1 s
    waitingForStill_ = false;
    StartDraining();
}

void Unlocker::StartDraining() {
    const int price = _requiredResourceAmount;
    // A free unlocker opens as soon as the payer stands on it (no 0 ÷ 0 on the way).
    if (price <= 0) {
        // With price 0, SpendMoney skips the payment block, finds 0 collected against 0 and
        // unlocks.
        _collectedResource = price;
        SpendMoney(price + 1);
        return;
    }
    const int have = _requiredResource && _requiredResource->Variable
                         ? std::max(0, _requiredResource->Variable->RuntimeValue())
                         : 0;
    // The collected amount is passed in so an interrupted payment can go on. The callback holds a
    // Ref because the tween could outlive this object.
    _spendingTween = Helpers::TweenHelper::SpendResource(price, _collectedResource, have, _spendingDuration,
                                                         _spendingSpeedCurve,
                                                         [self = engine::Ref<Unlocker>(this)](int x) {
                                                             if (self) self->SpendMoney(x);
                                                         })
                         .SetTarget(this);
}

void Unlocker::StopDraining() {
    if (_spendingTween.IsActive()) _spendingTween.Kill();
    _spendingTween = {};
}

// Only transforms with an Item component jump. They go to the jump point, or to this object if
// none is set.
void Unlocker::JumpIn(engine::Transform* t) {
    if (!t) return;
    const engine::Vector3 to = _jumpPoint ? _jumpPoint->position() : transform()->position();
    if (auto* item = t->GetComponent<Items::Item>())
        Helpers::ItemUtil::JumpToDisappearIntoPool(item, to, _jumpHeight, 1, _jumpDuration);
}

void Unlocker::SpendMoney(int x) {
    const int price = _requiredResourceAmount;
    if (price > 0) {
        if (x == _previousResourceSpentAmount) return;
        // x is the total so far, so only the difference is charged: going from 10 to 14 takes 4
        // from the counter.
        const int d = x - _previousResourceSpentAmount;
        Items::Item* item = nullptr;
        const Items::ItemDefinition* def = _requiredResource.get();
        if (_inventory && def && _inventory->TryRemove(def, item)) {
            // Ends motion already running on the item, which would compete with the jump.
            engine::Tweens::Kill(item->transform());
            JumpIn(item->transform());
            for (int k = 1; k < d && _inventory->TryRemove(def, item); ++k) {
                engine::Tweens::Kill(item->transform());
                JumpIn(item->transform());
            }
        } else if (def) {
            if (def->Variable) def->Variable->SetRuntimeValue(def->Variable->RuntimeValue() - d);
            const int rate = std::clamp(_visualFeedbackSpawnRate, 1, VISUAL_FEEDBACK_SPAWN_RATE_MAX);
            // A higher rate means fewer steps between flying icons: 20 gives one per 21 steps, 40
            // gives one per step.
            if (++_spawnCount >= VISUAL_FEEDBACK_SPAWN_RATE_MAX + 1 - rate) {
                _spawnCount = 0;
                if (Items::Item* flying = def->Pool ? def->Pool->Get() : nullptr) {
                    flying->transform()->SetPosition(_inventory ? _inventory->transform()->position()
                                                                : transform()->position());
                    JumpIn(flying->transform());
                }
            }
        }
        _collectedResource += d;
        _previousResourceSpentAmount = x;
    }
    ShowProgress();
    if (_collectedResource < price) return;
    // Must come before the reset below, or the old tween could go on paying towards the new cycle.
    StopDraining();
    _onUnlocked.Invoke();
    if (_workMultipleTimes) {
        SetRequiredResource(price);
        // The payer is still standing here and no new trigger entry is due, so the stillness test
        // is restarted by hand.
        if (_inventory) {
            waitingForStill_ = true;
            waitClock_ = kStillCheck;
        }
    } else {
        gameObject()->SetActive(false);
    }
}

// The label stops at 0 and the bar at full. A price of 0 or less shows a full bar without
// dividing.
void Unlocker::ShowProgress() {
    const int price = _requiredResourceAmount;
    if (_resourceCountText)
        _resourceCountText->SetText(std::to_string(std::max(0, price - _collectedResource)));
    if (_progressBar)
        _progressBar->SetFillAmount(price > 0 ? std::min(1.0f, static_cast<float>(_collectedResource) / price)
                                              : 1.0f);
}

// Counts calls, not callers, so one unlocker firing twice counts as two.
void MultipleUnlocker::Unlock() {
    ++_currentUnlocked;
    if (_currentUnlocked >= _unlockerCount) _onUnlocked.Invoke();
}

} // namespace Hopper::Interactables
