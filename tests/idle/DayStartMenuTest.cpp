// The day start menu of the real classroom (scene 1), opened after a school
// visit: the chosen teacher, the chosen class's room and the end-of-day menu.
#include "content/Scenes.h"
#include "idle/ShopItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/selection/ClassSelection.h"
#include "game/settings/Settings.h"
#include "services/ZPRemoteConfig.h"
#include "tests/support/EngineTest.h"

#include <string>

using namespace engine;

namespace {

struct MenuCase {
    const char* name;
    CharacterType character;
    int classIndex;
};

class DayStartMenuTest : public sdtest::EngineTest {
protected:
    DayStartMenuTest() {
        // The store has to be open before any scene loads, because the scene's objects read their
        // saved values as they start.
        PlayerPrefs::Open(dataDir.path());
        content::RegisterScenes(rt);
    }
    ~DayStartMenuTest() override {
        // This flag is static and outlives the fixture. Left set, it would make a later test's
        // classroom look like a return from the school.
        GameData::ComeBackFromGameSchool = false;
        PlayerPrefs::Close();
    }
    // Opens the classroom as the school's play button does.
    GameManager& OpenAfterTheSchool(const MenuCase& c) {
        // The reset comes first so that it cannot undo the choices made below, and all of them are
        // in place before the scene loads and builds its menu.
        GameData::ResetMemoryState();
        GameData::SetCharacterType(c.character);
        Settings::SetLanguageSet(true);
        ClassSelection::SetSelectedClassIndex(c.classIndex);
        GameManager::SetLevelNum(0);
        GameData::ComeBackFromGameSchool = true;
        rt.LoadScene(content::kClassroomScene);
        Frames(2);
        return *GameManager::Instance;
    }
};

TEST_F(DayStartMenuTest, ShowsTheChosenTeacherAndRoomUnderTheMenu) {
    const MenuCase cases[] = {
        {"female teacher, first class", CharacterType::Female, 0},
        {"male teacher, third class", CharacterType::Male, 2},
    };
    // Both cases load the classroom in the same runtime, so the second also shows that no teacher
    // or room is left over from the first.
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = OpenAfterTheSchool(c);
        ASSERT_TRUE(gm.startMenu);
        ASSERT_TRUE(gm.startMenu->activeInHierarchy());
        auto* menu = gm.startMenu->GetComponent<StartDayMenuController>();
        ASSERT_NE(menu, nullptr);
        const bool male = c.character == CharacterType::Male;
        EXPECT_EQ(menu->maleTeach->activeSelf(), male);
        EXPECT_EQ(menu->femaleTeach->activeSelf(), !male);
        EXPECT_TRUE(gm.ShopMenuPanel->activeInHierarchy()) << "the menu is over them";
        ASSERT_TRUE(menu->roomPos);
        ASSERT_EQ(menu->roomPos->childCount(), 1u) << "one room, the chosen class's";
        // A search anchored at position 0 that returns 0 means "starts with", so whatever follows
        // the number in the room's name does not matter.
        EXPECT_EQ(
            menu->roomPos->GetChild(0)->gameObject()->name().rfind("Room" + std::to_string(c.classIndex), 0),
            0u);
        // The menu's continue starts the day and puts the teacher and room away.
        gm.TapToContinueShopMenuPanel();
        Frames(1);
        EXPECT_FALSE(gm.startMenu->activeInHierarchy());
        EXPECT_FALSE(gm.ShopMenuPanel->activeInHierarchy());
    }
}

TEST_F(DayStartMenuTest, ShowingItAgainKeepsOneRoom) {
    GameManager& gm = OpenAfterTheSchool({"again", CharacterType::Female, 1});
    auto* menu = gm.startMenu->GetComponent<StartDayMenuController>();
    ASSERT_NE(menu, nullptr);
    // Switching the menu off and on runs its showing code a second time, which must replace the
    // first room rather than add another beside it.
    gm.startMenu->SetActive(false);
    gm.startMenu->SetActive(true);
    Frames(2); // the replaced room goes at the end of the frame
    EXPECT_EQ(menu->roomPos->childCount(), 1u);
}

} // namespace
