/*
 * Drives GameManager through small hand-made day catalogues and checks which level opens, what is
 * paid and which events go out. A test stores the player's progress, builds the manager, runs a
 * frame so that its scene start acts on that progress, then presses buttons, answers tasks or
 * swaps levels. Results are read from the static counters, the panels and the recorded analytics.
 * Progress and several flags are static, so tests that loop over cases reset them and destroy the
 * old objects between cases. Delays are checked by stepping time to just before and just after the
 * expected moment.
 */
#include "game/flow/GameManager.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/settings/Settings.h"
#include "services/AdsManager.h"
#include "services/ZPRemoteConfig.h"
#include "tests/game/support/SpineTest.h"

using engine::PlayerPrefs;

namespace {

class FlowTest : public SpineTest {
protected:
    // A returning player (teacher chosen, language set) on the given catalogue.
    GameManager* Play(std::vector<Day> days) {
        // Stored before the manager's first frame, because the scene start reads the saved choices
        // to decide between opening a level and showing the first-run selection.
        GameData::SetCharacterType(CharacterType::Male);
        Settings::SetLanguageSet(true);
        GameManager* gm = MakeManager(std::move(days));
        Frames(1);
        return gm;
    }
    // Next level through the fade: 0.6 s of real time and a frame.
    void Swap(GameManager* gm) {
        gm->StartNextLevel(true);
        Advance(0.65);
    }
};

struct Counters {
    int day, level, preview;
};

// Days and levels count from 0. DayNum points into the catalogue and wraps to 0 after the last
// day, while PreviewDayNum keeps counting days played, so at the end they read 0 and 2.
TEST_F(FlowTest, CounterRulesAcrossDaysAndWrapAround) {
    GameManager* gm = Play({MakeDay(2, 0), MakeDay(3, 0)});
    ASSERT_NE(Current(), nullptr);
    const Counters expected[] = {
        {0, 1, 0},  // second level of day 1
        {1, -1, 1}, // day over: next day entered, its first level not opened yet
    };
    for (const Counters& c : expected) {
        Swap(gm);
        EXPECT_EQ(GameManager::DayNum(), c.day);
        EXPECT_EQ(GameManager::LevelNum(), c.level);
        EXPECT_EQ(GameManager::PreviewDayNum(), c.preview);
    }
    // Opens the first level of the day just entered, which turns the -1 into 0. Two swaps then
    // reach slot 2, the last of the three.
    gm->LevelUnlocked();
    Frames(1);
    EXPECT_EQ(GameManager::LevelNum(), 0);
    Swap(gm);
    Swap(gm);
    EXPECT_EQ(GameManager::LevelNum(), 2);
    Swap(gm); // last level of the last day: the catalogue repeats
    EXPECT_EQ(GameManager::DayNum(), 0);
    EXPECT_EQ(GameManager::LevelNum(), -1);
    EXPECT_EQ(GameManager::PreviewDayNum(), 2);
}

// The level swapped out goes off in the frame the next one opens, so nothing of
// it (a live virtual camera, a panel) competes with the new level's first frame.
TEST_F(FlowTest, SwappedOutLevelIsOffWhenTheNextOneStarts) {
    GameManager* gm = Play({MakeDay(3, 0)});
    TestLevel* first = Current();
    Swap(gm);
    // Makes sure the count below comes from the new level. The first level had no earlier one
    // beside it, so its count would prove nothing.
    ASSERT_NE(Current(), first);
    EXPECT_EQ(Current()->othersShowingAtStart, 0);
}

TEST_F(FlowTest, SwapHappensSixTenthsAfterStartNextLevelEvenWhenPaused) {
    GameManager* gm = Play({MakeDay(3, 0)});
    engine::Time::SetTimeScale(0);
    TestLevel* first = Current();
    gm->StartNextLevel(true);
    struct Row {
        double until;
        int levelNum;
        bool sameLevel;
    };
    // The last two rows close in on 0.6 s. At 0.58 s the old level and number still stand, and at
    // 0.62 s both have changed, so the number moves with the swap and not with the call.
    const Row rows[] = {{0.30, 0, true}, {0.58, 0, true}, {0.62, 1, false}};
    double now = 0;
    for (const Row& r : rows) {
        // The rows hold absolute times, so the steps are 0.30, 0.28 and 0.04 s. Frames of 0.01 s
        // are fine enough for the 0.02 s margin on either side of the swap.
        Advance(r.until - now, 1.0 / 100.0);
        now = r.until;
        EXPECT_EQ(GameManager::LevelNum(), r.levelNum) << "at " << r.until;
        EXPECT_EQ(Current() == first, r.sameLevel) << "at " << r.until;
    }
    engine::Time::SetTimeScale(1);
}

struct StartCase {
    const char* name;
    int character;
    bool comeBack;
    int levelNum;
    int dayNum;
    // The fields above set up the case, and those from here on are what the first frame must
    // produce.
    bool startMenu;
    bool levelOpened;
    bool schoolAdBadge;
};

TEST_F(FlowTest, SceneStartBranches) {
    // Coming back from the school shows the start menu only while the day has not got past its
    // first level (level 0 or -1). At level 2 the level opens directly. The school ad badge
    // follows the day instead: on for days 0 and 1, off for 2 and 3.
    const StartCase cases[] = {
        {"returning player opens the level", 0, false, 0, 0, false, true, true},
        {"back from school at level 0 shows the start menu", 1, true, 0, 1, true, false, true},
        {"back from school at level -1 shows the start menu", 0, true, -1, 2, true, false, false},
        {"back from school mid-day opens the level", 0, true, 2, 3, false, true, false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        GameData::SetCharacterType(static_cast<CharacterType>(c.character));
        Settings::SetLanguageSet(true);
        PlayerPrefs::SetInt(PrefKeys::DayNum, c.dayNum);
        GameManager::SetLevelNum(c.levelNum);
        // A static flag rather than a preference, so DeleteAll does not reset it and each case
        // must assign it.
        GameData::ComeBackFromGameSchool = c.comeBack;
        std::vector<Day> days;
        // Four days, because the cases store day numbers up to 3 and each must point into the
        // catalogue.
        for (int i = 0; i < 4; ++i)
            days.push_back(MakeDay(3, 0));
        GameManager* gm = MakeManager(std::move(days));
        Frames(1);
        EXPECT_EQ(gm->startMenu->activeSelf(), c.startMenu);
        EXPECT_EQ(Current() != nullptr, c.levelOpened);
        EXPECT_EQ(gm->AdsSchoolAds->activeSelf(), c.schoolAdBadge);
        EXPECT_TRUE(Sent("Gameplay_Start"));
        // The old manager and level must be gone before the next case, or Current could find a
        // level that case did not open. Cases that end on the start menu have no level to destroy.
        engine::Destroy(gm->gameObject());
        if (Current()) engine::Destroy(Current()->gameObject());
        Frames(1);
        analytics.events.clear();
    }
}

TEST_F(FlowTest, FirstRunWithoutLanguageOpensNoLevel) {
    GameManager* gm = MakeManager({MakeDay(2, 0)});
    auto* csGo = engine::GameObject::Create("CharacterSelection");
    gm->characterSelection = csGo->AddComponent<CharacterSelectionBase>();
    // Switched off first, so that finding it active after the frame shows the manager turned it
    // on.
    csGo->SetActive(false);
    Frames(1);
    EXPECT_TRUE(csGo->activeSelf());
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(gm->AdsSchoolAds->activeSelf()); // left as authored

    GameData::SetCharacterType(CharacterType::Female);
    gm->CharacterSelected();
    // The level opens between 0.45 and 0.55 s after the choice, and the selection screen is off by
    // then.
    Advance(0.45);
    EXPECT_EQ(Current(), nullptr);
    Advance(0.1);
    ASSERT_NE(Current(), nullptr);
    EXPECT_FALSE(csGo->activeSelf());
}

struct FirstDayCase {
    const char* name;
    int offers;
    int classIndex, subject, subjectIndex; // the three class keys after the first level opened
    int minPay;                            // the pay the first level reads
};

// The first run skips class selection: its first level teaches the day's first
// offer, stored as a taken class is (stale keys from elsewhere are replaced).
TEST_F(FlowTest, TheFirstDayTeachesItsFirstOffer) {
    const FirstDayCase cases[] = {
        {"a day with offers", 3, static_cast<int>(SubjectType::Geography),
         static_cast<int>(SubjectType::Geography), 0, 40},
        {"a day without offers keeps the keys", 0, 7, 7, 2, 10},
    };
    for (const FirstDayCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        // Values that no offer in this test would store, so each row shows clearly whether the
        // keys were replaced (Geography, index 0) or left alone (7, 7, 2).
        PlayerPrefs::SetInt(PrefKeys::SelectedClassIndex, 7);
        PlayerPrefs::SetInt(PrefKeys::SelectedSubject, 7);
        GameManager::SetCurrentSubjectIndex(2);
        Day day = MakeDay(2, c.offers, c.offers > 0);
        if (c.offers > 0) {
            day.subjectDatas[0].subject = SubjectType::Geography;
            // Differs from the 10 in the other row, so reading 40 back shows that the pay comes
            // from this offer.
            day.subjectDatas[0].minPay = 40;
            day.subjectDatas[0].maxPay = 50;
        }
        GameManager* gm = MakeManager({day});
        auto* csGo = engine::GameObject::Create("CharacterSelection");
        gm->characterSelection = csGo->AddComponent<CharacterSelectionBase>();
        Settings::SetLanguageSet(true);
        Frames(1);
        GameData::SetCharacterType(CharacterType::Male);
        gm->CharacterSelected();
        Advance(1.0);
        ASSERT_NE(Current(), nullptr);
        // Class selection is never set up on this path, even when the day has offers.
        EXPECT_EQ(classSelection->setUps, 0);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SelectedClassIndex, 0), c.classIndex);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SelectedSubject, 0), c.subject);
        EXPECT_EQ(GameManager::CurrentSubjectIndex(), c.subjectIndex);
        // Pay is compared only when the day has an offer for CurrentSubject to return.
        if (c.offers > 0) {
            EXPECT_EQ(GameManager::CurrentSubject().minPay, c.minPay);
        }
        engine::Destroy(gm->gameObject());
        engine::Destroy(csGo);
        engine::Destroy(Current()->gameObject());
        Frames(1);
    }
}

// The day opens from the end-of-day menu or from the new-game panel over it;
// either way the menu goes, so its own continue cannot open the day again.
TEST_F(FlowTest, OpeningTheDayClosesTheEndOfDayMenu) {
    GameManager* gm = Play({MakeDay(1, 0), MakeDay(2, 0)});
    Swap(gm); // day 1 over
    gm->NextLevelPanelNextButtonEndDay();
    ASSERT_TRUE(gm->ShopMenuPanel->activeSelf());
    // Drops the events of day 1, so the count below covers only the opening that follows. Exactly
    // one start event shows that the day was not opened twice.
    analytics.events.clear();
    gm->LevelUnlocked(); // what the new-game panel's continue does
    EXPECT_FALSE(gm->ShopMenuPanel->activeSelf());
    EXPECT_FALSE(gm->startMenu->activeSelf());
    Advance(1.0);
    EXPECT_EQ(CountSent("Day_2_Class_1_Start"), 1);
}

TEST_F(FlowTest, DayWithoutOffersNeverOpensClassSelection) {
    // Passes the same true as the gated day in the next test, but with zero offers, and the level
    // opens without class selection.
    Play({MakeDay(2, 0, true)});
    EXPECT_EQ(classSelection->setUps, 0);
    EXPECT_NE(Current(), nullptr);
}

TEST_F(FlowTest, ClassSelectionGateAndItsFlag) {
    GameManager* gm = Play({MakeDay(2, 0), MakeDay(2, 3, true)});
    Swap(gm);
    Swap(gm); // end of day 1
    // The second swap left the level at -1. Unlocking the day sets up class selection first,
    // because this day has offers.
    gm->LevelUnlocked();
    Frames(1);
    EXPECT_EQ(classSelection->setUps, 1);
    EXPECT_TRUE(classSelection->gameObject()->activeSelf());

    // The class was taken: StartNextLevel(false) opens the waiting slot and clears the flag.
    classSelection->classSelectionDone = true;
    TestLevel* before = Current();
    // False opens the slot that is waiting instead of moving on, so the level number ends at 0 and
    // not 1. The done flag keeps the gate from setting up a second time, and it is cleared so that
    // it cannot let a later day through.
    gm->StartNextLevel(false);
    Advance(0.65);
    EXPECT_NE(Current(), before);
    EXPECT_EQ(classSelection->setUps, 1);
    EXPECT_FALSE(classSelection->classSelectionDone);
    EXPECT_EQ(GameManager::LevelNum(), 0);
}

TEST_F(FlowTest, ChoreLevelCanEndTheDay) {
    TestLevelOptions chore;
    chore.chore = true;
    // With one task, a single answer completes the level.
    chore.tasks = 1;
    GameManager* gm = Play({MakeDay(1, 0, false, chore), MakeDay(1, 0, false, chore)});
    ASSERT_NE(Current(), nullptr);
    Current()->Answer(true);
    // No claim is pressed here. The chore leads to the end-of-day panel by itself, and the day
    // counter has already moved on when the panel shows.
    Advance(0.65);
    EXPECT_TRUE(gm->nextLevelPanel->activeSelf());
    EXPECT_TRUE(gm->nextLevelButtonEndDay->activeSelf());
    EXPECT_FALSE(gm->nextLevelButtonMidDay->activeSelf());
    EXPECT_EQ(GameManager::DayNum(), 1);
    EXPECT_EQ(GameData::Cash(), 0); // chores pay nothing
    gm->NextLevelPanelNextButtonEndDay();
    EXPECT_TRUE(gm->ShopMenuPanel->activeSelf());
    // Leaving the shop menu is what opens the new day, taking the level number to 0.
    gm->TapToContinueShopMenuPanel();
    Frames(1);
    EXPECT_EQ(GameManager::LevelNum(), 0);
    EXPECT_NE(Current(), nullptr);
}

TEST_F(FlowTest, LevelNumPastTheDayIsClampedToTheLastSlot) {
    GameData::SetCharacterType(CharacterType::Male);
    Settings::SetLanguageSet(true);
    GameManager::SetLevelNum(7); // several trips to the school
    GameManager* gm = MakeManager({MakeDay(3, 0)});
    Frames(1);
    // Three levels give slots 0 to 2, so a stored 7 becomes 2. The number itself is corrected, so
    // IsEndOfDay agrees with the level that opened.
    EXPECT_EQ(GameManager::LevelNum(), 2);
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(gm->IsEndOfDay());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "past the day's last slot"));
}

TEST_F(FlowTest, NextLevelTypeAndEndOfDay) {
    TestLevelOptions bag;
    Day day = MakeDay(2, 0, false, bag);
    // Gives the second slot a type of its own, so the first check can tell that the next slot was
    // read.
    day.levelsData[1].levelType = LevelType::SharpenThePencil;
    GameManager* gm = Play({day});
    EXPECT_EQ(gm->NextLevelType(), LevelType::SharpenThePencil);
    EXPECT_FALSE(gm->IsEndOfDay());
    Swap(gm);
    // The last slot has no successor, and the answer is then AskTheClass.
    EXPECT_EQ(gm->NextLevelType(), LevelType::AskTheClass);
    EXPECT_TRUE(gm->IsEndOfDay());
}

struct EventCase {
    int preview;
    int levelNum;
    const char* start; // empty: none
    const char* newGame;
};

// Event names count from 1, so preview 4 with level 2 gives Day_5_Class_3. Class events stop after
// day 20 (preview 19) and new-game events after day 22 (preview 21).
TEST_F(FlowTest, ClassEventNamesAndDayCaps) {
    const EventCase cases[] = {
        {0, 0, "Day_1_Class_1_Start", "New_Game_Day_1"},
        {4, 2, "Day_5_Class_3_Start", "New_Game_Day_5"},
        {19, 0, "Day_20_Class_1_Start", "New_Game_Day_20"},
        {20, 0, "", "New_Game_Day_21"},
        {21, 1, "", "New_Game_Day_22"},
        {22, 1, "", ""},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.preview);
        analytics.events.clear();
        GameManager::SetPreviewDayNum(c.preview);
        GameManager::SetLevelNum(c.levelNum);
        GameManager::ClassStartEvent();
        GameManager::ClassEndEvent();
        GameManager::NewGameEvent();
        Frames(1);
        // The start event is asked for first but expected last, because it goes through a wait
        // while the other two do not.
        std::vector<std::string> want;
        if (*c.start) {
            std::string end = c.start;
            // Cuts the five letters of "Start" and appends "End", so Day_1_Class_1_Start becomes
            // Day_1_Class_1_End.
            end.replace(end.size() - 5, 5, "End");
            want.push_back(end);
        }
        if (*c.newGame) want.push_back(c.newGame);
        if (*c.start) want.push_back(c.start);
        EXPECT_EQ(analytics.events, want);
    }
}

TEST_F(FlowTest, ClassStartWaitsEventDelayInRealTime) {
    engine::Time::SetTimeScale(0);
    // The delay serves one event: it is back at 0 once the start event has gone out. With the time
    // scale at 0, the wait can only be running on real time.
    GameManager::EventDelay = 3;
    GameManager::ClassStartEvent();
    Advance(2.9);
    EXPECT_FALSE(Sent("Day_1_Class_1_Start"));
    Advance(0.2);
    EXPECT_TRUE(Sent("Day_1_Class_1_Start"));
    EXPECT_EQ(GameManager::EventDelay, 0);
    engine::Time::SetTimeScale(1);
}

TEST_F(FlowTest, DayStartRaisedOnlyForTheFirstLevel) {
    int raised = 0;
    // Subscribed before Play, since the event is raised while the first level opens.
    engine::Subscription sub(GameManager::OnDayStart(), [&] { ++raised; });
    GameManager* gm = Play({MakeDay(3, 0)});
    EXPECT_EQ(raised, 1);
    Swap(gm);
    EXPECT_EQ(raised, 1);
}

struct SchoolCase {
    int preview;
    int levelNum;
    bool rewardEarned;
    int levelAfter;
    bool loads;
    std::vector<std::string> events;
};

TEST_F(FlowTest, SchoolButton) {
    // Previews 0 and 1 need a watched rewarded ad, and later ones go straight through. A
    // successful press moves the level on by one (-1 to 0, 1 to 2), while an unearned reward
    // changes nothing. Upgrade events go out for previews 2 to 9, with a different name when the
    // level was -1.
    const SchoolCase cases[] = {
        {0, 1, true, 2, true, {}},
        {1, 0, false, 0, false, {}}, // the ad was not watched
        {2, -1, true, 0, true, {"lvl_5_School_upgrade_btn"}},
        {2, 1, true, 2, true, {"Day_3_School_upgrade_btn"}},
        {9, 0, true, 1, true, {"Day_10_School_upgrade_btn"}},
        {10, 0, true, 1, true, {}},
    };
    rt.RegisterScene(0, "Classroom", [](engine::Scene&) {});
    rt.RegisterScene(1, "Classroom", [](engine::Scene&) {});
    rt.RegisterScene(2, "School", [](engine::Scene&) {});
    ScriptedMediationAds ads;
    ServiceBackends::Mediation().Register(&ads);
    for (const SchoolCase& c : cases) {
        SCOPED_TRACE(c.preview);
        PlayerPrefs::DeleteAll();
        analytics.events.clear();
        ads.calls.clear();
        ads.rewardEarned = c.rewardEarned;
        GameManager::SetPreviewDayNum(c.preview);
        GameManager::SetLevelNum(c.levelNum);
        auto* go = engine::GameObject::Create("GM");
        auto* gm = go->AddComponent<GameManager>();
        gm->days = {MakeDay(3, 0)};
        Frames(1); // its scene start runs before the button is pressed
        // The scene start may have moved the level number, so the case's value is put back and the
        // start-up events are dropped before the press.
        GameManager::SetLevelNum(c.levelNum);
        analytics.events.clear();
        gm->OnClickSchoolIdleGame();
        EXPECT_EQ(GameManager::LevelNum(), c.levelAfter);
        EXPECT_EQ(ads.CountShown(AdType::REWARDED, "upgrd_schl_btn"), c.preview <= 1 ? 1 : 0);
        EXPECT_EQ(analytics.events, c.events);
        Frames(1);
        EXPECT_EQ(rt.activeScene().name() == "School", c.loads);
        // Returns to the classroom, so a later case cannot pass its scene check on the school left
        // loaded by this one.
        rt.LoadScene(1);
        Frames(1);
    }
}

// ---- claims ----------------------------------------------------------------

TEST_F(FlowTest, CompletionPanelShowsAfterOnePointTwoSecondsOfRealTime) {
    Play({MakeDay(2, 1)});
    TestLevel* level = Current();
    engine::Time::SetTimeScale(0);
    // Three answers finish the level. Time then moves to 1.15 s and 1.25 s, either side of the
    // panel's 1.2 s, while the time scale is 0.
    for (int i = 0; i < 3; ++i)
        level->Answer(true);
    Advance(1.15, 1.0 / 100.0);
    EXPECT_FALSE(level->levelCompletePanel->gameObject()->activeSelf());
    EXPECT_FALSE(Sent("Day_1_Class_1_End"));
    Advance(0.1, 1.0 / 100.0);
    EXPECT_TRUE(level->levelCompletePanel->gameObject()->activeSelf());
    EXPECT_FALSE(level->bellBar->gameObject()->activeSelf());
    EXPECT_TRUE(level->dayBar->levelCompleted);
    EXPECT_TRUE(Sent("Day_1_Class_1_End"));
    engine::Time::SetTimeScale(1);
}

TEST_F(FlowTest, MidDayClaimShowsNextLevelPanelAndLastClaimEndsTheDay) {
    GameManager* gm = Play({MakeDay(2, 1), MakeDay(2, 1)});
    Current()->Answer(true);
    Current()->Answer(true);
    Current()->Answer(false); // salary 10 + (10/3)*2 = 16, fine 10
    Advance(1.3);
    Current()->ClaimButton();
    EXPECT_EQ(GameData::Cash(), 6);
    EXPECT_TRUE(gm->nextLevelPanel->activeSelf());
    EXPECT_TRUE(gm->nextLevelButtonMidDay->activeSelf());
    // The claim moves the question index on once, and the second press below must not pay again.
    EXPECT_EQ(Current()->questionIndexBumps, 1);
    Current()->ClaimButton(); // a second press pays nothing
    EXPECT_EQ(GameData::Cash(), 6);

    gm->NextLevelPanelNextButtonMidDay();
    Advance(0.65);
    EXPECT_EQ(GameManager::LevelNum(), 1);
    for (int i = 0; i < 3; ++i)
        Current()->Answer(true);
    Advance(1.3);
    // Hidden by hand, so the check after the claim shows that the last level does not bring it up
    // at once. It appears only after the delay, as the end-of-day panel.
    gm->nextLevelPanel->SetActive(false);
    Current()->ClaimButton(); // last level: straight to the day's end
    EXPECT_FALSE(gm->nextLevelPanel->activeSelf());
    Advance(0.65);
    EXPECT_TRUE(gm->nextLevelPanel->activeSelf());
    EXPECT_TRUE(gm->dayCompleteText->activeSelf());
    EXPECT_EQ(GameManager::DayNum(), 1);
    // The second level had no wrong answer, so it pays 10 + (10/3)*3 = 19 in whole dollars, on top
    // of the 6 already held.
    EXPECT_EQ(GameData::Cash(), 6 + 19);
}

TEST_F(FlowTest, EventDelayBecomesThreeOnFirstLevelEvenWithoutInterstitial) {
    ZPRemoteConfig::levelCompleteFirstInterEnabled = false;
    ScriptedMediationAds ads;
    ServiceBackends::Mediation().Register(&ads);
    auto* adsGo = engine::GameObject::Create("Ads");
    adsGo->AddComponent<AdsManager>();
    Play({MakeDay(2, 1)});
    for (int i = 0; i < 3; ++i)
        Current()->Answer(true);
    Advance(1.3);
    Current()->ClaimButton();
    // Read before any frame runs, because the delay goes back to 0 once a start event has used it.
    EXPECT_EQ(GameManager::EventDelay, 3);
    Advance(2);
    EXPECT_EQ(ads.CountShown(AdType::INTERSTITIAL), 0);
}

TEST_F(FlowTest, TripleClaimPaysTheMultiplierOnlyWithReward) {
    ScriptedMediationAds ads;
    ServiceBackends::Mediation().Register(&ads);
    GameManager* gm = Play({MakeDay(3, 1)});
    for (int i = 0; i < 3; ++i)
        Current()->Answer(true);
    Advance(1.3);
    LevelCompletePanel* panel = Current()->levelCompletePanel.get();
    // At local position 0 the arrow stands on x3. Stopping its movement keeps it there until the
    // multiplier is taken.
    panel->arrow->transform()->SetLocalPosition({0, 0, 0});
    panel->isMoving = false;

    ads.rewardEarned = false;
    panel->StopArrow();
    Current()->TripleClaimButton();
    // Without the reward nothing is paid and the panel stays open, so the same button can be
    // pressed again below.
    EXPECT_EQ(GameData::Cash(), 0);
    EXPECT_TRUE(panel->gameObject()->activeSelf());

    ads.rewardEarned = true;
    Current()->TripleClaimButton();
    EXPECT_EQ(panel->finalMultiplier, 3);
    EXPECT_EQ(GameData::Cash(), 19 * 3); // salary 10 + (10 / 3) * 3
    Advance(0.65);
    // The paid claim swaps straight to level 1 without the mid-day panel's button.
    EXPECT_EQ(GameManager::LevelNum(), 1); // mid-day panel skipped
    EXPECT_FALSE(gm->nextLevelPanel->activeSelf());
}

struct NetCase {
    const char* name;
    int right;     // of 3 tasks
    int extraFine; // on top of the 10 per wrong answer
    const char* netText;
    bool multiplierOffered;
    int cashAfterGetMore; // from 5, after the "Get more" path with the arrow on x3
};

// A loss or a zero net has nothing to multiply: no bar, no "Get more", the
// claim pays the net, and the net reads as a loss.
TEST_F(FlowTest, OnlyAPositiveNetIsOfferedTheMultiplier) {
    // All right pays 10 + 3*3 = 19, and none right pays 10 against fines of 3*10. So the nets are
    // 19, 19 - 19 = 0, 10 - 30 = -20 and 19 - 65 = -46. Starting from 5, the cash may go below
    // zero.
    const NetCase cases[] = {
        {"gain", 3, 0, "+$19", true, 5 + 19 * 3},
        {"nothing", 3, 19, "+$0", false, 5},
        {"loss", 0, 0, "-$20", false, 5 - 20},
        {"loss with all right", 3, 65, "-$46", false, 5 - 46},
    };
    ScriptedMediationAds ads;
    ServiceBackends::Mediation().Register(&ads);
    for (const NetCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        GameData::SetCash(5);
        GameManager* gm = Play({MakeDay(3, 1)});
        TestLevel* level = Current();
        ASSERT_NE(level, nullptr);
        LevelCompletePanel* panel = level->levelCompletePanel.get();
        // Set before the answers, so the fines for wrong answers come on top of it.
        panel->fineValue = c.extraFine;
        for (int i = 0; i < 3; ++i)
            level->Answer(i < c.right);
        Advance(1.3);
        EXPECT_EQ(panel->NetRewardText->text(), c.netText);
        EXPECT_EQ(panel->stopButton->gameObject()->activeSelf(), c.multiplierOffered);
        EXPECT_EQ(panel->bar->gameObject()->activeSelf(), c.multiplierOffered);
        panel->arrow->transform()->SetLocalPosition({0, 0, 0});
        panel->StopArrow();
        // The ad double counts across all cases, so only the difference tells what this press
        // showed.
        const int rewardedBefore = ads.CountShown(AdType::REWARDED);
        // Called directly even where its button is hidden. Without a positive net it must pay the
        // plain net and show no ad.
        level->TripleClaimButton();
        EXPECT_EQ(GameData::Cash(), c.cashAfterGetMore);
        EXPECT_EQ(ads.CountShown(AdType::REWARDED) - rewardedBefore, c.multiplierOffered ? 1 : 0);
        engine::Destroy(gm->gameObject());
        engine::Destroy(level->gameObject());
        // A full second covers the 0.6 s swap, so nothing the claim started runs on into the next
        // case.
        Advance(1.0);
    }
}

TEST_F(FlowTest, QKeyStartsTheNextLevel) {
    Play({MakeDay(3, 0)});
    engine::InputFeed::KeyDown(engine::KeyCode::Q);
    Frames(1);
    // Held for one frame and then released, so the press asks for one level and the number ends at
    // 1.
    engine::InputFeed::KeyUp(engine::KeyCode::Q);
    Advance(0.65);
    EXPECT_EQ(GameManager::LevelNum(), 1);
}

TEST_F(FlowTest, AdLoadingCountdownGatesInput) {
    GameManager* gm = Play({MakeDay(1, 0)});
    bool done = false;
    gm->ShowAdLoading([&] { done = true; });
    // Input is blocked as soon as the countdown starts. It comes back together with the callback,
    // between 2.9 and 3.1 s.
    EXPECT_FALSE(AdsManager::interactable);
    Advance(2.9);
    EXPECT_FALSE(done);
    Advance(0.2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(AdsManager::interactable);
}

} // namespace
