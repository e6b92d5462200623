/*
 * Shows the swap button once the current teacher has two unlocked outfits, with the unlocked count
 * and the picture of the outfit a tap would put on. The shop's OnSkinChange triggers the refresh
 * while enabled; a tap stores the new index itself and then redraws.
 */
#include "game/skins/SkinSwapButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "game/skins/Shop.h"
#include "game/skins/Teacher.h"

Teacher* SkinSwapButton::Current() const {
    return CurrentTeacherOf(maleTeach.get(), femaleTeach.get());
}

int SkinSwapButton::totalSkins() const {
    Teacher* t = Current();
    return t ? static_cast<int>(t->skins.size()) : 0;
}

int SkinSwapButton::unlockedSkins() const {
    Teacher* t = Current();
    return t ? SkinRules::UnlockedCount(t->skins) : 0;
}

// With outfits 0, 2 and 3 of four unlocked, wearing 2 gives 3 and wearing 3 wraps round to 0.
SkinRules::UnlockedPick SkinSwapButton::NextUnlockedSkin() const {
    Teacher* t = Current();
    return t ? SkinRules::NextUnlockedSkin(t->skins, Teacher::CurrentSkinIndex()) : SkinRules::UnlockedPick{};
}

void SkinSwapButton::OnEnable() {
    // Refreshes at once, as shop changes made while disabled were not heard.
    SkinChanged();
    if (Shop::Instance)
        shopChanged_ = engine::Subscription(Shop::Instance->OnSkinChange, [this] { SkinChanged(); });
}

void SkinSwapButton::OnDisable() {
    shopChanged_.Reset();
}

void SkinSwapButton::SkinChanged() {
    const bool show = unlockedSkins() >= 2;
    if (skinSwapButton) skinSwapButton->gameObject()->SetActive(show);
    if (show) UpdateUi();
}

void SkinSwapButton::UpdateUi() {
    if (skinCountText)
        skinCountText->SetText(std::to_string(unlockedSkins()) + "/" + std::to_string(totalSkins()));
    const SkinRules::UnlockedPick next = NextUnlockedSkin();
    if (skinImg && next.skin) skinImg->SetSprite(next.skin->buttonSprite);
}

void SkinSwapButton::OnClick() {
    SoundManager::PlayButtonClick();
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
    const SkinRules::UnlockedPick next = NextUnlockedSkin();
    if (!next.skin) return; // nothing else to wear
    // Must precede UpdateUi, which works out the following outfit from the stored index.
    Teacher::SetCurrentSkinIndex(next.index);
    UpdateUi();
}
