/*
 * Installs the shipped selection screens on a two-slot GameManager and uses them as a player
 * would: look up a visible button by name, invoke its onClick, let time run, then read back
 * GameData, the panels or the recorded events. The fixture builds a new set for each test, so gm
 * and installed start fresh. A frame must pass before the first lookup, because the manager's
 * start decides which screen shows.
 */
#include "content/selection/SelectionContent.h"
#include "content/skins/SkinsContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "game/progress/GameData.h"
#include "game/selection/CharacterSelection.h"
#include "game/selection/NewGamePanel.h"
#include "game/settings/Settings.h"
#include "game/skins/Shop.h"
#include "game/skins/SkinUiItem.h"
#include "game/skins/SkinUnlockPopup.h"
#include "game/skins/Teacher.h"
#include "tests/game/support/SpineTest.h"

namespace {

// Only buttons that are active together with all their parents count, so null also means that the
// panel holding the button is hidden. The tests rely on this to tell a shown button from one that
// merely exists.
engine::Button* FindButton(engine::Runtime& rt, const std::string& name) {
    for (engine::Button* b : rt.FindObjectsOfType<engine::Button>())
        if (b->gameObject()->name() == name && b->gameObject()->activeInHierarchy()) return b;
    return nullptr;
}

class SelectionContentTest : public SpineTest {
protected:
    SelectionContentTest() {
        const char* assets = std::getenv("SCHOOLDAY_ASSETS");
        engine::Resources::SetRoot(assets ? assets : "assets");
        Settings::SetLanguageSet(true);
        gm = MakeManager({MakeDay(2, 0)});
        engine::Runtime::BuildScope scope(rt);
        installed = content::selection::InstallInto(gm);
    }
    GameManager* gm = nullptr;
    content::selection::Installed installed;
};

TEST_F(SelectionContentTest, FirstRunChoosesATeacherWhoWearsTheDefaultOutfit) {
    ASSERT_NE(installed.characterSelection, nullptr);
    EXPECT_NE(dynamic_cast<SkinUnlockPopup*>(gm->skins.get()), nullptr);
    Frames(1);
    Advance(1.1); // the 2D panel shows a second after start
    engine::Button* male = FindButton(rt, content::selection::names::MaleButton);
    ASSERT_NE(male, nullptr);
    male->onClick.Invoke();
    // The confirm takes 1.5 s of reactions plus a 0.5 s fade, 2.0 s in all; 2.2 leaves a margin
    // before the level is expected.
    Advance(2.2);
    EXPECT_EQ(GameData::CharacterType(), CharacterType::Male);
    EXPECT_NE(Current(), nullptr);
    EXPECT_FALSE(installed.characterSelection->gameObject()->activeSelf());

    Teacher* teacher = installed.characterSelection->maleTeach.get();
    ASSERT_EQ(teacher->skins.size(), 5u);
    EXPECT_TRUE(teacher->skins[0].meshObj->activeSelf());
    EXPECT_FALSE(teacher->skins[1].meshObj->activeSelf());
    // The shop's tiles cover both teachers.
    ASSERT_TRUE(Shop::Instance);
    Shop::Instance->OpenShopPanel();
    // Five outfits for each of two teachers give 5 + 5 = 10 active tiles; each tile adds 1 through
    // its activeSelf flag.
    int shown = 0;
    for (auto& item : Shop::Instance->uiItems)
        shown += item->gameObject()->activeSelf();
    EXPECT_EQ(shown, 10);
}

TEST_F(SelectionContentTest, TheNewGamePanelSellsTheShippedCatalogue) {
    ASSERT_NE(installed.newGamePanel, nullptr);
    EXPECT_EQ(installed.newGamePanel->data.size(), static_cast<std::size_t>(kLevelTypeCount));
    GameData::SetCash(10000);
    Frames(1);
    gm->ShowNewLevelPanel();
    // Read before the press: once the entry is bought the panel can move on to the next offer, and
    // the checks below must stay on the one that was paid for.
    const int offered = installed.newGamePanel->offeredIndex();
    ASSERT_GE(offered, 0);
    engine::Button* unlock = FindButton(rt, content::selection::names::UnlockNewGame);
    ASSERT_NE(unlock, nullptr);
    unlock->onClick.Invoke();
    EXPECT_TRUE(installed.newGamePanel->data[offered].IsUnlocked());
    EXPECT_EQ(GameData::Cash(), 10000 - installed.newGamePanel->data[offered].price);
}

struct NewGameVisitCase {
    const char* name;
    int cash;
    bool pricePanel; // the price is shown (the offer is out of reach)
};

// A visit to the new-game panel from the end-of-day menu: what it shows can be
// seen (also when the cash falls short) and its continue opens the day once,
// with the menu gone.
TEST_F(SelectionContentTest, TheNewGamePanelIsSeenAndItsContinueOpensTheDayOnce) {
    const NewGameVisitCase cases[] = {
        {"affordable", 10000, false},
        {"out of reach", 0, true},
    };
    // A stored teacher keeps the manager's start from opening the first-run character selection.
    GameData::SetCharacterType(CharacterType::Male);
    Frames(1);
    EXPECT_EQ(FindButton(rt, content::selection::names::NewGameContinue), nullptr)
        << "the continue shows only with the panel";
    for (const NewGameVisitCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::SetCash(c.cash);
        gm->ShopMenuPanel->SetActive(true);
        engine::Button* newGame = FindButton(rt, content::selection::names::NewGame);
        ASSERT_NE(newGame, nullptr);
        newGame->onClick.Invoke();
        // The two panels exclude each other: 10000 covers the offer and shows the fade panel, 0
        // shows the price panel instead.
        EXPECT_EQ(installed.newGamePanel->newGamePricePanel->activeInHierarchy(), c.pricePanel);
        EXPECT_EQ(installed.newGamePanel->fadePanel->activeInHierarchy(), !c.pricePanel);
        engine::Button* next = FindButton(rt, content::selection::names::NewGameContinue);
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(next->gameObject()->activeInHierarchy());
        analytics.events.clear();
        next->onClick.Invoke();
        EXPECT_FALSE(gm->ShopMenuPanel->activeSelf());
        Advance(1.0);
        int starts = 0;
        // A level start is an event ending in "_Start". The length test comes first because size()
        // - 6 is unsigned and would wrap around for a shorter name.
        for (const std::string& e : analytics.events)
            starts += e.size() > 6 && e.compare(e.size() - 6, 6, "_Start") == 0;
        EXPECT_EQ(starts, 1);
    }
}

} // namespace
