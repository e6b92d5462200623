#include "content/selection/SelectionAutoplay.h"

#include "content/selection/SelectionContent.h"
#include "content/skins/SkinsContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameData.h"
#include "game/selection/ClassSelection.h"
#include "game/selection/NewGamePanel.h"
#include "game/skins/Shop.h"
#include "game/skins/SkinUiItem.h"
#include "game/skins/SkinUnlockPopup.h"

#include <string_view>

namespace content::selection::autoplay {
namespace {

int lastShopDay = -1;
int lastNewGameDay = -1;
int pagedOnDay = -1;

engine::Button* Find(std::string_view name) {
    for (engine::Button* b : engine::Runtime::Current().FindObjectsOfType<engine::Button>())
        if (b->gameObject()->name() == name && b->gameObject()->activeInHierarchy() && b->interactable())
            return b;
    return nullptr;
}

bool TapNamed(const Hooks& h, std::string_view name) {
    engine::Button* b = Find(name);
    return b && h.tap(b);
}

bool ShopStep(const Hooks& h, Shop& shop) {
    if (shop.buyButton && shop.buyButton->activeInHierarchy() && shop.currentItem &&
        GameData::Cash() >= shop.currentItem->skin.price)
        return TapNamed(h, skins::names::Buy);
    // The cheapest locked outfit the cash covers, of either teacher.
    SkinUiItem* best = nullptr;
    for (auto& item : shop.uiItems)
        if (item && item->gameObject()->activeInHierarchy() && !item->skin.isUnlocked() &&
            item->skin.price <= GameData::Cash() && (!best || item->skin.price < best->skin.price))
            best = item.get();
    if (best && !best->Seletected)
        if (auto* b = best->GetComponent<engine::Button>(); b && h.tap(b)) return true;
    return TapNamed(h, skins::names::CloseShop);
}

} // namespace

void Reset() {
    lastShopDay = lastNewGameDay = pagedOnDay = -1;
}

bool Step(const Hooks& h) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !h.tap || !h.chance) return false;
    const int day = GameManager::PreviewDayNum();

    // First run: a teacher, by either button.
    if (TapNamed(h, h.chance() < 0.5 ? names::MaleButton : names::FemaleButton)) return true;
    if (TapNamed(h, names::ConfirmTeacher)) return true;

    // Class selection: look at another offer once a day now and then, then take the one shown.
    if (auto* cs = dynamic_cast<ClassSelection*>(gm->classSelection.get());
        cs && cs->gameObject()->activeInHierarchy()) {
        if (pagedOnDay != day && h.chance() < 0.5 && TapNamed(h, names::ClassNext)) {
            pagedOnDay = day;
            return true;
        }
        pagedOnDay = day;
        return TapNamed(h, names::TakeClass);
    }

    // The outfit pop-up and the next-level panel's offer: unlock (an ad), else pass.
    if (TapNamed(h, skins::names::UnlockOutfit)) return true;
    if (TapNamed(h, skins::names::MissOut)) return true;
    if (TapNamed(h, skins::names::NextLevelUnlockOutfit)) return true;

    if (Shop* shop = Shop::Instance.get(); shop && shop->shopPanel && shop->shopPanel->activeInHierarchy())
        return ShopStep(h, *shop);

    // The new-game panel: unlock what the cash covers, then leave.
    if (auto* ng = dynamic_cast<NewGamePanel*>(gm->newGamePanel.get())) {
        if (ng->scrolling()) return false;
        if (TapNamed(h, names::UnlockNewGame)) return true;
        if (ng->fadePanel && ng->fadePanel->activeInHierarchy() && TapNamed(h, names::NewGameContinue))
            return true;
        if (ng->commingSoonPanel && ng->commingSoonPanel->activeInHierarchy() &&
            TapNamed(h, names::NewGameContinue))
            return true;
        if (ng->newGamePricePanel && ng->newGamePricePanel->activeInHierarchy() &&
            TapNamed(h, names::NewGameContinue))
            return true;
    }

    // The end-of-day menu: shop once a day, look at the new games once a day.
    if (gm->ShopMenuPanel && gm->ShopMenuPanel->activeInHierarchy()) {
        if (lastShopDay != day) {
            lastShopDay = day;
            if (TapNamed(h, skins::names::OpenShop)) return true;
        }
        if (lastNewGameDay != day) {
            lastNewGameDay = day;
            if (TapNamed(h, names::NewGame)) return true;
        }
    }
    return false;
}

} // namespace content::selection::autoplay
