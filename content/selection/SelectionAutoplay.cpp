#include "content/selection/SelectionAutoplay.h"

#include "content/selection/SelectionContent.h"
#include "content/skins/SkinsContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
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

int lastShopDay = -1;    // the day the shop was seen open
int lastNewGameDay = -1; // the day the new-game panel was seen open
int pagedOnDay = -1;
double coveredSince = -1; // when a button the menu offers was first found covered
// The outfit offer on screen was already tried with its ad: a player who got
// "Try Later" (or skipped the ad) takes the other choice instead of asking again.
bool outfitAdTried = false;
// The same for a class offered only for an ad: after one try, another class.
bool classAdTried = false;

// Real seconds to wait for a covered menu button (the ad-break notice lasts 1.5 s).
constexpr double kPatience = 6.0;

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

// A menu button that is up: tap it, or, while something covers it for a
// moment, keep the turn and wait rather than move on without it. False when
// the button is not offered or the wait is over.
bool TapOrWait(const Hooks& h, std::string_view name) {
    engine::Button* b = Find(name);
    if (!b) return false;
    if (h.tap(b)) {
        coveredSince = -1;
        return true;
    }
    const double now = engine::Time::unscaledTime();
    if (coveredSince < 0) coveredSince = now;
    if (now - coveredSince < kPatience) return true;
    coveredSince = -1;
    return false;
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

bool AffordsNextGame(const NewGamePanel& ng) {
    for (const LevelSpriteData& entry : ng.data)
        if (!entry.IsUnlocked()) return GameData::Cash() >= entry.price;
    return false;
}

} // namespace

void Reset() {
    lastShopDay = lastNewGameDay = pagedOnDay = -1;
    coveredSince = -1;
    outfitAdTried = classAdTried = false;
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
        if (cs->OfferNeedsAd()) {
            if (classAdTried) return TapNamed(h, names::ClassNext) || TapNamed(h, names::ClassPrev);
            if (!TapNamed(h, names::TakeClass)) return false;
            classAdTried = true;
            return true;
        }
        return TapNamed(h, names::TakeClass);
    }
    classAdTried = false;

    // The outfit pop-up and the next-level panel's offer: unlock (an ad) once,
    // else pass. The offer counts as new again once it has left the screen.
    const bool popupOffer = Find(skins::names::UnlockOutfit) != nullptr;
    const bool panelOffer = Find(skins::names::NextLevelUnlockOutfit) != nullptr;
    if (!popupOffer && !panelOffer) outfitAdTried = false;
    if (popupOffer && !outfitAdTried && TapNamed(h, skins::names::UnlockOutfit)) {
        outfitAdTried = true;
        return true;
    }
    if (TapNamed(h, skins::names::MissOut)) return true;
    if (panelOffer && !outfitAdTried && TapNamed(h, skins::names::NextLevelUnlockOutfit)) {
        outfitAdTried = true;
        return true;
    }

    if (Shop* shop = Shop::Instance.get(); shop && shop->shopPanel && shop->shopPanel->activeInHierarchy()) {
        lastShopDay = day;
        return ShopStep(h, *shop);
    }

    // The new-game panel: unlock what the cash covers, then leave.
    if (auto* ng = dynamic_cast<NewGamePanel*>(gm->newGamePanel.get())) {
        const bool open = ng->scrolling() || (ng->fadePanel && ng->fadePanel->activeInHierarchy()) ||
                          (ng->commingSoonPanel && ng->commingSoonPanel->activeInHierarchy()) ||
                          (ng->newGamePricePanel && ng->newGamePricePanel->activeInHierarchy());
        if (open) lastNewGameDay = day;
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

    // The end-of-day menu: look at the new games once a day, then the shop once
    // a day. Each counts as done only once its panel was seen open, so a tap
    // that something covered (the shop's ad-break notice) is tried again.
    // A mini-game the cash covers comes before the shop (leaving the new-game
    // panel starts the next day).
    if (gm->ShopMenuPanel && gm->ShopMenuPanel->activeInHierarchy()) {
        auto* ng = dynamic_cast<NewGamePanel*>(gm->newGamePanel.get());
        const bool gameFirst = ng && AffordsNextGame(*ng);
        for (int pass = 0; pass < 2; ++pass) {
            const bool newGame = (pass == 0) == gameFirst;
            int& seen = newGame ? lastNewGameDay : lastShopDay;
            if (seen == day) continue;
            if (TapOrWait(h, newGame ? names::NewGame : skins::names::OpenShop)) return true;
            seen = day; // not offered, or covered for too long
        }
    }
    return false;
}

} // namespace content::selection::autoplay
