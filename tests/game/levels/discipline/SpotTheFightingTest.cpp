/*
 * Runs the playground fight level on simulated time and checks what happens when its spotlight
 * meets a fighting pair. The fixture builds the level with its own fights put off; each test then
 * starts chosen fights by hand and moves the spotlight onto or away from them. A caught fight adds
 * to correctChoices, while one that runs out does not. Frames have to pass after a move, because
 * contact is reported by a physics step and not by the move itself.
 */
#include "tests/game/levels/discipline/DisciplineFixture.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevelValues.h"
#include "game/levels/discipline/spotfight/FightStudentPair.h"
#include "game/levels/discipline/spotfight/SpotTheFightingLevel.h"
#include "game/medals/MedalsManager.h"
#include "game/progress/GameData.h"

namespace {

class SpotTest : public DisciplineTest {
protected:
    // The playground with the scheduler held off, so each test starts its own fights.
    SpotTheFightingLevel* Yard(int fights = 3, int minPay = 10, int maxPay = 21) {
        SpotTuning tuning = DisciplineTuning::LoadSpot();
        // Equal bounds leave no room for a shorter draw, and 1000 lies far beyond the few seconds
        // that each test simulates.
        tuning.minFightingDelay = tuning.maxFightingDelay = 1000;
        auto values = std::make_shared<FindTheCheaterLevelValues>();
        // This count sets how many catches end the level: with fights at 2, the second catch
        // finishes it.
        values->numOfCheaters = fights;
        SpotTheFightingLevel* yard = Play<SpotTheFightingLevel>(
            LevelType::SpotTheFighting, content::discipline::SpotTheFightingTemplate(tuning), values, minPay,
            maxPay);
        yard->SpotTheFightingButton();
        Frames(2);
        return yard;
    }
    FightStudentPair* Fight(SpotTheFightingLevel* yard, int pair, float seconds) {
        FightStudentPair* p = yard->StudentPairs[pair].get();
        // Set by hand because the scheduler is not choosing pairs here; the yard has to know which
        // pair is current before the fight starts. The seconds passed on are how long the fight
        // lasts if nobody catches it.
        yard->currentPair = p;
        p->StartFighting(seconds);
        return p;
    }
    // The spotlight put down on (or away from) a pair, in the playground's frame.
    void SpotOn(SpotTheFightingLevel* yard, FightStudentPair* pair) {
        // Built from the pair's world position, while SpotAway uses a local one. Both keep the
        // spotlight 0.03 above the ground.
        yard->spotlight->SetPosition(pair->transform()->position() + engine::Vector3(0, 0.03f, 0));
    }
    void SpotAway(SpotTheFightingLevel* yard) { yard->spotlight->SetLocalPosition({2.6f, 0.03f, -3.4f}); }
    MedalsManager* Medals() {
        engine::Runtime::BuildScope scope(rt);
        auto* go = engine::GameObject::Create("Medals");
        auto* m = go->AddComponent<MedalsManager>();
        m->medalDatabase = MedalDatabase::Load();
        return m;
    }
};

TEST_F(SpotTest, TheSpotlightCatchesAFightThroughTheTriggerAndCancelsTheUncaughtReport) {
    SpotTheFightingLevel* yard = Yard(3);
    SpotAway(yard);
    FightStudentPair* pair = Fight(yard, 2, 4.5f);
    ASSERT_TRUE(pair->collider->enabled());
    Frames(3);
    EXPECT_TRUE(pair->isFighting); // far away: no contact
    SpotOn(yard, pair);
    Frames(3); // the next physics step sends the enter
    EXPECT_FALSE(pair->isFighting);
    EXPECT_FALSE(pair->collider->enabled());
    EXPECT_EQ(yard->correctChoices, 1);
    const int started = yard->fightsStarted();
    // The fight was given 4.5 s, so 6 s would show a late timer as a changed count of catches or
    // of started fights.
    Advance(6.0); // past the cancelled timer: nothing reported, nothing scheduled twice
    EXPECT_EQ(yard->correctChoices, 1);
    EXPECT_EQ(yard->fightsStarted(), started);
}

TEST_F(SpotTest, ATriggerSwitchedOnUnderTheSpotlightCatchesToo) {
    SpotTheFightingLevel* yard = Yard(3);
    // The order is the reverse of the test above: the spotlight already rests on the pair while
    // its collider is still off, so the catch must come from the collider being enabled and not
    // from any movement.
    SpotOn(yard, yard->StudentPairs[1].get());
    Frames(3);
    FightStudentPair* pair = Fight(yard, 1, 4.5f);
    Frames(3);
    EXPECT_FALSE(pair->isFighting);
    EXPECT_EQ(yard->correctChoices, 1);
}

TEST_F(SpotTest, AFightLeftAloneStopsByItself) {
    SpotTheFightingLevel* yard = Yard(3);
    SpotAway(yard);
    FightStudentPair* pair = Fight(yard, 0, 4.0f);
    Advance(3.9);
    EXPECT_TRUE(pair->isFighting);
    // Brings the total to 4.1 s, just past the 4.0 s given, after the check at 3.9 s. Running out
    // also switches the collider off.
    Advance(0.2);
    EXPECT_FALSE(pair->isFighting);
    EXPECT_FALSE(pair->collider->enabled());
    EXPECT_EQ(yard->correctChoices, 0);
}

TEST_F(SpotTest, PeacekeeperCountsCatchesAndAMissStartsAgain) {
    MedalsManager* medals = Medals();
    SpotTheFightingLevel* yard = Yard(5);
    const MedalData* peacekeeper = medals->Find(MedalType::Peacekeeper);
    ASSERT_NE(peacekeeper, nullptr);
    auto count = [&] { return peacekeeper->CompletedCount(); };
    auto catchOne = [&](int pair) {
        SpotAway(yard);
        Frames(2);
        FightStudentPair* p = Fight(yard, pair, 4.5f);
        SpotOn(yard, p);
        Frames(3);
    };
    catchOne(0);
    EXPECT_EQ(count(), 1);
    SpotAway(yard);
    Fight(yard, 1, 1.0f);
    Advance(1.2); // missed
    // A miss clears the medal's running count, but correctChoices keeps its total: catch, miss,
    // catch, catch leaves 2 here and 3 there.
    EXPECT_EQ(count(), 0);
    catchOne(2);
    catchOne(3);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(yard->correctChoices, 3);
}

TEST_F(SpotTest, TheRequiredCatchesPayAndGiveThreeStars) {
    SpotTheFightingLevel* yard = Yard(2, 10, 21);
    const int stars = GameData::Stars();
    for (int i = 0; i < 2; ++i) {
        SpotAway(yard);
        Frames(2);
        SpotOn(yard, Fight(yard, i, 4.5f));
        Frames(3);
    }
    // The level does not finish on the last catch itself; the two steps place the end between
    // about 0.7 s and 0.9 s after it.
    Advance(0.7);
    EXPECT_FALSE(yard->finished());
    Advance(0.2);
    ASSERT_TRUE(yard->finished());
    EXPECT_EQ(GameData::Stars() - stars, 3);
    // The range of 11 is divided by two fights in whole numbers, giving 5 for each catch, so the
    // pay is 20 and not the maximum of 21.
    EXPECT_EQ(yard->RewardCash, 10 + (11 / 2) * 2);
    Advance(1.3);
    EXPECT_TRUE(yard->levelCompletePanel->gameObject()->activeSelf());
    EXPECT_EQ(yard->bellBar->fillCount(), 3); // one per catch and the full bar at the end
}

TEST_F(SpotTest, TheStartButtonTakesOnePressAndTheSpotlightStaysOnTheGround) {
    SpotTheFightingLevel* yard = Yard(3);
    yard->SpotTheFightingButton(); // a second press starts no second chain
    yard->spotlight->SetLocalPosition({0, 0.03f, 0});
    // A drag this large would leave the playground on both axes, so each coordinate must stop
    // exactly at its own limit.
    yard->Steer({100000, 100000}, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(yard->spotlight->localPosition().x, yard->positiveXlimit);
    EXPECT_FLOAT_EQ(yard->spotlight->localPosition().z, yard->positiveZlimit);
    // 100 px right in one 1/60 s frame: 100 x 1.5 x (0.5 / 60).
    yard->spotlight->SetLocalPosition({0, 0.03f, 0});
    // Expected to move 1.25 along x. The reset to the centre matters, since the drag before it
    // left the spotlight at the limit.
    yard->Steer({100, 0}, 1.0f / 60.0f);
    EXPECT_NEAR(yard->spotlight->localPosition().x, 100 * 1.5f * 0.5f / 60.0f, 1e-5);
}

TEST_F(SpotTest, NoFightsAskedPaysTheMinimumWithoutDividingByZero) {
    // With a range of 18 and zero for both counts there is no share to work out, so minPay comes
    // back unchanged.
    EXPECT_EQ(Level::Salary({"c", SubjectType::GeneralKnowledge, 12, 30, true, false}, 0, 0), 12);
}

} // namespace
