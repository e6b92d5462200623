/*
 * Sells outfits for cash or for a watched ad. Opening the panel lays both teachers' outfits over
 * the tiles; SetCandidate then makes one tile the pick in currentItem, and the buy and video
 * buttons act on that pick. Both ways of paying end in UnlockAndSelectCandidate, which stores the
 * unlock before SelectSkin puts the outfit on and clears the pick.
 */
#include "game/skins/Shop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/progress/GameData.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "game/skins/SkinUiItem.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"
#include "services/ZPRemoteConfig.h"

engine::Ref<Shop> Shop::Instance;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

} // namespace

void Shop::Awake() {
    Instance = this;
}

void Shop::OnDestroy() {
    // Awake takes Instance over without a check, so a newer shop may already hold it and must not
    // be cleared here.
    if (Instance.get() == this) Instance.Reset();
}

void Shop::ClickFeedback() {
    SoundManager::PlayButtonClick();
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
}

void Shop::OpenShopPanel() {
    SetActive(shopPanel, true);
    SetUpUI();
    // Nothing is picked yet, so both ways to pay stay hidden until SetCandidate.
    SetActive(watchVideoButton, false);
    SetActive(buyButton, false);
}

void Shop::SetUpUI() {
    std::vector<const Skin*> all;
    // The female teacher's outfits come first: with 3 and 2 outfits, tiles 0 to 2 are hers, 3 and
    // 4 his, and further tiles are hidden.
    for (Teacher* t : {femaleTeach.get(), maleTeach.get()})
        if (t)
            for (const Skin& s : t->skins)
                all.push_back(&s);
    if (all.size() > uiItems.size())
        engine::Log::WarningOnce("Shop.tiles",
                                 "Shop: " + std::to_string(all.size()) + " outfits but only " +
                                     std::to_string(uiItems.size()) + " tiles",
                                 this);
    currentItem.Reset();
    for (std::size_t i = 0; i < uiItems.size(); ++i) {
        SkinUiItem* item = uiItems[i].get();
        if (!item) continue;
        item->gameObject()->SetActive(i < all.size());
        if (i < all.size()) item->SetUpUI(*all[i]);
    }
}

void Shop::UpdateUiItems() {
    for (auto& item : uiItems)
        if (item) item->UpdateUi();
}

// Marks one tile as the pick after clearing the mark on all of them, so two are never marked. The
// item must not be null.
void Shop::SetCandidate(SkinUiItem* item) {
    for (auto& other : uiItems)
        if (other) {
            other->Seletected = false;
            SetActive(other->outline, false);
        }
    item->Seletected = true;
    SetActive(buyButton, true);
    SetActive(watchVideoButton, true);
    if (priceText) priceText->SetText("$" + std::to_string(item->skin.price));
    currentItem = item;
    UpdateUiItems();
}

void Shop::BuyButton() {
    ClickFeedback();
    SkinUiItem* item = currentItem.get();
    if (!item) return;
    if (item->skin.isUnlocked()) {
        SelectSkin(item); // owned already (bought elsewhere): just wear it, never charge
        return;
    }
    const int price = item->skin.price;
    // Cash equal to the price is enough: 500 buys a 500 outfit and leaves 0.
    if (GameData::Cash() < price) return;
    GameData::SetCash(GameData::Cash() - price);
    UnlockAndSelectCandidate();
}

void Shop::WatchVideoButton() {
    ClickFeedback();
    if (!currentItem) return;
    // The callback may come after the shop is gone, hence the Ref; the pick is read again at that
    // moment.
    AdsManager::ShowRewardedAd(kWatchVideoPlacement, [self = engine::Ref<Shop>(this)] {
        if (self) self->UnlockAndSelectCandidate();
    });
}

void Shop::UnlockAndSelectCandidate() {
    SkinUiItem* item = currentItem.get();
    if (!item) return;
    item->skin.SetIsUnlocked(true);
    SelectSkin(item);
}

void Shop::SelectSkin(SkinUiItem* item) {
    if (!item) return;
    const Skin& skin = item->skin;
    // The teacher first: the index write refreshes every figure.
    GameData::SetCharacterType(skin.type);
    if (priceText) priceText->SetText("$" + std::to_string(skin.price));
    for (auto& other : uiItems)
        if (other) {
            other->Seletected = false;
            SetActive(other->outline, false);
            SetActive(other->checkMark, false);
        }
    // With no pick left, another press on either button returns before charging or showing an ad.
    currentItem.Reset();
    Teacher::SetCurrentSkinIndex(skin.name);
    // Raised after the teacher and outfit are stored, so listeners read the new choice.
    OnSkinChange.Invoke();
    SetActive(buyButton, false);
    SetActive(watchVideoButton, false);
    UpdateUiItems();
}

void Shop::CloseShopPanel() {
    SetActive(shopPanel, false);
    if (ZPRemoteConfig::InterShopClose) AdsManager::ShowInterstitilAd("Shop_clos", true);
}
