/*
 * Sells a decoration to a player who stands in its trigger. Entering starts a loop that throws
 * pooled cash at the item, and a note pays when it lands, not when it is thrown. The remaining
 * price and the lock are read from saved preferences under keys for each item, so a part payment
 * survives leaving. At zero the item unlocks and changes its look. Separately, the day start menu
 * shows the chosen teacher and builds the selected room.
 */
#include "idle/ShopItem.h"

#include "idle/CashCase.h"
#include "idle/IdleGameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"

#include <algorithm>

// ---- the stored state -------------------------------------------------------------

std::string ShopItem::LockKey() const {
    return "isDecoreLock" + std::to_string(ItemId);
}

std::string ShopItem::RemainingKey() const {
    // The old shared key plus the id, so an item's own price never collides with the shared entry
    // that Start takes over.
    return std::string(kSharedRemainingKey) + std::to_string(ItemId);
}

bool ShopItem::isDecoreLock() const {
    // An item with nothing stored counts as locked, and remainingPrice likewise falls back to the
    // full price, so a new save needs no setup.
    return engine::PlayerPrefs::GetString(LockKey(), "Yes") == "Yes";
}

void ShopItem::SetIsDecoreLock(bool locked) {
    engine::PlayerPrefs::SetString(LockKey(), locked ? "Yes" : "No");
}

int ShopItem::remainingPrice() const {
    return engine::PlayerPrefs::GetInt(RemainingKey(), totalPrice);
}

void ShopItem::SetRemainingPrice(int value) {
    engine::PlayerPrefs::SetInt(RemainingKey(), value);
}

// ---- the look --------------------------------------------------------------------

void ShopItem::UpdateUI() {
    if (priceText) priceText->SetText("$" + std::to_string(remainingPrice()));
}

void ShopItem::UpdateFill() {
    if (!fillMaterial || totalPrice <= 0) return;
    // Example: 50 left of 200 gives 1 - 0.25 = 0.75. The casts matter, since integer division
    // would give 0 for a part payment, and the test above prevents a division by zero.
    fillMaterial->SetFloat("_FillAmount", 1.0f - float(remainingPrice()) / float(totalPrice));
}

void ShopItem::ShowBought() {
    if (meshRenderer && mtrDecore) meshRenderer->SetSharedMaterial(mtrDecore);
    if (radialEffect) radialEffect->SetActive(false);
    if (priceText) priceText->gameObject()->SetActive(false);
}

void ShopItem::Start() {
    // Older saves kept one remaining price for every item: the first item takes it over, once.
    if (readsSharedRemainingPrice && !engine::PlayerPrefs::HasKey(RemainingKey()) &&
        engine::PlayerPrefs::HasKey(kSharedRemainingKey)) {
        // Limited to this item's own range: an old value of 500 on an item costing 300 becomes
        // 300, and a negative one becomes 0.
        SetRemainingPrice(
            std::clamp(engine::PlayerPrefs::GetInt(kSharedRemainingKey, totalPrice), 0, totalPrice));
        engine::PlayerPrefs::DeleteKey(kSharedRemainingKey);
    }
    // Runs after the takeover above, because the label and the fill read the stored price.
    if (!isDecoreLock()) ShowBought();
    UpdateUI();
    UpdateFill();
}

// ---- paying -------------------------------------------------------------------------

void ShopItem::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !isDecoreLock()) return;
    if (remainingPrice() <= 0 || GameData::Cash() <= 0) return;
    cashStartPoint = other.transform();
    isPlayerInside = true;
    // Entering again replaces the old loop, so two loops never throw at once.
    StopCoroutine(dropRoutine);
    dropRoutine = StartCoroutine(Drops());
}

void ShopItem::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !isDecoreLock()) return;
    isPlayerInside = false;
    // Stops further throws only. Notes already in the air still land and pay.
    StopCoroutine(dropRoutine);
}

engine::Routine ShopItem::Drops() {
    while (isPlayerInside && remainingPrice() > 0 && GameData::Cash() > 0) {
        CashPooling* pool = CashPooling::Instance.get();
        engine::GameObject* cash = pool ? pool->GetCash() : nullptr;
        if (cash && cashStartPoint && cashEndPoint) {
            cash->transform()->SetPosition(cashStartPoint->position() + engine::Vector3(0, 2, 0));
            // A random offset of up to 0.1 on x and z keeps the notes from landing on one exact
            // spot.
            const engine::Vector3 to =
                cashEndPoint->position() +
                engine::Vector3(engine::Random::Range(-0.1f, 0.1f), 0, engine::Random::Range(-0.1f, 0.1f));
            ++inFlight_;
            engine::DOJump(cash->transform(), to, engine::Random::Range(3.5f, 4.0f), 1, kJumpTime)
                .SetEase(engine::Ease::OutQuad)
                .SetTarget(this)
                .OnComplete(
                    [self = engine::Ref<ShopItem>(this), ref = engine::Ref<engine::GameObject>(cash)] {
                        if (self) self->Land(ref.get());
                    });
        }
        // Outside the if on purpose: with no pooled note the loop must still wait, or it would
        // spin without end. It then tries again after the interval.
        co_await engine::wait::Seconds(dropInterval);
    }
}

void ShopItem::Land(engine::GameObject* cash) {
    --inFlight_;
    if (cash && CashPooling::Instance) CashPooling::Instance->ReturnCash(cash);
    // Stops at 0, so the fill ends at 1 and the loop in Drops sees the price as paid.
    const int remaining = std::max(remainingPrice() - cashValuePerDrop, 0);
    SetRemainingPrice(remaining);
    // Never more than the player has: a balance already below zero stays where it is.
    if (IdleGameController::Instance)
        IdleGameController::Instance->DeductFromTotal(cashValuePerDrop);
    else
        GameData::SetCash(GameData::Cash() - std::min(cashValuePerDrop, std::max(GameData::Cash(), 0)));
    UpdateUI();
    UpdateFill();
    // The lock test makes this run once: notes landing after the unlocking one skip the confetti
    // and the change of look.
    if (remaining <= 0 && isDecoreLock()) {
        SetIsDecoreLock(false);
        if (confitte) confitte->SetActive(true);
        ShowBought();
    }
}

// ---- the day start menu ------------------------------------------------------------------

void StartDayMenuController::OnEnable() {
    const bool male = GameData::CharacterType() == CharacterType::Male;
    if (maleTeach) maleTeach->SetActive(male);
    if (femaleTeach) femaleTeach->SetActive(!male);
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (gm->ShopMenuPanel) gm->ShopMenuPanel->SetActive(true);
    if (!roomPos) return;
    // Removes the room from an earlier enable, so reopening the menu doesn't stack two rooms in
    // the same place.
    if (room_) engine::Destroy(room_.get());
    const int index = engine::PlayerPrefs::GetInt(PrefKeys::SelectedClassIndex, 0);
    // A stored index outside the list, or one with an empty template, builds no room.
    if (index >= 0 && index < int(gm->roomTemplates.size()) && gm->roomTemplates[std::size_t(index)])
        room_ = gm->roomTemplates[std::size_t(index)].Instantiate(roomPos->position(), roomPos->rotation(),
                                                                  roomPos.get());
}
