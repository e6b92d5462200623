/*
 * Checks how outfits are owned, worn, offered and bought, from the rules on plain lists up to the
 * pop-up, shop, swap button and shipped catalogue. SkinsTest builds both teachers with small
 * numbered outfits, and ShopTest and SwapTest add their own widgets to it. Worn outfit, offered
 * outfit, cash and chosen teacher are static state shared by all these parts, so tests set what
 * they depend on before acting. Timed behaviour is stepped in frames of 1/100 s, and ads are
 * played by a scripted back end where the reward matters.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/settings/Settings.h"
#include "game/skins/Shop.h"
#include "game/skins/SkinCatalogue.h"
#include "game/skins/SkinSwapButton.h"
#include "game/skins/SkinUiItem.h"
#include "game/skins/SkinUnlockPopup.h"
#include "game/skins/Teacher.h"
#include "services/ServiceBackends.h"
#include "tests/game/support/SpineTest.h"

#include <set>

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Ref;

namespace {

// Both teachers with `n` outfits each (outfit 0 owned by default), each with
// a mesh object, plus the pop-up wired to a GameManager.
class SkinsTest : public SpineTest {
protected:
    // The ownership tables below and the layout of the shop tiles both depend on this count.
    static constexpr int n = 4;

    SkinsTest() {
        GameData::SetCharacterType(CharacterType::Male);
        Settings::SetLanguageSet(true);
        gm = MakeManager({MakeDay(2, 0)});
        engine::Runtime::BuildScope scope(rt);
        male = MakeTeacher(CharacterType::Male);
        female = MakeTeacher(CharacterType::Female);
        auto* popGo = GameObject::Create("SkinPopup");
        popup = popGo->AddComponent<SkinUnlockPopup>();
        popup->maleTeach = male;
        popup->femaleTeach = female;
        popup->skinUnlockingPanel = Child(popGo, "Panel");
        popup->unlockButton = Child(popGo, "Unlock");
        popup->missOutButton = Child(popGo, "MissOut");
        popup->sunBurst = Child(popGo, "SunBurst");
        auto* fade = Child(popGo, "Fade");
        popup->fadeBg = fade->AddComponent<engine::Image>();
        popup->skinImg = Child(popGo, "SkinImg")->AddComponent<engine::Image>();
        gm->skins = popup;
    }

    // Children start inactive, so one that is found active later was shown by the code under test.
    static GameObject* Child(GameObject* parent, const char* name) {
        auto* go = GameObject::Create(name, parent->transform());
        go->SetActive(false);
        return go;
    }

    Teacher* MakeTeacher(CharacterType type) {
        auto* go = GameObject::Create(type == CharacterType::Male ? "Male" : "Female");
        auto* t = go->AddComponent<Teacher>();
        // Everything about an outfit follows from its index, so expected values can be worked out
        // in the tests: outfit 2 costs 200, shows "outfit/2" and uses the placement "Skin_2".
        for (int i = 0; i < n; ++i) {
            Skin s;
            s.type = type;
            s.name = i;
            s.price = 100 * i;
            s.isDefault = i == 0;
            s.sprite = "outfit/" + std::to_string(i);
            s.maxPlacement = "Skin_" + std::to_string(i);
            s.meshObj = GameObject::Create("Outfit" + std::to_string(i), go->transform());
            t->skins.push_back(s);
        }
        return t;
    }

    // Writes the state of all n outfits, not just the listed ones, so what an earlier table row
    // unlocked is locked again.
    void Unlock(Teacher* t, std::set<int> owned) {
        for (int i = 0; i < n; ++i)
            t->skins[i].SetIsUnlocked(owned.count(i) > 0);
    }

    GameManager* gm = nullptr;
    Teacher* male = nullptr;
    Teacher* female = nullptr;
    SkinUnlockPopup* popup = nullptr;
};

// The owned outfits, the index on offer now, and the index that should be offered next.
struct LockedCase {
    std::set<int> owned;
    int beingUnlocked;
    int expected;
};

// The search starts after the given index and wraps round. With 0 and 1 owned, 1 leads to 2 and 2
// leads to 3, while 3 passes over 0 and 1 and lands on 2. The given index itself comes last, so it
// is returned only when no other outfit is locked.
TEST_F(SkinsTest, NextLockedSkinNeverOffersAnOwnedOutfit) {
    const LockedCase cases[] = {
        {{0, 1}, 1, 2},       {{0, 1}, 2, 3}, {{0, 1}, 3, 2}, // wraps past the owned 0 and 1
        {{0, 1, 2}, 3, 3},                 // the only locked one is the one being unlocked: offer it again
        {{0, 1, 2, 3}, 1, 0},              // all owned
        {{0, 2, 3}, 1, 1},    {{0}, 7, 1}, // a stored index past the list still lands on a locked one
    };
    for (const LockedCase& c : cases) {
        Unlock(male, c.owned);
        const int got = SkinRules::NextLockedSkin(male->skins, c.beingUnlocked);
        EXPECT_EQ(got, c.expected) << "from " << c.beingUnlocked;
        // With every outfit owned the result is 0, which is not locked, so this check applies only
        // while something is left to unlock.
        if (!SkinRules::AllUnlocked(male->skins)) {
            EXPECT_FALSE(male->skins[got].isUnlocked());
        }
    }
}

struct UnlockedCase {
    std::set<int> owned;
    int worn;
    int expectedIndex; // -1: none
};

// Looks for an owned outfit after the worn one, wrapping at the end. With 0, 2 and 3 owned, 3
// leads to 0, and 0 leads to 2 because 1 is locked. If the worn outfit is the only owned one,
// there is no pick.
TEST_F(SkinsTest, NextUnlockedSkinSkipsTheWornOne) {
    const UnlockedCase cases[] = {
        {{0, 2, 3}, 3, 0},
        {{0, 2, 3}, 0, 2},
        {{0}, 0, -1},
        {{0, 1}, 3, 0}, // worn index locked: the next owned after it
    };
    for (const UnlockedCase& c : cases) {
        Unlock(male, c.owned);
        auto pick = SkinRules::NextUnlockedSkin(male->skins, c.worn);
        // A null skin means no pick, and the index is then not read.
        EXPECT_EQ(pick.skin ? pick.index : -1, c.expectedIndex) << "worn " << c.worn;
    }
}

TEST_F(SkinsTest, OutfitKeysNameTheTeacher) {
    // Both teachers have an outfit 2, so unlocking hers must leave his locked.
    female->skins[2].SetIsUnlocked(true);
    EXPECT_EQ(PlayerPrefs::GetInt("SkinUnlockedFemale2", 0), 1);
    EXPECT_FALSE(male->skins[2].isUnlocked());
    PlayerPrefs::SetInt("SkinUnlockedMale0", 0);
    EXPECT_TRUE(male->skins[0].isUnlocked()); // the default stays owned
    PlayerPrefs::SetInt("SkinUnlockedMale3", 2);
    EXPECT_FALSE(male->skins[3].isUnlocked()); // anything but 1 reads as the default
}

TEST_F(SkinsTest, TeacherShowsOnlyTheWornUnlockedOutfit) {
    Frames(1);
    Unlock(male, {0, 2});
    struct Row {
        int worn;
        int shown; // -1: none
    } rows[] = {{2, 2}, {0, 0}, {3, -1}, {9, -1}};
    // Outfits 0 and 2 are owned. Index 3 is locked and 9 is past the list, and in both cases no
    // mesh may stay visible from the row before.
    for (const Row& r : rows) {
        Teacher::SetCurrentSkinIndex(r.worn); // raises OnUpdateSkin: the figure refreshes
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(male->skins[i].meshObj->activeSelf(), i == r.shown)
                << "worn " << r.worn << " outfit " << i;
    }
    // A disabled figure no longer listens.
    Teacher::SetCurrentSkinIndex(0);
    male->gameObject()->SetActive(false);
    // Outfit 2 is owned, so a listening figure would switch to it. Outfit 0 staying visible shows
    // that the disabled one did not react.
    Teacher::SetCurrentSkinIndex(2);
    EXPECT_TRUE(male->skins[0].meshObj->activeSelf());
}

TEST_F(SkinsTest, ExpressionShowsExactlyOneFace) {
    // Faces are found by the numeric value of the expression, so the list needs one entry for each
    // value, in that order.
    for (int i = 0; i < kExpressionCount; ++i)
        male->expressions.push_back(GameObject::Create("Face", male->transform()));
    male->SetExpression(Expression::Shocked);
    for (int i = 0; i < kExpressionCount; ++i)
        EXPECT_EQ(male->expressions[i]->activeSelf(), i == static_cast<int>(Expression::Shocked));
    EXPECT_EQ(male->Expression(), Expression::Shocked);
}

TEST_F(SkinsTest, PopupMovesTheOfferAlongTheAlgorithm) {
    Frames(1);
    Unlock(male, {0, 1});
    // The offer starts on outfit 1, which is already owned, so showing the pop-up has to move it
    // on to 2 first.
    Teacher::SetSkinIndexBeingUnlocked(1);
    popup->ShowSkinUnlockProgress();
    EXPECT_EQ(Teacher::SkinIndexBeingUnlocked(), 2);
    EXPECT_EQ(popup->skinImg->sprite(), "outfit/2");
    popup->MissOut();
    EXPECT_EQ(Teacher::SkinIndexBeingUnlocked(), 3);
    // Closing takes about one second, so this lets it finish before the pop-up is shown again.
    // Outfit 3 is still locked then, and showing it must not move the offer.
    Advance(1.2, 1.0 / 100);
    popup->ShowSkinUnlockProgress();
    EXPECT_EQ(Teacher::SkinIndexBeingUnlocked(), 3);
    popup->MissOut();
    // Past 3 the list wraps over the owned 0 and 1 to the locked 2.
    EXPECT_EQ(Teacher::SkinIndexBeingUnlocked(), 2);
}

TEST_F(SkinsTest, PopupTimelineEndsInTheNextLevelPanel) {
    Frames(1);
    Unlock(male, {0});
    popup->ShowSkinUnlockProgress();
    // Rows lie 0.05 s either side of an event: the unlock button appears between 2.55 and 2.65 s,
    // the miss-out button between 4.05 and 4.15 s. Times count from the call that shows the
    // pop-up.
    struct Row {
        double at;
        bool unlockShown, missOutShown;
    } rows[] = {{0.5, false, false},
                {2.55, false, false},
                {2.65, true, false},
                {4.05, true, false},
                {4.15, true, true}};
    double now = 0;
    for (const Row& r : rows) {
        Advance(r.at - now, 1.0 / 100);
        now = r.at;
        EXPECT_EQ(popup->unlockButton->activeSelf(), r.unlockShown) << "at " << r.at;
        EXPECT_EQ(popup->missOutButton->activeSelf(), r.missOutShown) << "at " << r.at;
    }
    EXPECT_TRUE(popup->fadeBg->gameObject()->activeSelf());
    popup->MissOut();
    // The next-level panel must still be hidden 0.9 s after the tap and be there at 1.1 s, with
    // the pop-up's own panel and background gone.
    Advance(0.9, 1.0 / 100);
    EXPECT_FALSE(gm->nextLevelPanel->activeSelf());
    Advance(0.2, 1.0 / 100);
    EXPECT_TRUE(gm->nextLevelPanel->activeSelf());
    EXPECT_FALSE(popup->skinUnlockingPanel->activeSelf());
    EXPECT_FALSE(popup->fadeBg->gameObject()->activeSelf());
}

TEST_F(SkinsTest, ASecondTapWhileClosingChangesNothing) {
    Frames(1);
    Unlock(male, {0});
    Teacher::SetSkinIndexBeingUnlocked(1);
    popup->ShowSkinUnlockProgress();
    Advance(4.5, 1.0 / 100);
    // This first tap moves the offer from 1 to 2 and starts the closing. If the later calls were
    // accepted, the offer would move on to 3.
    popup->MissOut();
    Advance(0.3, 1.0 / 100);
    popup->MissOut(); // the button is still shrinking away
    popup->UnlockSkin();
    EXPECT_EQ(Teacher::SkinIndexBeingUnlocked(), 2);
    Advance(1.2, 1.0 / 100);
    ASSERT_TRUE(gm->nextLevelPanel->activeSelf());
    // The player leaves the panel; no queued second close brings it back.
    gm->nextLevelPanel->SetActive(false);
    // A close queued by the second tap would come later than the first one, so these two seconds
    // give it time to show the panel again.
    Advance(2.0, 1.0 / 100);
    EXPECT_FALSE(gm->nextLevelPanel->activeSelf());
}

TEST_F(SkinsTest, UnlockForAnAdWearsTheOutfitOnlyWhenRewarded) {
    Frames(1);
    Unlock(male, {0});
    Teacher::SetSkinIndexBeingUnlocked(1);
    ScriptedMediationAds ads;
    // The ad is shown and counted but earns nothing, so neither ownership nor the worn outfit may
    // change.
    ads.rewardEarned = false;
    ServiceBackends::Mediation().Register(&ads);
    popup->UnlockSkin();
    EXPECT_FALSE(male->skins[1].isUnlocked());
    EXPECT_EQ(Teacher::CurrentSkinIndex(), 0);
    EXPECT_EQ(ads.CountShown(AdType::REWARDED, "Skin_1"), 1);

    ads.rewardEarned = true;
    popup->UnlockSkin();
    EXPECT_TRUE(male->skins[1].isUnlocked());
    EXPECT_EQ(Teacher::CurrentSkinIndex(), 1);
    // Outfit 1 is now owned, so the offer moves on to the next locked one.
    EXPECT_EQ(Teacher::SkinIndexBeingUnlocked(), 2);
    EXPECT_TRUE(male->skins[1].meshObj->activeSelf());
    // The back end was registered by the address of a local object, so it is taken out before that
    // object goes out of scope.
    ServiceBackends::Mediation().Register(nullptr);
}

TEST_F(SkinsTest, NextLevelPanelOffersALockedOutfitOrTheSwap) {
    Frames(1);
    // Only outfit 3 is left and it is the one being unlocked.
    Unlock(male, {0, 1, 2});
    Teacher::SetSkinIndexBeingUnlocked(3);
    gm->ShowNextLevelPanel(false);
    // No other outfit is locked, so the panel offers the one being unlocked, just as the rule
    // gives 3 for owned 0, 1, 2 and index 3.
    EXPECT_EQ(gm->NextLevelPanelSkinIndex, 3);
    EXPECT_TRUE(gm->nextLevelPanelUnlockSkinButton->activeSelf());
    popup->NextLevelPanelUnlockSkinButton(); // no ad back end: granted
    EXPECT_TRUE(male->skins[3].isUnlocked());
    EXPECT_EQ(Teacher::CurrentSkinIndex(), 3);
    // That was the last locked outfit, so the offer gives way to the swap button without the panel
    // being shown again.
    EXPECT_TRUE(gm->nextLevelPanelSwapButton->activeSelf());
    EXPECT_FALSE(gm->nextLevelPanelUnlockSkinButton->activeSelf());

    // Everything owned: the swap button, no offer.
    gm->ShowNextLevelPanel(true);
    EXPECT_TRUE(gm->nextLevelPanelSwapButton->activeSelf());
    EXPECT_FALSE(gm->nextLevelPanelUnlockSkinButton->activeSelf());
}

TEST_F(SkinsTest, NextLevelPanelNeverUnlocksAnOwnedOutfit) {
    Frames(1);
    Unlock(male, {0, 1});
    Teacher::SetCurrentSkinIndex(0);
    // The stored index can be older than the ownership state. The press has to check it again,
    // leave outfit 0 on and only write a log line.
    gm->NextLevelPanelSkinIndex = 1; // stale: already owned
    popup->NextLevelPanelUnlockSkinButton();
    EXPECT_EQ(Teacher::CurrentSkinIndex(), 0);
    EXPECT_TRUE(log->Contains("nothing to unlock"));
}

// The shop with one tile per outfit, female first.
class ShopTest : public SkinsTest {
protected:
    ShopTest() {
        engine::Runtime::BuildScope scope(rt);
        auto* go = GameObject::Create("Shop");
        shop = go->AddComponent<Shop>();
        shop->maleTeach = male;
        shop->femaleTeach = female;
        shop->shopPanel = Child(go, "Panel");
        shop->buyButton = Child(go, "Buy");
        shop->watchVideoButton = Child(go, "Video");
        shop->priceText = Child(go, "Price")->AddComponent<engine::Text>();
        // Eight tiles in all: 0 to 3 are the female teacher's outfits and 4 to 7 the male
        // teacher's.
        for (int i = 0; i < 2 * n; ++i) {
            auto* tile = GameObject::Create("Tile", go->transform());
            auto* item = tile->AddComponent<SkinUiItem>();
            item->lockObj = Child(tile, "Lock");
            item->outline = Child(tile, "Outline");
            item->checkMark = Child(tile, "Check");
            shop->uiItems.push_back(item);
        }
    }
    // Turns a teacher and an outfit into a tile position. The male teacher's outfit 2, for
    // example, is tile 4 + 2 = 6.
    SkinUiItem* Tile(CharacterType type, int outfit) {
        return shop->uiItems[(type == CharacterType::Female ? 0 : n) + outfit].get();
    }
    Shop* shop = nullptr;
};

// chosen is the teacher picked before the shop opens, tileTeacher the one whose tile is pressed.
// The two differ where a purchase should also switch teachers.
struct PurchaseCase {
    CharacterType chosen;
    CharacterType tileTeacher;
    int outfit;
    int cash;
    // expected
    bool bought;
    CharacterType teacherAfter;
    int cashAfter;
};

// Prices are 100 times the index. 250 pays for outfit 2 and leaves 50, and exactly 300 is enough
// for outfit 3. With 299 the purchase fails, and cash, ownership and chosen teacher all stay as
// they were.
TEST_F(ShopTest, BuyingSwitchesTeachersOnlyWhenPaid) {
    const PurchaseCase cases[] = {
        {CharacterType::Female, CharacterType::Male, 2, 250, true, CharacterType::Male, 50},
        {CharacterType::Male, CharacterType::Female, 3, 300, true, CharacterType::Female, 0},
        {CharacterType::Female, CharacterType::Male, 3, 299, false, CharacterType::Female, 299},
        {CharacterType::Male, CharacterType::Male, 1, 100, true, CharacterType::Male, 0},
    };
    Frames(1);
    for (const PurchaseCase& c : cases) {
        // Both teachers go back to their default outfit, since an earlier case may have bought the
        // one tested now.
        Unlock(male, {0});
        Unlock(female, {0});
        GameData::SetCharacterType(c.chosen);
        Teacher::SetCurrentSkinIndex(0);
        GameData::SetCash(c.cash);
        // Declared before the subscription, so the counter outlives the handler that refers to it,
        // and each case counts from zero.
        int changes = 0;
        engine::Subscription sub(shop->OnSkinChange, [&] { ++changes; });
        shop->OpenShopPanel();
        // The tile press only selects a candidate and shows its price; the money is taken by the
        // buy button.
        Tile(c.tileTeacher, c.outfit)->OnClick();
        EXPECT_TRUE(shop->buyButton->activeSelf());
        EXPECT_EQ(shop->priceText->text(), "$" + std::to_string(100 * c.outfit));
        shop->BuyButton();
        Teacher* t = c.tileTeacher == CharacterType::Male ? male : female;
        EXPECT_EQ(t->skins[c.outfit].isUnlocked(), c.bought);
        EXPECT_EQ(GameData::CharacterType(), c.teacherAfter);
        EXPECT_EQ(GameData::Cash(), c.cashAfter);
        EXPECT_EQ(changes, c.bought ? 1 : 0);
        if (c.bought) {
            EXPECT_EQ(Teacher::CurrentSkinIndex(), c.outfit);
            EXPECT_TRUE(Tile(c.tileTeacher, c.outfit)->checkMark->activeSelf());
            EXPECT_FALSE(shop->buyButton->activeSelf());
            // A second press has no candidate: no second charge.
            shop->BuyButton();
            EXPECT_EQ(GameData::Cash(), c.cashAfter);
        }
    }
}

TEST_F(ShopTest, WatchVideoUnlocksOnlyWithAReward) {
    Frames(1);
    Unlock(male, {0});
    ScriptedMediationAds ads;
    ads.rewardEarned = false;
    ServiceBackends::Mediation().Register(&ads);
    shop->OpenShopPanel();
    Tile(CharacterType::Male, 2)->OnClick();
    shop->WatchVideoButton();
    EXPECT_FALSE(male->skins[2].isUnlocked());
    EXPECT_EQ(ads.CountShown(AdType::REWARDED, Shop::kWatchVideoPlacement), 1);
    ads.rewardEarned = true;
    // The tile is not pressed again, so the selection must survive a video that gave no reward.
    shop->WatchVideoButton();
    EXPECT_TRUE(male->skins[2].isUnlocked());
    EXPECT_EQ(Teacher::CurrentSkinIndex(), 2);
    ServiceBackends::Mediation().Register(nullptr);
}

TEST_F(ShopTest, OwnedTileIsWornAtOnce) {
    Frames(1);
    Unlock(female, {0, 2});
    GameData::SetCharacterType(CharacterType::Male);
    shop->OpenShopPanel();
    EXPECT_TRUE(Tile(CharacterType::Female, 1)->lockObj->activeSelf());
    EXPECT_FALSE(Tile(CharacterType::Female, 2)->lockObj->activeSelf());
    // An owned outfit needs no purchase step. One press wears it, switches to its teacher and
    // leaves the buy button hidden.
    Tile(CharacterType::Female, 2)->OnClick();
    EXPECT_EQ(GameData::CharacterType(), CharacterType::Female);
    EXPECT_EQ(Teacher::CurrentSkinIndex(), 2);
    EXPECT_TRUE(female->skins[2].meshObj->activeSelf());
    EXPECT_FALSE(shop->buyButton->activeSelf());
}

class SwapTest : public SkinsTest {
protected:
    SwapTest() {
        engine::Runtime::BuildScope scope(rt);
        auto* go = GameObject::Create("Swap");
        // The swap button reads ownership when it is enabled, so it stays off until the test has
        // set which outfits are owned.
        go->SetActive(false);
        swap = go->AddComponent<SkinSwapButton>();
        swap->maleTeach = male;
        swap->femaleTeach = female;
        auto* b = GameObject::Create("Button", go->transform());
        swap->skinSwapButton = b->AddComponent<engine::Button>();
        swap->skinCountText = b->AddComponent<engine::Text>();
        swap->skinImg = GameObject::Create("Img", b->transform())->AddComponent<engine::Image>();
        // These sprite names differ from the "outfit/" ones, so the test can tell which of the two
        // fields the button shows.
        for (Teacher* t : {male, female})
            for (Skin& s : t->skins)
                s.buttonSprite = "btn/" + std::to_string(s.name);
    }
    SkinSwapButton* swap = nullptr;
};

TEST_F(SwapTest, HiddenWithOneOutfitAndCyclesThroughOwnedOnes) {
    Frames(1);
    Unlock(male, {0});
    swap->gameObject()->SetActive(true);
    EXPECT_FALSE(swap->skinSwapButton->gameObject()->activeSelf());

    Unlock(male, {0, 2, 3});
    Teacher::SetCurrentSkinIndex(3);
    // Switching it off and on makes the button read the new ownership and worn outfit.
    swap->gameObject()->SetActive(false);
    swap->gameObject()->SetActive(true);
    EXPECT_TRUE(swap->skinSwapButton->gameObject()->activeSelf());
    // Three of four outfits are owned, and the picture shows the one the next press would put on:
    // after 3 that is 0.
    EXPECT_EQ(swap->skinCountText->text(), "3/4");
    EXPECT_EQ(swap->skinImg->sprite(), "btn/0");
    // Starting from worn outfit 3, the presses pass over the locked 1 and come back round to 0.
    const int expected[] = {0, 2, 3, 0};
    for (int e : expected) {
        swap->OnClick();
        EXPECT_EQ(Teacher::CurrentSkinIndex(), e);
    }
}

TEST(SkinCatalogueTest, ShippedOutfitsLoadWithDistinctLooks) {
    // The asset folder comes from the environment variable if it is set, otherwise from "assets"
    // below the working directory.
    engine::Resources::SetRoot(std::getenv("SCHOOLDAY_ASSETS") ? std::getenv("SCHOOLDAY_ASSETS") : "assets");
    SkinCatalogueResult r = SkinCatalogue::Load();
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.front());
    for (CharacterType type : {CharacterType::Male, CharacterType::Female}) {
        const auto& list = r.For(type);
        ASSERT_EQ(list.size(), 5u);
        EXPECT_TRUE(list[0].skin.isDefault);
        // Equal entries collapse in a set, so a set as large as the list proves that no two
        // outfits of a teacher share a look or an ad placement.
        std::set<std::string> looks, placements;
        for (const OutfitData& o : list) {
            EXPECT_EQ(o.skin.type, type);
            looks.insert(o.look.dump());
            placements.insert(o.skin.maxPlacement);
        }
        EXPECT_EQ(looks.size(), list.size());
        EXPECT_EQ(placements.size(), list.size());
    }
}

TEST(SkinCatalogueTest, BadFieldsAreNamed) {
    // Holds three faults at once: a negative price, an unknown teacher type and no female teacher.
    // All three must be reported, so reading cannot stop at the first.
    const engine::Json bad = engine::Json::parse(R"({"teachers":[
        {"type":"Male","outfits":[{"price":-5,"maxPlacement":"a","look":{}}]},
        {"type":"Robot","outfits":[]}]})");
    SkinCatalogueResult r = SkinCatalogue::FromJson(bad, "outfits.json");
    EXPECT_FALSE(r.ok);
    // The messages are joined so that the checks depend neither on their order nor on how many
    // there are.
    std::string all;
    for (const std::string& e : r.errors)
        all += e + "\n";
    EXPECT_NE(all.find("outfits.json"), std::string::npos);
    EXPECT_NE(all.find("teachers[0].outfits[0].price"), std::string::npos) << all;
    EXPECT_NE(all.find("Robot"), std::string::npos) << all;
    EXPECT_NE(all.find("Female"), std::string::npos) << all;
}

} // namespace
