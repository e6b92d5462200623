/*
 * Exercises the selection logic on hand-built scenes: picking a teacher, paging through class
 * offers, buying a mini game, loading the catalogue and swiping level pages. The fixtures wire one
 * controller to plain objects; the tests then call its methods directly and step the clock to
 * points just before and after a timed change. In the first three groups GameManager opens the
 * screens, and its start depends on what GameData holds, so a stored teacher must be in place
 * before the first frame. Taking a teacher or a class opens a level, seen through Current(),
 * either at once or behind a fade of half a second.
 */
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/selection/CharacterSelection.h"
#include "game/selection/ClassSelection.h"
#include "game/selection/MiniGameCatalogue.h"
#include "game/selection/NewGamePanel.h"
#include "game/selection/SwipeController.h"
#include "game/settings/Settings.h"
#include "game/skins/Teacher.h"
#include "services/ServiceBackends.h"
#include "services/ZPRemoteConfig.h"
#include "tests/game/support/SpineTest.h"

#include <cmath>
#include <fstream>
#include <set>

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

namespace {

// A null parent puts the object at the scene root. Starting inactive matters: a later activeSelf()
// of true can then only come from the code under test.
GameObject* Hidden(const char* name, GameObject* parent) {
    auto* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->SetActive(false);
    return go;
}

// ---- character selection ------------------------------------------------------

class CharacterSelectionTest : public SpineTest {
protected:
    // No teacher is stored here, so the manager's first frame counts as a first run and activates
    // the selection, which is left inactive at the end of the set-up. The camera stands at z = -5
    // and height 1, in front of both figures at z = 0.
    CharacterSelectionTest() {
        Settings::SetLanguageSet(true);
        gm = MakeManager({MakeDay(3, 0)});
        engine::Runtime::BuildScope scope(rt);
        auto* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 1, -5});
        cam->AddComponent<engine::Camera>()->SetFieldOfView(60);
        gm->mainCam = cam;

        auto* go = GameObject::Create("CharacterSelection");
        cs = go->AddComponent<CharacterSelection>();
        cs->maleTeach = Figure("Male", {-1, 0, 0});
        cs->femaleTeach = Figure("Female", {1, 0, 0});
        cs->confirmButton = Hidden("Confirm", go);
        cs->confirmButton->AddComponent<engine::Button>();
        cs->characterSelectionPanel = Hidden("Panel", go);
        gm->characterSelection = cs;
        go->SetActive(false);
    }

    Teacher* Figure(const char* name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        // Facing the camera: forward is -Z.
        go->transform()->SetEulerAngles({0, 180, 0});
        // The box is 2 high and centred at y = 1, so it spans the figure from its feet at y = 0 to
        // y = 2. The camera-ray test aims at that centre; moving the box means moving the tap too.
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({0.8f, 2, 0.8f});
        box->SetCenter({0, 1, 0});
        auto* t = go->AddComponent<Teacher>();
        // One face object per expression, so that every Expression value has an entry to index.
        for (int i = 0; i < kExpressionCount; ++i)
            t->expressions.push_back(GameObject::Create("Face", go->transform()));
        return t;
    }

    Vector3 Pos(Teacher* t) const { return t->transform()->position(); }

    GameManager* gm = nullptr;
    CharacterSelection* cs = nullptr;
};

TEST_F(CharacterSelectionTest, TappedFiguresStepForwardAndBack) {
    Frames(1); // GameManager starts: first run, the selection is shown
    ASSERT_TRUE(cs->gameObject()->activeSelf());
    Frames(1);
    // Resting places are read after the start frames and before the first tap, so the later checks
    // measure only the step itself.
    const Vector3 femaleBack = Pos(cs->femaleTeach.get());
    const Vector3 maleBack = Pos(cs->maleTeach.get());
    cs->SelectFigure(cs->femaleTeach->gameObject());
    EXPECT_TRUE(cs->confirmButton->activeSelf());
    // Half of the 0.5 s step. OutQuad gives 1 - (1 - 0.5)² = 0.75 of the one-unit move, and the
    // camera is on the negative z side, hence minus 0.75.
    Advance(0.25);
    EXPECT_NEAR(Pos(cs->femaleTeach.get()).z, femaleBack.z - 0.75f, 0.05f); // OutQuad at half time
    Advance(0.3);
    EXPECT_NEAR(Pos(cs->femaleTeach.get()).z, femaleBack.z - 1, 1e-4);

    // Hidden by hand so that the second tap would be caught if it showed the button again.
    cs->confirmButton->SetActive(false);
    cs->SelectFigure(cs->maleTeach->gameObject());
    EXPECT_FALSE(cs->confirmButton->activeSelf()); // shown after the first tap only
    // Both moves run side by side: within one 0.5 s step the new figure comes forward and the old
    // one returns to its resting place.
    Advance(0.55);
    EXPECT_NEAR(Pos(cs->maleTeach.get()).z, maleBack.z - 1, 1e-4);
    EXPECT_NEAR(Pos(cs->femaleTeach.get()).z, femaleBack.z, 1e-4);
    EXPECT_EQ(cs->touchedCharacter.get(), cs->maleTeach->gameObject());
}

TEST_F(CharacterSelectionTest, ATapOnAFigureGoesThroughTheCameraRay) {
    cs->UiMode = false;
    Frames(2);
    auto* camera = gm->mainCam->GetComponent<engine::Camera>();
    // A figure's position is at its feet, so one unit is added to hit the middle of its collider.
    // Going through WorldToScreenPoint keeps the tap right if the camera or the figures are moved.
    const Vector3 s = camera->WorldToScreenPoint(Pos(cs->maleTeach.get()) + Vector3(0, 1, 0));
    engine::InputFeed::PointerDown({s.x, s.y});
    // Press and release are fed in separate frames, so the controller meets them as two distinct
    // input states.
    Frames(1);
    engine::InputFeed::PointerUp({s.x, s.y});
    Frames(1);
    EXPECT_EQ(cs->touchedCharacter.get(), cs->maleTeach->gameObject());
    EXPECT_TRUE(cs->confirmButton->activeSelf());
}

TEST_F(CharacterSelectionTest, ConfirmReactsOnItsTimelineAndOpensTheFirstLevel) {
    Frames(2);
    cs->MaleButton();
    EXPECT_EQ(GameData::CharacterType(), CharacterType::Male);
    EXPECT_EQ(CountSent("Teacher_Confirmed"), 1);
    // Locked in the same call as the confirm, before any time has passed.
    EXPECT_FALSE(cs->confirmButton->GetComponent<engine::Button>()->interactable());
    // Checkpoints in seconds after the confirm. The rows at 0.95 and 1.05 enclose the change from
    // Shocked to Happy at about 1 s, and 1.45 shows that nothing opens before the reactions end.
    struct Row {
        double at;
        Expression face;
        bool levelOpen;
    } rows[] = {{0.5, Expression::Shocked, false},
                {0.95, Expression::Shocked, false},
                {1.05, Expression::Happy, false},
                {1.45, Expression::Happy, false},
                {2.1, Expression::Happy, true}}; // 1.5 s, then the fade's 0.5 s
    double now = 0;
    for (const Row& r : rows) {
        // The rows hold absolute times, so only the difference is advanced, for example 0.95 - 0.5
        // = 0.45. The rows must stay in ascending order. Steps of 10 ms keep the checks, 50 ms
        // from a change, clear of frame rounding.
        Advance(r.at - now, 1.0 / 100);
        now = r.at;
        EXPECT_EQ(cs->maleTeach->Expression(), r.face) << "at " << r.at;
        EXPECT_EQ(Current() != nullptr, r.levelOpen) << "at " << r.at;
    }
}

TEST_F(CharacterSelectionTest, TheButtonsConfirmOnce) {
    Frames(2);
    cs->MaleButton();
    Advance(0.3);
    cs->FemaleButton(); // a second tap inside the 1.5 s of reactions
    Advance(0.3);
    // Both ways of confirming again are tried at 0.3 s and 0.6 s, inside the 1.5 s window. The
    // wait of 3 s that follows is long enough for a second timeline to finish and show up in the
    // counts.
    cs->Confirm();
    Advance(3);
    EXPECT_EQ(GameData::CharacterType(), CharacterType::Male);
    EXPECT_EQ(CountSent("Teacher_Confirmed"), 1);
    // A missing level counts as 0 starts, so the check fails cleanly instead of dereferencing
    // null.
    EXPECT_EQ(Current() ? Current()->startCount : 0, 1);
    // Current() shows just one level. Counting the level objects in the scene also catches an
    // extra one that was opened and then replaced.
    int levels = 0;
    for (TestLevel* l : rt.FindObjectsOfType<TestLevel>())
        levels += l != nullptr;
    EXPECT_EQ(levels, 1);
}

// ---- class selection -----------------------------------------------------------

class ClassSelectionTest : public SpineTest {
protected:
    // Three offers on the first slot; the slot types as given.
    void Build(std::vector<LevelType> slots, bool secondOnAd = false) {
        // The teacher and the language are stored before the manager exists, so its start goes
        // past those first-run steps to the class selection.
        GameData::SetCharacterType(CharacterType::Male);
        Settings::SetLanguageSet(true);
        Day day = MakeDay(static_cast<int>(slots.size()), 3, true);
        for (std::size_t i = 0; i < slots.size(); ++i)
            day.levelsData[i].levelType = slots[i];
        // Only the middle offer can carry the ad mark, so a test has to page once with Next() to
        // reach it.
        day.subjectDatas[1].onAd = secondOnAd;
        gm = MakeManager({day});
        // Each subject type gets a room template, so any subject of the day can be spawned. The
        // inner lambda copies s because the prefab can run it after the loop variable is gone.
        for (int s = 0; s < kSubjectTypeCount; ++s)
            gm->roomTemplates.push_back(engine::Prefab(
                "Room" + std::to_string(s), [s] { return GameObject::Create("Room" + std::to_string(s)); }));
        engine::Runtime::BuildScope scope(rt);
        auto* go = GameObject::Create("ClassSelection");
        sel = go->AddComponent<ClassSelection>();
        auto* parent = GameObject::Create("Rooms", go->transform());
        sel->classParent = parent->transform();
        // Spawn points lie at +4 * i inside the strip and strip positions at -4 * i, so showing
        // page i brings its room to the middle: for page 2, 8 - 8 = 0.
        for (int i = 0; i < 3; ++i) {
            auto* pos = GameObject::Create("Pos", go->transform());
            pos->transform()->SetLocalPosition({-4.0f * i, 0, 0});
            sel->classPositions.push_back(pos->transform());
            auto* spawn = GameObject::Create("Spawn", parent->transform());
            spawn->transform()->SetLocalPosition({4.0f * i, 0, 0});
            sel->spawnPositions.push_back(spawn->transform());
        }
        // The buttons start hidden, so one that is found active was switched on by the selection
        // itself.
        auto button = [&](const char* name) { return Hidden(name, go)->AddComponent<engine::Button>(); };
        sel->prevButton = button("Prev");
        sel->nextButton = button("Next");
        sel->confirmButton = button("Confirm");
        sel->confirmAdButton = button("ConfirmAd");
        sel->adIcon = Hidden("AdIcon", go);
        sel->sparkles = Hidden("Sparkles", go);
        sel->topBannerBG = GameObject::Create("TopBanner", go->transform())->AddComponent<engine::Image>();
        sel->payBarText = GameObject::Create("Pay", go->transform())->AddComponent<engine::Text>();
        go->SetActive(false);
        gm->classSelection = sel;
        Frames(1); // scene start: the first slot asks for class selection
    }
    float BannerAlpha() const { return sel->topBannerBG->color().a; }

    GameManager* gm = nullptr;
    ClassSelection* sel = nullptr;
};

TEST_F(ClassSelectionTest, PagingStopsAtBothEndsAndDressesOnlyTheFirst) {
    Build({LevelType::CheckTheBag, LevelType::CheckTheBag});
    ASSERT_TRUE(sel->gameObject()->activeSelf());
    EXPECT_EQ(sel->spawnedRooms.size(), 3u);
    EXPECT_EQ(sel->payBarText->text(), "$10 - $20");
    EXPECT_FALSE(sel->prevButton->gameObject()->activeSelf());
    EXPECT_TRUE(sel->sparkles->activeSelf());
    // At the first offer Prev() must change nothing; the index stays 0 and does not go negative.
    sel->Prev();
    EXPECT_EQ(sel->currentShowingClass, 0);
    // Expected state after each Next(). The last row repeats the one before it, since a third
    // Next() has no page left and stays at 2.
    struct Row {
        int shown;
        bool prev, next, sparkles;
        float banner;
    } rows[] = {{1, true, true, false, 0}, {2, true, false, false, 0}, {2, true, false, false, 0}};
    for (const Row& r : rows) {
        sel->Next();
        // Long enough for the slide and the banner fade to end, so the checks below see final
        // values.
        Advance(0.45);
        EXPECT_EQ(sel->currentShowingClass, r.shown);
        EXPECT_EQ(GameManager::CurrentSubjectIndex(), r.shown);
        EXPECT_EQ(sel->prevButton->gameObject()->activeSelf(), r.prev);
        EXPECT_EQ(sel->nextButton->gameObject()->activeSelf(), r.next);
        EXPECT_EQ(sel->sparkles->activeSelf(), r.sparkles);
        EXPECT_NEAR(BannerAlpha(), r.banner, 1e-4);
        // One page is 4 units wide, so page 2 leaves the strip at x = -8.
        EXPECT_NEAR(sel->classParent->localPosition().x, -4.0f * r.shown, 1e-4);
    }
    // The second Prev() comes with no time in between and so lands in the middle of the first
    // slide. The end state must still be that of the first page, with sparkles and a full banner.
    sel->Prev();
    sel->Prev();
    Advance(0.45);
    EXPECT_TRUE(sel->sparkles->activeSelf());
    EXPECT_NEAR(BannerAlpha(), 1, 1e-4);
    // A second set-up starts over with fresh rooms; the old ones are gone.
    std::vector<engine::Ref<GameObject>> oldRooms(sel->spawnedRooms.begin(), sel->spawnedRooms.end());
    // Leaves the first page before the second set-up, otherwise the index of 0 checked below would
    // prove nothing.
    sel->Next();
    sel->SetUp();
    // Destroyed objects go away with the frame; only after it do the old references read as empty.
    Frames(1);
    EXPECT_EQ(sel->currentShowingClass, 0);
    EXPECT_EQ(sel->spawnedRooms.size(), 3u);
    for (const engine::Ref<GameObject>& old : oldRooms)
        EXPECT_FALSE(old) << "a room of the first set-up is still in the scene";
    for (const auto& room : sel->spawnedRooms) {
        ASSERT_TRUE(room);
        // Fresh rooms must hang under the strip, or they would stay put while it slides.
        EXPECT_EQ(room->transform()->parent(), sel->classParent.get());
    }
}

TEST_F(ClassSelectionTest, TakingAClassStoresTheThreeKeysAndOpensTheSlot) {
    Build({LevelType::CheckTheBag, LevelType::CheckTheBag});
    sel->Next();
    sel->Next();
    // The third offer has index 2 and subject 2. The choice is stored within this call, before the
    // fade starts, while the level itself waits for the fade.
    sel->ConfirmButton();
    EXPECT_FALSE(sel->gameObject()->activeSelf());
    EXPECT_EQ(ClassSelection::SelectedClassIndex(), 2);
    EXPECT_EQ(ClassSelection::SelectedSubject(), 2);
    EXPECT_EQ(GameManager::CurrentSubjectIndex(), 2);
    EXPECT_EQ(Current(), nullptr); // behind the fade
    // The fade takes 0.5 s before the slot opens; 0.65 is just past it.
    Advance(0.65);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(GameManager::LevelNum(), 0);
    EXPECT_FALSE(sel->classSelectionDone); // cleared once the slot opened
}

// The first three fields are input, the rest is expected. The icon shows when flag and onAd are
// both true, and then one rewarded ad is requested. The class is taken if no ad was needed or the
// reward was earned, so {true, true, false} asks once and leaves the selection open.
struct AdCase {
    bool flag, onAd, rewarded;
    bool iconShown, taken;
    int rewardedRequests;
};

TEST_F(ClassSelectionTest, AdOffersNeedTheFlagAndTheReward) {
    const AdCase cases[] = {
        {false, true, true, false, true, 0},
        {true, true, true, true, true, 1},
        {true, true, false, true, false, 1},
        {true, false, true, false, true, 0},
    };
    for (const AdCase& c : cases) {
        // Set before Build, because Build runs the frame in which the selection is set up.
        ZPRemoteConfig::bestOfferRewardAdEnabled = c.flag;
        Build({LevelType::CheckTheBag}, c.onAd);
        // A fresh object per case keeps the request count from carrying over. It lives only for
        // this pass of the loop, so it has to be unregistered below before it goes out of scope.
        ScriptedMediationAds ads;
        ads.rewardEarned = c.rewarded;
        ServiceBackends::Mediation().Register(&ads);
        sel->Next();
        EXPECT_EQ(sel->adIcon->activeSelf(), c.iconShown);
        sel->ConfirmButton();
        EXPECT_EQ(ads.CountShown(AdType::REWARDED, ClassSelection::kRewardPlacement), c.rewardedRequests);
        EXPECT_EQ(!sel->gameObject()->activeSelf(), c.taken);
        // Subject 1 is the second offer. A refused offer must leave the stored subject at its
        // default of 0.
        EXPECT_EQ(ClassSelection::SelectedSubject(), c.taken ? 1 : 0);
        ServiceBackends::Mediation().Register(nullptr);
        // Cases share one fixture, so each cleans up. Without this the subject 1 stored by the
        // second case would still be there when the third expects 0.
        PlayerPrefs::DeleteAll();
        engine::Destroy(gm->gameObject());
        engine::Destroy(sel->gameObject());
        // Lets both destructions finish, so the next Build does not meet the old manager or
        // selection.
        Frames(1);
    }
}

TEST_F(ClassSelectionTest, SharpenThePencilInTheWaitingSlotSkipsTheFade) {
    // The waiting slot is slot 0; slot 1 is another game.
    Build({LevelType::SharpenThePencil, LevelType::CheckTheBag});
    EXPECT_EQ(ClassSelection::WaitingLevelType(), LevelType::SharpenThePencil);
    // Checked with no Advance() in between: a level behind a fade would still be null here, as the
    // next test shows.
    sel->ConfirmButton();
    ASSERT_NE(Current(), nullptr); // opened at once, no fade
    EXPECT_FALSE(Current()->instant);
}

TEST_F(ClassSelectionTest, AnotherWaitingGameUsesTheFade) {
    Build({LevelType::CheckTheBag, LevelType::SharpenThePencil});
    EXPECT_EQ(ClassSelection::WaitingLevelType(), LevelType::CheckTheBag);
    sel->ConfirmButton();
    EXPECT_EQ(Current(), nullptr);
    // Same wait as for any faded opening: 0.5 s and a little more. The level then reports instant,
    // unlike the one opened without a fade.
    Advance(0.65);
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(Current()->instant);
}

// ---- new-game panel --------------------------------------------------------------

class NewGamePanelTest : public SpineTest {
protected:
    // The catalogue is small and fixed so that the numbers can be followed: entry 0 is already
    // owned, entry 1 costs 100 and entry 2 costs 150. A scroll of 2 s sets the timeline the tests
    // step through. The stored teacher keeps the first-run selection away.
    NewGamePanelTest() {
        GameData::SetCharacterType(CharacterType::Male);
        Settings::SetLanguageSet(true);
        gm = MakeManager({MakeDay(2, 0)});
        engine::Runtime::BuildScope scope(rt);
        auto* go = GameObject::Create("NewGamePanel");
        panel = go->AddComponent<NewGamePanel>();
        panel->newGameButtonPanel = Hidden("Button", go);
        panel->newGameUnlockPanel = Hidden("Unlock", go);
        panel->fadePanel = Hidden("Fade", go);
        panel->commingSoonPanel = Hidden("Soon", go);
        panel->newGamePricePanel = Hidden("PricePanel", go);
        panel->tapToContinueButton = Hidden("Tap", go);
        panel->newGamePrice = GameObject::Create("Price", go->transform())->AddComponent<engine::Text>();
        panel->itemToUnlock = GameObject::Create("Item", go->transform())->AddComponent<engine::Image>();
        panel->scrollAnimDuration = 2;
        panel->data = {{LevelType::MarkTheBox, "s0", "Game_MarkTheBox", true, 0},
                       {LevelType::CheckTheBag, "s1", "Game_CheckTheBag", false, 100},
                       {LevelType::RefillInk, "s2", "Game_RefillInk", false, 150}};
        gm->newGamePanel = panel;
        Frames(1);
    }
    bool Owned(int i) const { return panel->data[i].IsUnlocked(); }

    GameManager* gm = nullptr;
    NewGamePanel* panel = nullptr;
};

struct OpenCase {
    int cash;
    bool buttonPanel, pricePanel;
};

TEST_F(NewGamePanelTest, OpeningChargesNothingAndShowsTheRightPanel) {
    // The offer costs 100, so the three amounts lie above, exactly on and below the price; having
    // the exact sum is enough. The panel is not closed between cases, so the last one must also
    // hide the button panel left by the others.
    const OpenCase cases[] = {{120, true, false}, {100, true, false}, {90, false, true}};
    for (const OpenCase& c : cases) {
        GameData::SetCash(c.cash);
        gm->ShowNewLevelPanel();
        EXPECT_EQ(GameData::Cash(), c.cash);
        EXPECT_EQ(panel->newGameButtonPanel->activeSelf(), c.buttonPanel);
        EXPECT_EQ(panel->newGamePricePanel->activeSelf(), c.pricePanel);
        EXPECT_EQ(panel->newGamePrice->text(), "$100");
        EXPECT_EQ(panel->offeredIndex(), 1);
    }
    EXPECT_TRUE(Sent("New_Game_Day_1"));
}

TEST_F(NewGamePanelTest, PressingChargesOnceAndOwnsAtOnce) {
    // After paying 100, the remaining 200 would still cover the next entry at 150. A wrongly
    // accepted second press would therefore show up as 50 left and entry 2 owned.
    GameData::SetCash(300);
    panel->UnlockNewLevel();
    panel->UnlockNewLevel(); // a second open before pressing: still one offer, no charge
    EXPECT_EQ(GameData::Cash(), 300);
    panel->NewGameButton();
    EXPECT_EQ(GameData::Cash(), 200);
    EXPECT_TRUE(Owned(1)); // stored with the payment, before the scroll ends
    EXPECT_TRUE(panel->scrolling());
    panel->NewGameButton();  // a second press mid-scroll
    panel->UnlockNewLevel(); // a second open mid-scroll
    EXPECT_EQ(GameData::Cash(), 200);
    EXPECT_FALSE(Owned(2));

    // Scroll 2 s, grow 0.5 + 0.4 s, then 1.5 s: the next offer, not charged.
    struct Row {
        double at;
        bool unlockPanel;
        int offered;
    } rows[] = {{2.0, true, 1}, {4.3, true, 1}, {4.5, false, 2}};
    double now = 0;
    for (const Row& r : rows) {
        Advance(r.at - now, 1.0 / 100);
        now = r.at;
        EXPECT_EQ(panel->newGameUnlockPanel->activeSelf(), r.unlockPanel) << "at " << r.at;
        EXPECT_EQ(panel->offeredIndex(), r.offered) << "at " << r.at;
    }
    EXPECT_EQ(GameData::Cash(), 200);
    EXPECT_FALSE(Owned(2));
    EXPECT_TRUE(panel->newGameButtonPanel->activeSelf());
}

TEST_F(NewGamePanelTest, LeavingMidScrollKeepsWhatWasPaidFor) {
    GameData::SetCash(100);
    panel->UnlockNewLevel();
    panel->NewGameButton();
    Advance(0.5);
    // Leaves 0.5 s into the scroll of 2 s. The 5 s that follow go beyond the 4.4 s of the whole
    // sequence, so a step still pending would have run by then.
    panel->TapToContinueButton();
    Advance(5);
    EXPECT_TRUE(Owned(1));
    EXPECT_EQ(GameData::Cash(), 0);
    EXPECT_FALSE(panel->newGameUnlockPanel->activeSelf());
    EXPECT_FALSE(panel->newGameButtonPanel->activeSelf()); // no late re-open after leaving
    // 100 does not cover entry 2 at 150, yet it is still the one offered: the offer depends on
    // what is owned, not on the cash.
    GameData::SetCash(100);
    panel->UnlockNewLevel(); // the next entry is offered, the bought one is not sold again
    EXPECT_EQ(panel->offeredIndex(), 2);
    EXPECT_EQ(GameData::Cash(), 100);
}

TEST_F(NewGamePanelTest, EverythingOwnedShowsComingSoon) {
    panel->data[1].SetIsUnlocked(true);
    panel->data[2].SetIsUnlocked(true);
    // Switched on beforehand so that the check can see the panel being turned off.
    panel->fadePanel->SetActive(true);
    panel->UnlockNewLevel();
    EXPECT_TRUE(panel->commingSoonPanel->activeSelf());
    EXPECT_FALSE(panel->fadePanel->activeSelf());
    // With ample cash, the lack of an offer is the only thing that can stop a charge.
    GameData::SetCash(1000);
    panel->NewGameButton();
    EXPECT_EQ(GameData::Cash(), 1000);
}

TEST(MiniGameCatalogueTest, ShippedCatalogueCoversEveryGameWithTermsInEveryLanguage) {
    const char* assets = std::getenv("SCHOOLDAY_ASSETS");
    engine::Resources::SetRoot(assets ? assets : "assets");
    MiniGameCatalogueResult r = MiniGameCatalogue::Load();
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.front());
    // One entry per level type. Together with the loader's refusal of repeated types, this count
    // means that no game is left out.
    EXPECT_EQ(r.entries.size(), static_cast<std::size_t>(kLevelTypeCount));
    for (const char* lang : {"en", "es", "fr"}) {
        auto text = engine::Resources::LoadText(std::string("i18n/") + lang + ".json");
        ASSERT_TRUE(text) << lang;
        const engine::Json terms = engine::Json::parse(*text);
        // levelText is a key into the language files, not the shown text, so each language must
        // define every key.
        for (const LevelSpriteData& e : r.entries)
            EXPECT_TRUE(terms.contains(e.levelText)) << lang << " " << e.levelText;
    }
}

TEST(MiniGameCatalogueTest, MissingAndRepeatedGamesAreNamed) {
    // One input with three faults: a type given twice, a negative price in the second entry and
    // all other types absent. The checks need every one to be reported, so the loader may not stop
    // at its first error.
    const engine::Json bad = engine::Json::parse(
        R"({"games":[{"type":"MarkTheBox","levelText":"a","price":1},{"type":"MarkTheBox","levelText":"b","price":-1}]})");
    MiniGameCatalogueResult r = MiniGameCatalogue::FromJson(bad, "catalogue.json");
    EXPECT_FALSE(r.ok);
    std::string all;
    for (const std::string& e : r.errors)
        all += e + "\n";
    EXPECT_NE(all.find("listed twice"), std::string::npos) << all;
    EXPECT_NE(all.find("games[1].price"), std::string::npos) << all;
    EXPECT_NE(all.find("SpotTheFighting"), std::string::npos) << all;
}

// ---- swipe pages -------------------------------------------------------------------

class SwipeTest : public sdtest::EngineTest {
protected:
    // The controller is wired while its object is inactive and wakes with its pages and dots in
    // place. The threshold is assigned after activation, so that nothing done on waking can
    // replace the 36 the test counts on.
    SwipeTest() {
        engine::Runtime::BuildScope scope(rt);
        auto* go = GameObject::Create("Swipe");
        go->SetActive(false);
        swipe = go->AddComponent<SwipeController>();
        auto* strip = GameObject::Create("Strip", go->transform());
        swipe->levelPagesRect = strip->AddComponent<engine::RectTransform>();
        for (int i = 0; i < 3; ++i)
            swipe->barimage.push_back(
                GameObject::Create("Dot", go->transform())->AddComponent<engine::Image>());
        swipe->maxPage = 3;
        swipe->tweenTime = 0.2f;
        go->SetActive(true);
        swipe->dragThreshold = 36;
    }
    float StripX() const { return swipe->levelPagesRect->transform()->localPosition().x; }
    SwipeController* swipe = nullptr;
};

TEST_F(SwipeTest, DragsPastTheThresholdTurnPages) {
    // The page carries over from row to row, so the order matters. The distance is from - to: 300
    // - 264 = 36 only equals the threshold and does not turn the page, while 300 - 200 = 100 does.
    // The repeated rows push against the last and the first page.
    struct Row {
        float from, to;
        int page;
    } rows[] = {
        {300, 264, 1},                // exactly the threshold: snaps back
        {300, 200, 2},                // leftwards: next
        {300, 100, 3}, {300, 100, 3}, // no page past the last
        {100, 300, 2},                // rightwards: previous
        {100, 300, 1}, {100, 300, 1},
    };
    for (const Row& r : rows) {
        swipe->EndDrag(r.from, r.to);
        // The page tween lasts 0.2 s, so the strip is at rest when it is measured.
        Advance(0.25);
        EXPECT_EQ(swipe->currentPage, r.page) << r.from << " -> " << r.to;
        // Pages count from 1 and are 540 apart, so page 1 rests at 0 and page 3 at -1080.
        EXPECT_NEAR(StripX(), -540.0f * (r.page - 1), 1e-3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(swipe->barimage[i]->sprite(), i == r.page - 1 ? swipe->barOpen : swipe->barClosed);
    }
}

} // namespace
