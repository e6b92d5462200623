/*
 * Handles three pieces of the cash display: the case the player walks onto, the reuse of cash
 * bundles and the cash label. Touching an available case opens the controller's panel and records
 * that case as the current one; DisableCase then hides it and schedules its return. Bundles go out
 * through GetCash and must come back through ReturnCash to be reused. The label redraws itself
 * from GameData.
 */
#include "idle/CashCase.h"

#include "idle/IdleGameController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/progress/GameData.h"

engine::Ref<CashPooling> CashPooling::Instance;

namespace {
bool IsPlayer(engine::Collider& other) {
    return other.gameObject()->CompareTag("Player");
}
} // namespace

// ---- the case --------------------------------------------------------------------

engine::GameObject* CashCase::Model() const {
    return transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject() : nullptr;
}

void CashCase::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other) || !isCashCaseAvailable) return;
    IdleGameController* c = IdleGameController::Instance.get();
    if (!c) return;
    if (c->panelCashCase) c->panelCashCase->SetActive(true);
    c->currentCasecase = this;
}

// Availability is not tested here, so the panel also closes when the case was used up while the
// player stood on it.
void CashCase::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    IdleGameController* c = IdleGameController::Instance.get();
    if (c && c->panelCashCase) c->panelCashCase->SetActive(false);
}

void CashCase::DisableCase() {
    if (engine::GameObject* m = Model()) m->SetActive(false);
    isCashCaseAvailable = false;
    // The callback holds a Ref and tests it, because the case may be gone before the cooldown
    // ends.
    engine::Tweens::DelayedCall(
        kCooldown,
        [self = engine::Ref<CashCase>(this)] {
            if (self) self->UnableCase();
        },
        false)
        .SetTarget(this);
}

void CashCase::UnableCase() {
    if (engine::GameObject* m = Model()) m->SetActive(true);
    isCashCaseAvailable = true;
}

// ---- the pool ----------------------------------------------------------------------

void CashPooling::Awake() {
    Instance = this;
}

void CashPooling::OnDestroy() {
    // Cleared only if it still points here, so a late destroy cannot wipe out a newer pool.
    if (Instance.get() == this) Instance = nullptr;
}

engine::GameObject* CashPooling::GetCash() {
    // Drops entries whose bundle no longer exists, until a live one is in front or the queue is
    // empty.
    while (!pool.empty() && !pool.front())
        pool.pop();
    engine::GameObject* cash = nullptr;
    if (!pool.empty()) {
        cash = pool.front().get();
        pool.pop();
        cash->SetActive(true);
    } else if (cashTemplate) {
        cash = cashTemplate.Instantiate(activeParent.get());
    }
    // A reused bundle still hangs under inactiveParent, where ReturnCash put it.
    if (cash) cash->transform()->SetParent(activeParent.get());
    return cash;
}

void CashPooling::ReturnCash(engine::GameObject* cash) {
    if (!cash) return;
    cash->SetActive(false);
    cash->transform()->SetParent(inactiveParent.get());
    pool.push(cash);
}

// ---- the label -----------------------------------------------------------------------

void CashBar::OnEnable() {
    cashUpdate_ = engine::Subscription(GameData::OnCashUpdate(), [this] { Show(); });
    // Updates are not heard while disabled, so the text is brought up to date at once.
    Show();
}

void CashBar::OnDisable() {
    cashUpdate_.Reset();
}

void CashBar::Show() {
    if (cashText) cashText->SetText("$" + std::to_string(GameData::Cash()));
}
