/*
 * Sells one room at a time. Opening the panel records the room, its index and its price; paying by
 * cash or by ad then checks that room again and ends in the same unlock step. Cash is deducted
 * just before that step, while the ad route leaves the balance alone. The joystick is hidden when
 * the offer opens and returns through cancelling or the reset after the unlock.
 */
#include "idle/IdleClassShop.h"

#include "idle/ClassRoom.h"
#include "idle/IdleGameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/GameData.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "services/AdsManager.h"
#include "services/FBAnalytics.h"

int IdleClassShop::unlockedThisRun = 0;

namespace {
// The offer's title term is this followed by the room's name ("Unlock Food").
const std::string kUnlockPrefix = "Unlock ";
} // namespace

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void ClickFeedback() {
    SoundManager::PlayButtonClick();
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
}
} // namespace

void IdleClassShop::OpenClassUnlockPanel(ClassRoom* room, ClassStatus classStatus) {
    const int i = static_cast<int>(classStatus);
    // Rejected before anything is stored, so a bad call leaves an earlier offer intact. The array
    // lookups here and the event name in Unlock rely on this range.
    if (!room || i < 0 || i >= kClassCount) return;
    currentClass = room;
    indexClassStatusPanel = i;
    Show(panelUnlockClass, true);
    Show(panelJoyStick, false);
    if (imgClass) imgClass->SetSprite(classSprite[static_cast<std::size_t>(i)]);
    if (textClassName) textClassName->SetTerm(kUnlockPrefix + className[static_cast<std::size_t>(i)]);
    // UnlockClass charges this stored value, so the player pays the price shown.
    ItemPrice = classPrice[static_cast<std::size_t>(i)];
    if (textClassPrice) textClassPrice->SetText(std::to_string(ItemPrice));
}

bool IdleClassShop::OfferStillValid() {
    if (currentClass && currentClass->isClassLock()) return true;
    engine::Log::Warning("IdleClassShop: that room is already open; nothing to buy", this);
    CancelUnlockClass();
    return false;
}

void IdleClassShop::UnlockClass() {
    ClickFeedback();
    if (!OfferStillValid()) return;
    // An exact balance is enough: 200 buys a room at 200 and leaves 0. With 199 the notice opens
    // over the offer, which stays open.
    if (GameData::Cash() < ItemPrice) {
        Show(panelEnoughClass, true);
        return;
    }
    GameData::SetCash(GameData::Cash() - ItemPrice);
    if (IdleGameController::Instance) IdleGameController::Instance->SetPrice();
    Unlock();
}

void IdleClassShop::OnClickUnlockReword() {
    // Checked before the ad so none is watched for an open room, and again in RewordOnUnlock
    // because the room can change while the ad plays.
    if (!OfferStillValid()) return;
    AdsManager::ShowRewardedAd("schl_clas_unlk", [self = engine::Ref<IdleClassShop>(this)] {
        if (!self) return;
        Show(self->panelEnoughClass, false);
        self->RewordOnUnlock();
    });
}

void IdleClassShop::RewordOnUnlock() {
    ClickFeedback();
    if (!OfferStillValid()) return;
    Unlock();
}

// The unlock is stored with the payment, so nothing that happens during the
// sequence (a freeze, a scene change) can lose a paid room.
void IdleClassShop::Unlock() {
    // Used without a null test: both callers have just passed OfferStillValid.
    ClassRoom* room = currentClass.get();
    room->StoreUnlocked();
    ++unlockedThisRun;
    Show(panelUnlockClass, false);
    FBAnalytics::CustomEvent(classEventName[static_cast<std::size_t>(indexClassStatusPanel)] + "_unlocked");
    StartCoroutine(room->UnlockClassRoutine());
    if (IdleGameController::Instance) IdleGameController::Instance->ShowHomeTutorial();
}

void IdleClassShop::CancelUnlockClass() {
    Show(panelEnoughClass, false);
    Show(panelUnlockClass, false);
    Show(panelJoyStick, true);
}

void IdleClassShop::ResetAfterUnlockClass() {
    Show(panelUnlockClass, false);
    Show(panelJoyStick, true);
}
