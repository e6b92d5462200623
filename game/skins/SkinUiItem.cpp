/*
 * Draws one shop tile from its own copy of a Skin and routes taps to Shop: an unlocked outfit is
 * selected, a locked one becomes the candidate.
 */
#include "game/skins/SkinUiItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/progress/GameData.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "game/skins/Shop.h"
#include "game/skins/Teacher.h"

bool SkinUiItem::IsWorn() const {
    // The type must match because both teachers share one index: at index 2, the male and the
    // female outfit 2 could otherwise both carry the check mark.
    return skin.isUnlocked() && skin.type == GameData::CharacterType() &&
           skin.name == Teacher::CurrentSkinIndex();
}

void SkinUiItem::SetUpUI(const Skin& skin1) {
    skin = skin1;
    Seletected = false;
    UpdateUi();
}

void SkinUiItem::UpdateUi() {
    if (charImg) charImg->SetSprite(skin.sprite);
    if (lockObj) lockObj->SetActive(!skin.isUnlocked());
    if (checkMark) checkMark->SetActive(IsWorn());
    if (outline) outline->SetActive(Seletected);
}

void SkinUiItem::OnClick() {
    SoundManager::PlayButtonClick();
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
    Shop* shop = Shop::Instance.get();
    if (!shop) return;
    if (skin.isUnlocked())
        shop->SelectSkin(this);
    else
        shop->SetCandidate(this);
}
