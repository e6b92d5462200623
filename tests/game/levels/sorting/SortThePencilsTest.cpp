/*
 * Plays the pencil level and its crayon variant: the button throws the missing pencils onto the
 * table, and once they lie still the player drags each to the holder of its type. A right drop
 * moves the pencil index on, a holder that becomes full adds to the correct choices, and the last
 * right drop ends the level. The tests also cover random pre-filling, the outline under the
 * finger, and play inside the school, where IdleGameHost::instance takes over the ending. That
 * pointer and the GameData flag are static, so the tests that set them put them back.
 */
#include "game/levels/sorting/SortThePencils.h"
#include "content/sorting/SortingContent.h"
#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "tests/game/levels/sorting/SortingTestSupport.h"

namespace {

using content::sorting::PencilLook;

// The pre-filled range excludes maxPre: 0 and 1 give an empty holder, 2 and 3 give exactly two
// pencils.
HolderData Holder(PencilType type, int max, int minPre, int maxPre) {
    HolderData h;
    h.type = type;
    h.maxPencils = max;
    h.minPencilsAlreadyPlaced = minPre;
    h.maxPencilsAlreadyPlaced = maxPre;
    return h;
}

PencilTableData Table(std::vector<HolderData> holders) {
    PencilTableData t;
    t.holders = std::move(holders);
    return t;
}

class SortThePencilsTest : public SortingTest {
protected:
    // A level without a panel counts as not showing one, and so does a panel whose parent is
    // switched off.
    bool levelCompletePanelShown() const {
        auto* panel = Current()->levelCompletePanel.get();
        return panel && panel->gameObject()->activeInHierarchy();
    }
    SortThePencils* Start(PencilTableData data, PencilLook look = PencilLook::Pencils) {
        return Play<SortThePencils>(content::sorting::SortThePencilsTemplate(look, std::move(data)),
                                    look == PencilLook::Crayons ? LevelType::SortTheCrayons
                                                                : LevelType::SortThePencils);
    }
    SortThePencils* Current() const {
        return dynamic_cast<SortThePencils*>(GameManager::Instance->currentLevel.get());
    }
    // Arranges and waits until the pencils can be picked up.
    void Arrange() {
        ASSERT_TRUE(Tap(content::sorting::names::ArrangePencils));
        Advance(SortThePencils::kSettleSeconds + 0.1);
    }
    // Takes the first pencil that can be picked up at this moment. Pre-filled pencils and those
    // still flying back are passed over, so the result is null when nothing is free.
    SortingPencil* LoosePencil() const {
        for (const auto& p : Current()->spawnedPencils())
            if (p && p->interactable) return p.get();
        return nullptr;
    }
    // Aims 0.2 above the holder's origin. The pencil's position is read at the call, so it should
    // be at rest by then.
    void DropOn(SortingPencil* p, const PencilHolder* holder) {
        Drag(Screen(p->transform()->position()),
             Screen(holder->transform()->position() + engine::Vector3(0, 0.2f, 0)));
    }
};

TEST_F(SortThePencilsTest, ThePencilsFallAndRestOnTheTable) {
    SortThePencils* level =
        Start(Table({Holder(PencilType::Red, 5, 0, 1), Holder(PencilType::Green, 4, 0, 1)}));
    ASSERT_NE(level, nullptr);
    // Both holders start empty, so 5 + 4 = 9 pencils are missing.
    ASSERT_EQ(level->pencilsToPlace.size(), 9u);
    Arrange();
    ASSERT_EQ(level->spawnedPencils().size(), 9u);
    const float tableTop = 0.8f;
    for (const auto& p : level->spawnedPencils()) {
        ASSERT_TRUE(p);
        const engine::Vector3 pos = p->transform()->position();
        // Lying on the table (or on another pencil), not floating where it was thrown from.
        EXPECT_GT(pos.y, tableTop) << p->gameObject()->name();
        // The allowed band runs from 0.8 to 0.92, which leaves room for a pencil lying across
        // another but not for one still in the air.
        EXPECT_LT(pos.y, tableTop + 0.12f) << p->gameObject()->name();
        EXPECT_TRUE(p->rb->isKinematic());
        EXPECT_TRUE(p->interactable);
        EXPECT_FLOAT_EQ(p->coll->size().x, 0.07f) << "doubled to be easy to grab";
        // A wrong drop sends the pencil back to startPos, so this has to be the place where it
        // came to rest, not where it was thrown from.
        EXPECT_EQ(p->startPos, pos);
    }
}

} // namespace
namespace {

TEST_F(SortThePencilsTest, WrongDropsNeitherCountNorEndAndTheNthRightDropEnds) {
    SortThePencils* level =
        Start(Table({Holder(PencilType::Red, 3, 1, 2), Holder(PencilType::Yellow, 3, 2, 3)}));
    ASSERT_NE(level, nullptr);
    Arrange();
    const int n = static_cast<int>(level->pencilsToPlace.size());
    // Red starts with 1 of 3 and Yellow with 2 of 3, leaving 2 + 1 = 3 to place.
    ASSERT_EQ(n, 3);
    for (int i = 0; i < n; ++i) {
        SortingPencil* p = LoosePencil();
        ASSERT_NE(p, nullptr) << "drop " << i;
        const engine::Vector3 rest = p->startPos;
        PencilHolder* right = level->HolderFor(p->type);
        PencilHolder* wrong =
            level->HolderFor(p->type == PencilType::Red ? PencilType::Yellow : PencilType::Red);
        // Onto the other colour: it flies back and can be taken again, nothing counted.
        DropOn(p, wrong);
        // The index moves on only with right drops, so after a wrong one it still equals the
        // number of pencils placed so far.
        EXPECT_EQ(level->currentPencilIndex, i);
        EXPECT_FALSE(level->ending());
        // Checked in two steps: at 0.6 s the pencil has landed but is locked, and at 0.85 s the
        // pause after landing is over.
        Advance(0.6);
        EXPECT_NEAR(glm::length(p->transform()->position() - rest), 0, 1e-3f);
        EXPECT_FALSE(p->interactable) << "not before 0.2 s after landing";
        Advance(0.25);
        ASSERT_TRUE(p->interactable);
        DropOn(p, right);
        EXPECT_EQ(p->transform()->parent(), right->transform());
        // With three pencils this is true only for i == 2. The wrong drops in between must not
        // bring the end forward.
        EXPECT_EQ(level->ending(), i == n - 1) << "drop " << i;
    }
    EXPECT_EQ(level->correctChoices, 2) << "both holders became full";
    // No time has passed since the last drop, so the level is ending but the panel is not up yet.
    EXPECT_EQ(levelCompletePanelShown(), false);
}

} // namespace

namespace {

// The numbers for one holder. A test parameter is a list of these, one row per holder.
struct LooseRow {
    int max, minPre, maxPre;
};

// Inherits the whole pencil fixture and adds the parameter, so each list of rows gets a freshly
// set up level.
class PencilLooseCount : public SortThePencilsTest,
                         public ::testing::WithParamInterface<std::vector<LooseRow>> {};

TEST_P(PencilLooseCount, IsTheSumOfWhatEachHolderLacks) {
    std::vector<HolderData> holders;
    // Three types, one per holder, so a parameter may have at most three rows.
    const PencilType types[] = {PencilType::Red, PencilType::Green, PencilType::Yellow};
    for (std::size_t i = 0; i < GetParam().size(); ++i)
        holders.push_back(Holder(types[i], GetParam()[i].max, GetParam()[i].minPre, GetParam()[i].maxPre));
    {
        SortThePencils* level = Start(Table(holders));
        ASSERT_NE(level, nullptr);
        std::size_t lacking = 0;
        for (std::size_t i = 0; i < GetParam().size(); ++i) {
            // The pre-filled count is drawn at random. The test therefore checks its range and
            // works out the missing pencils from the count it finds, not from a fixed number.
            const int c = static_cast<int>(level->pencilHolders[i]->pencilsPlaced.size());
            EXPECT_GE(c, GetParam()[i].minPre);
            // The max keeps the check valid if both bounds are equal: 2 and 2 would give a limit
            // of 3 and still allow two pencils. For 1 and 3 the count may be 1 or 2.
            EXPECT_LT(c, std::max(GetParam()[i].maxPre, GetParam()[i].minPre + 1)) << "upper bound excluded";
            lacking += static_cast<std::size_t>(GetParam()[i].max - c);
            for (const auto& p : level->pencilHolders[i]->pencilsPlaced)
                EXPECT_FALSE(p->interactable) << "pre-filled pencils stay put";
        }
        // For {4, 0, 1} and {6, 2, 5} the first holder lacks 4 and the second 2 to 4, so the sum
        // is between 6 and 8.
        EXPECT_EQ(level->pencilsToPlace.size(), lacking);
    }
}

// In the third list the first holder lacks 0 and the second 0 to 2, so the level may have nothing
// loose at all. The last list is the smallest case, one holder with one pencil.
INSTANTIATE_TEST_SUITE_P(Holders, PencilLooseCount,
                         ::testing::Values(std::vector<LooseRow>{{5, 1, 3}, {5, 1, 3}, {5, 1, 3}},
                                           std::vector<LooseRow>{{4, 0, 1}, {6, 2, 5}},
                                           std::vector<LooseRow>{{3, 3, 4}, {2, 0, 3}}, // one can come full
                                           std::vector<LooseRow>{{1, 0, 1}}));

TEST_F(SortThePencilsTest, EveryHolderFullEndsAtTheArrangeButton) {
    // Two pencils pre-filled out of two, so no drop can ever end this level and the button has to
    // do it.
    SortThePencils* level = Start(Table({Holder(PencilType::Red, 2, 2, 3)}));
    ASSERT_TRUE(level->pencilsToPlace.empty());
    ASSERT_TRUE(Tap(content::sorting::names::ArrangePencils));
    EXPECT_TRUE(level->ending());
    Advance(SortingLevel::kAdDelay + SortingLevel::kPerfectSeconds + 0.1);
    EXPECT_TRUE(level->finished());
    EXPECT_EQ(level->correctChoices, 0) << "a holder that came full never counts";
    // Finishing and opening the next class are separate steps, the second one kNextLevelDelay
    // later. The 1.5 s is slack for the change of level.
    Advance(SortingLevel::kNextLevelDelay + 1.5);
    EXPECT_NE(Current(), level) << "the next class opened";
}

TEST_F(SortThePencilsTest, TheArrangeButtonThrowsThePencilsOnce) {
    SortThePencils* level = Start(Table({Holder(PencilType::Red, 4, 0, 1)}));
    // Calls the handler directly, so the second press arrives whatever state the button is in
    // after the first.
    level->ArrangeThePencilsButton();
    level->ArrangeThePencilsButton();
    Advance(0.1);
    // An empty holder for four pencils gives 4. A second throw would show up as more than that.
    EXPECT_EQ(level->spawnedPencils().size(), 4u);
}

TEST_F(SortThePencilsTest, MovingFromHolderToHolderSwitchesTheFirstOff) {
    SortThePencils* level =
        Start(Table({Holder(PencilType::Red, 3, 0, 1), Holder(PencilType::Green, 3, 0, 1)}));
    Arrange();
    SortingPencil* p = LoosePencil();
    ASSERT_NE(p, nullptr);
    PencilHolder* red = level->HolderFor(PencilType::Red);
    PencilHolder* green = level->HolderFor(PencilType::Green);
    const auto over = [](const PencilHolder* h) {
        return h->transform()->position() + engine::Vector3(0, 0.2f, 0);
    };
    // The pointer is driven by hand here because the outlines have to be checked in the middle of
    // a drag.
    engine::InputFeed::PointerMove(Screen(p->transform()->position()));
    engine::InputFeed::PointerDown(Screen(p->transform()->position()));
    Frames(1);
    ASSERT_TRUE(level->currentPencilInHand);
    engine::InputFeed::PointerMove(Screen(over(red)));
    Frames(2);
    EXPECT_TRUE(red->outlineShown());
    engine::InputFeed::PointerMove(Screen(over(green)));
    Frames(2);
    EXPECT_TRUE(green->outlineShown());
    EXPECT_FALSE(red->outlineShown()) << "the holder the finger left goes dark";
    // The pencil's resting place lies over neither holder, so both outlines must be off and
    // letting go there places nothing.
    engine::InputFeed::PointerMove(Screen(p->startPos));
    Frames(2);
    EXPECT_FALSE(green->outlineShown());
    engine::InputFeed::PointerUp(Screen(p->startPos));
    Frames(2);
    EXPECT_FALSE(level->currentPencilInHand);
}

TEST_F(SortThePencilsTest, InsideTheSchoolTheEndHandsBackToTheIdleMode) {
    auto* host = engine::GameObject::Create("School")->AddComponent<FakeIdleHost>();
    // Set before the level starts, so the level runs as one inside the school from its first
    // frame.
    IdleGameHost::instance = host;
    SortThePencils* level = Start(Table({Holder(PencilType::Red, 1, 0, 1)}));
    Arrange();
    DropOn(LoosePencil(), level->HolderFor(PencilType::Red));
    ASSERT_TRUE(level->ending());
    Advance(SortingLevel::kAdDelay + SortingLevel::kPerfectSeconds + 0.1);
    // The host is told once, after the wait for the ad and the praise. The later wait then shows
    // that no next level is opened.
    EXPECT_EQ(host->ended, 1);
    Advance(SortingLevel::kNextLevelDelay + 1.5);
    EXPECT_EQ(Current(), level) << "the school closes the level, not the classroom flow";
    EXPECT_FALSE(Sent("Day_1_Class_1_End"));
    // The pointer is static and would outlast this test, making later levels hand back to this
    // host.
    IdleGameHost::instance = {};
}

TEST_F(SortThePencilsTest, CrayonsAreTheSameLevelWithTheirOwnTins) {
    // No table data is passed, so the four holders come from the template itself.
    SortThePencils* level = Play<SortThePencils>(
        content::sorting::SortThePencilsTemplate(PencilLook::Crayons), LevelType::SortTheCrayons);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->type, LevelType::SortTheCrayons);
    EXPECT_EQ(level->pencilHolders.size(), 4u);
    EXPECT_NE(level->HolderFor(PencilType::Blue), nullptr);
    Arrange();
    SortingPencil* p = LoosePencil();
    ASSERT_NE(p, nullptr);
    // Which pencil is found first does not matter, since the holder is looked up by that pencil's
    // own type.
    DropOn(p, level->HolderFor(p->type));
    EXPECT_EQ(p->transform()->parent(), level->HolderFor(p->type)->transform());
}

} // namespace

namespace {

// Inside the school there is no GameManager and no classroom: the level
// brings its own stage, rays come from the scene's main camera, and the end
// goes straight on (no interstitial) to the hand-back.
class SortingInTheSchoolTest : public sdtest::EngineTest {};

TEST_F(SortingInTheSchoolTest, PlaysWithoutTheClassroomAndHandsBack) {
    auto* host = engine::GameObject::Create("School")->AddComponent<FakeIdleHost>();
    IdleGameHost::instance = host;
    PencilTableData data;
    data.holders.push_back(Holder(PencilType::Green, 2, 0, 1));
    // Placed away from the origin, so the level has to work from its own transform and not from
    // world zero.
    engine::GameObject* go = content::sorting::SortThePencilsTemplate(PencilLook::Pencils, data)
                                 .Instantiate({5, 0, 5}, engine::Quaternion(1, 0, 0, 0));
    auto* level = go->GetComponent<SortThePencils>();
    ASSERT_NE(level, nullptr);
    // The test starts the level itself, as there is no GameManager here to do it.
    level->StartLevel();
    auto* camObject = engine::GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->SetFieldOfView(55);
    // The camera takes its pose from the level's camPos, which is why the level is created before
    // it.
    camObject->transform()->SetPosition(level->camPos->position());
    camObject->transform()->SetRotation(level->camPos->rotation());
    Frames(1);
    // Checked before any pointer input: picking and dragging cast their rays from this camera, so
    // the screen points below must be worked out with the same one.
    ASSERT_EQ(SortingLevel::RayCamera(), cam);
    level->ArrangeThePencilsButton();
    Advance(SortThePencils::kSettleSeconds + 0.1);
    // This test does not use the SortingTest fixture, so it projects world points itself and drops
    // the depth.
    const auto screen = [&](const engine::Vector3& w) {
        const engine::Vector3 p = cam->WorldToScreenPoint(w);
        return engine::Vector2(p.x, p.y);
    };
    PencilHolder* holder = level->HolderFor(PencilType::Green);
    // Two pencils for an empty holder of two, so the loop fills it and ends the level.
    for (const auto& p : level->spawnedPencils()) {
        const engine::Vector2 from = screen(p->transform()->position());
        const engine::Vector2 to = screen(holder->transform()->position() + engine::Vector3(0, 0.2f, 0));
        engine::InputFeed::PointerMove(from);
        engine::InputFeed::PointerDown(from);
        // A frame between press and move lets the level take the pencil before the finger leaves
        // it.
        Frames(1);
        engine::InputFeed::PointerMove(to);
        Frames(20);
        engine::InputFeed::PointerUp(to);
        Frames(2);
    }
    EXPECT_TRUE(holder->full());
    ASSERT_TRUE(level->ending());
    // kAdDelay is left out on purpose: if the level still waited for it, the host would not have
    // been called yet.
    Advance(SortingLevel::kPerfectSeconds + 0.1);
    EXPECT_EQ(host->ended, 1) << "no interstitial wait without a GameManager";
    IdleGameHost::instance = {};
}

} // namespace

namespace {

TEST_F(SortThePencilsTest, BackFromTheSchoolShowsTheTeacherAndTheShopMenu) {
    SortThePencils* level = Start(Table({Holder(PencilType::Red, 2, 0, 1)}));
    GameManager::Instance->ShopMenuPanel = engine::GameObject::Create("ShopMenuPanel");
    // Switched off first, so finding it active at the end proves that the call showed it.
    GameManager::Instance->ShopMenuPanel->SetActive(false);
    // The flag is static, so its value is set here and not taken over from an earlier test. The
    // first call covers the false case, the second the true one.
    GameData::ComeBackFromGameSchool = false;
    level->CheckThatGameComeBackFromSchoolIdle();
    EXPECT_FALSE(level->teacherCam->activeSelf()) << "nothing without a visit to the school";
    GameData::ComeBackFromGameSchool = true;
    level->CheckThatGameComeBackFromSchoolIdle();
    EXPECT_TRUE(level->teacherCam->activeSelf());
    EXPECT_TRUE(level->maleTeach->activeSelf());
    EXPECT_FALSE(level->bellBar->gameObject()->activeSelf());
    EXPECT_TRUE(GameManager::Instance->ShopMenuPanel->activeSelf());
    // Cleared again so that later tests do not start as if the player had just come back from the
    // school.
    GameData::ComeBackFromGameSchool = false;
}

} // namespace
