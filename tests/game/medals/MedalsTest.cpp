/*
 * Checks medal counting, claiming and display against the real medals objects, plus the errors a
 * faulty medal file produces. The fixture builds the objects and runs one frame; tests then mostly
 * write counts straight to PlayerPrefs and look at what the manager and its bars make of them. A
 * medal is locked until its count reaches the target, then claimable, then claimed. Claiming one
 * medal also adds to the SuperStarTeacher count, so tests with several claims must allow for that
 * shared counter. Bars are refreshed by UpdateUi, by a claim or by opening the panel.
 */
#include "content/medals/MedalsContent.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/medals/LeaderboardManager.h"
#include "game/medals/MedalBar.h"
#include "game/medals/MedalsManager.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::PlayerPrefs;

class MedalsTest : public sdtest::EngineTest {
protected:
    MedalsTest() {
        objects = content::medals::BuildMedalsAndLeaderboard();
        medals = objects.medals;
        Frames(1); // Start sets up the bars
    }
    // Bars are indexed by the enum's value, so their order must match MedalType; the first test
    // checks this.
    MedalBar* Bar(MedalType type) { return medals->medalbars[static_cast<std::size_t>(type)].get(); }
    // Reads the store directly instead of asking the manager, with 0 for a key that was never
    // written.
    static int Count(MedalType type) {
        return PlayerPrefs::GetInt("MedalCount" + std::string(ToString(type)), 0);
    }
    // Find's result is used unchecked, so the type must be in the database.
    static int Required(MedalsManager* m, MedalType type) { return m->Find(type)->RequiredCount; }

    content::medals::MedalsObjects objects;
    MedalsManager* medals = nullptr;
};

TEST_F(MedalsTest, FourAuthoredMedalsWithTermsAndTargets) {
    ASSERT_TRUE(medals->medalDatabase);
    ASSERT_EQ(medals->medalDatabase->MedalDatas.size(), 4u);
    for (int i = 0; i < kMedalTypeCount; ++i) {
        const MedalData* m = medals->Find(static_cast<MedalType>(i));
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->medalName.empty());
        EXPECT_FALSE(m->Task.empty());
        EXPECT_GE(m->RequiredCount, 1);
        EXPECT_EQ(medals->medalbars[static_cast<std::size_t>(i)]->data.Type, m->Type)
            << "bar i shows medal i";
    }
    EXPECT_EQ(MedalsBase::instance.get(), medals);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(MedalsTest, CountsAndClaimsUseTheirKeys) {
    struct Case {
        MedalType type;
        const char* countKey;
        const char* claimKey;
    };
    const Case cases[] = {
        {MedalType::Peacekeeper, "MedalCountPeacekeeper", "MedalClaimPeacekeeper"},
        {MedalType::CreativeMentor, "MedalCountCreativeMentor", "MedalClaimCreativeMentor"},
        {MedalType::HonorMedal, "MedalCountHonorMedal", "MedalClaimHonorMedal"},
        {MedalType::SuperStarTeacher, "MedalCountSuperStarTeacher", "MedalClaimSuperStarTeacher"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countKey);
        // Each claim adds to the SuperStarTeacher count; without this wipe the last case would
        // start from 3 earlier claims and not read 1.
        PlayerPrefs::DeleteAll();
        medals->IncreaseCount(c.type, 1);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt(c.countKey, -1), 1);
        PlayerPrefs::SetInt(c.countKey, Required(medals, c.type));
        EXPECT_FALSE(PlayerPrefs::HasKey(c.claimKey));
        Bar(c.type)->Claim();
        EXPECT_EQ(PlayerPrefs::GetInt(c.claimKey, 0), 1);
    }
}

TEST_F(MedalsTest, IncreaseCountOnlyWhileLocked) {
    struct Case {
        int start, add, expected;
        bool lockedAfter;
    };
    // Target 3 (Peacekeeper): reaching it freezes the count, overshoot included.
    const Case cases[] = {
        {0, 1, 1, true}, {2, 1, 3, false}, {2, 5, 7, false}, {7, 1, 7, false}, {3, 2, 3, false}};
    // The cases are written for a target of 3, so a change to the authored value stops the test
    // here.
    ASSERT_EQ(Required(medals, MedalType::Peacekeeper), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        PlayerPrefs::SetInt("MedalCountPeacekeeper", c.start);
        // The lock is judged on the count before adding: 2 + 5 is stored whole as 7, while 3 + 2
        // adds nothing.
        medals->IncreaseCount(MedalType::Peacekeeper, c.add);
        EXPECT_EQ(Count(MedalType::Peacekeeper), c.expected);
        EXPECT_EQ(medals->IsMedalLocked(MedalType::Peacekeeper), c.lockedAfter);
    }
}

TEST_F(MedalsTest, ResetOnlyWhileLocked) {
    PlayerPrefs::SetInt("MedalCountPeacekeeper", 2);
    medals->ResetMedalProgress(MedalType::Peacekeeper);
    EXPECT_EQ(Count(MedalType::Peacekeeper), 0);
    PlayerPrefs::SetInt("MedalCountPeacekeeper", 3);
    medals->ResetMedalProgress(MedalType::Peacekeeper);
    EXPECT_EQ(Count(MedalType::Peacekeeper), 3) << "a reached medal keeps its progress";
}

TEST_F(MedalsTest, OnlySortingLevelsCountForCreativeMentor) {
    for (int t = 0; t < kLevelTypeCount; ++t) {
        const auto type = static_cast<LevelType>(t);
        SCOPED_TRACE(std::string(ToString(type)));
        // The count carries over from one level type to the next, so the gain is measured rather
        // than the total.
        const int before = Count(MedalType::CreativeMentor);
        medals->CheckForMedal(type);
        // The sorting levels are given by their LevelType values, so renumbering the enum means
        // revising this list.
        const bool sorting = t == 8 || t == 13 || t == 14 || t == 15;
        EXPECT_EQ(Count(MedalType::CreativeMentor) - before, sorting ? 1 : 0);
        for (MedalType other : {MedalType::Peacekeeper, MedalType::HonorMedal, MedalType::SuperStarTeacher})
            EXPECT_EQ(Count(other), 0);
    }
}

TEST_F(MedalsTest, ClaimFeedsSuperStarTeacherWhichBecomesClaimable) {
    const int target = Required(medals, MedalType::SuperStarTeacher);
    PlayerPrefs::SetInt("MedalCountSuperStarTeacher", target - 1);
    PlayerPrefs::SetInt("MedalCountHonorMedal", Required(medals, MedalType::HonorMedal));
    // The counts were written straight to the store, so the bars need an explicit refresh before
    // they are inspected.
    medals->UpdateUi();
    EXPECT_TRUE(medals->UpdateAvailable());
    EXPECT_TRUE(Bar(MedalType::HonorMedal)->claim->activeSelf());

    // This claim takes the count from target - 1 to target, which makes the second medal
    // claimable.
    Bar(MedalType::HonorMedal)->Claim();
    EXPECT_EQ(Count(MedalType::SuperStarTeacher), target);
    EXPECT_TRUE(Bar(MedalType::HonorMedal)->claimed->activeSelf());
    EXPECT_FALSE(Bar(MedalType::HonorMedal)->claim->activeSelf());
    EXPECT_TRUE(Bar(MedalType::SuperStarTeacher)->claim->activeSelf()) << "bars refresh after a claim";
    EXPECT_TRUE(medals->medalUnlockPanel->activeSelf());
    EXPECT_EQ(medals->medalUnlockImg->sprite(), medals->Find(MedalType::HonorMedal)->sprite);
    EXPECT_TRUE(medals->UpdateAvailable()) << "the super star medal now waits";

    // A claim feeds this medal's count, but that has now reached its target, so the medal's own
    // claim leaves it there.
    Bar(MedalType::SuperStarTeacher)->Claim();
    EXPECT_FALSE(medals->UpdateAvailable());
    EXPECT_EQ(medals->ClaimedMedalCount(), 2);
    EXPECT_EQ(Count(MedalType::SuperStarTeacher), target) << "a reached medal counts no further";
}

TEST_F(MedalsTest, ASecondTapOnClaimChangesNothing) {
    PlayerPrefs::SetInt("MedalCountPeacekeeper", 3);
    Bar(MedalType::Peacekeeper)->Claim();
    Bar(MedalType::Peacekeeper)->Claim();
    EXPECT_EQ(Count(MedalType::SuperStarTeacher), 1);
    Bar(MedalType::CreativeMentor)->Claim(); // still locked
    EXPECT_FALSE(PlayerPrefs::HasKey("MedalClaimCreativeMentor"));
    EXPECT_EQ(Count(MedalType::SuperStarTeacher), 1);
    // One refusal comes from the second Peacekeeper tap, the other from the locked CreativeMentor.
    EXPECT_EQ(log->CountContaining("not claimable"), 2u);
}

TEST_F(MedalsTest, BarShowsCountFillAndState) {
    struct Case {
        int count;
        bool claimedFlag;
        const char* text;
        float fill;
        bool locked, claim, claimed;
    };
    // locked, claim and claimed exclude each other, so each row has exactly one true. The stored
    // flag decides between the last two: a count of 3 shows claim until the flag is 1.
    const Case cases[] = {
        {0, false, "0/3", 0.0f, true, false, false},
        {2, false, "2/3", 2.0f / 3, true, false, false},
        {3, false, "3/3", 1.0f, false, true, false},
        {3, true, "3/3", 1.0f, false, false, true},
    };
    MedalBar* bar = Bar(MedalType::Peacekeeper);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerPrefs::SetInt("MedalCountPeacekeeper", c.count);
        PlayerPrefs::SetInt("MedalClaimPeacekeeper", c.claimedFlag ? 1 : 0);
        bar->UpdateUi();
        EXPECT_EQ(bar->countText->text(), c.text);
        EXPECT_FLOAT_EQ(bar->filler->fillAmount(), c.fill);
        EXPECT_EQ(bar->locked->activeSelf(), c.locked);
        EXPECT_EQ(bar->claim->activeSelf(), c.claim);
        EXPECT_EQ(bar->claimed->activeSelf(), c.claimed);
    }
}

TEST_F(MedalsTest, PanelOpensAndClosingWithoutNewsLeavesTheLeaderboardShut) {
    PlayerPrefs::SetInt("MedalCountPeacekeeper", 1);
    medals->OpenPanel();
    EXPECT_TRUE(medals->medalsPanel->activeSelf());
    EXPECT_EQ(Bar(MedalType::Peacekeeper)->countText->text(), "1/3") << "refreshed on open";
    // No stars are stored in this test, so the leaderboard has no climb to show and closing the
    // medals must not open it.
    medals->ClosePanel();
    EXPECT_FALSE(medals->medalsPanel->activeSelf());
    EXPECT_FALSE(objects.leaderboard->leaderboardPanel->activeSelf());
}

TEST(MedalDatabaseTest, ProblemsNameTheFileAndField) {
    // This test has no fixture, so it captures the log itself.
    engine::LogCapture log;
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({})", "medals"},
        {R"({"medals": [{"Type": "Gold", "medalName": "a", "Task": "b"}]})", "'Gold' is not a medal"},
        {R"({"medals": [{"Type": "HonorMedal", "Task": "b"}]})", "medalName"},
        {R"({"medals": [{"Type": "HonorMedal", "medalName": "a", "Task": "b", "RequiredCount": 0}]})",
         "RequiredCount"},
        {R"({"medals": [{"Type": "HonorMedal", "medalName": "a", "Task": "b"},
                        {"Type": "HonorMedal", "medalName": "a", "Task": "b"}]})",
         "listed twice"},
        {R"({"medals": [)", "test.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Cleared for each case, or a message left by an earlier one could satisfy the checks.
        log->Clear();
        // A single bad entry rejects the whole file: the result is null, not a partial database.
        EXPECT_EQ(MedalDatabase::Parse(c.json, "test.json"), nullptr);
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, c.message));
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "test.json"));
    }
}

} // namespace
