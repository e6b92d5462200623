/*
 * Checks the medal leaderboard by storing progress, building the real board and driving it through
 * simulated time. Each test has stars, old stars and often a rank written to PlayerPrefs before
 * the board is built, so that it starts from them. Opening the panel with enough new stars starts
 * a timed climb, which stores a better rank and brings the old stars level with the current ones.
 * Row order matters throughout: the player sits in the last row but one, with one rival below and
 * better ranks above.
 */
#include "content/medals/MedalsContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/medals/LeaderboardManager.h"
#include "game/progress/GameData.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

using engine::PlayerPrefs;

class LeaderboardTest : public sdtest::EngineTest {
protected:
    // Builds the board with the given progress already stored; Start runs on the first frame.
    void Build(int stars, int oldStarsValue, std::optional<int> rank = std::nullopt) {
        engine::Random::InitState(7);
        PlayerPrefs::SetInt("Stars", stars);
        PlayerPrefs::SetInt("OldStars", oldStarsValue);
        // With no rank given the key is left untouched, so on a fresh store the board draws a rank
        // itself.
        if (rank) PlayerPrefs::SetInt("MyRank", *rank);
        board = content::medals::BuildMedalsAndLeaderboard().leaderboard;
        Frames(1);
    }
    LeaderboardItem* Row(int i) const { return board->leaderboardItems[static_cast<std::size_t>(i)].get(); }
    int RowCount() const { return static_cast<int>(board->leaderboardItems.size()); }
    // Advances to `seconds` after the mark.
    void AdvanceTo(double seconds) {
        // Advance takes a duration, so the target is turned into the remaining step:
        // AdvanceTo(0.55) after AdvanceTo(0.45) runs 0.1 s. Calls must go forward in time.
        Advance(seconds - elapsed);
        elapsed = seconds;
    }

    LeaderboardManager* board = nullptr;
    double elapsed = 0;
};

TEST_F(LeaderboardTest, NewsOnlyBeyondTheGap) {
    struct Case {
        int stars, oldStars;
        bool news;
    };
    // News needs a lead of more than 5 stars: 30 over 25 is not enough, 31 over 25 is, and being
    // behind, as with 3 against 20, gives none.
    const Case cases[] = {{30, 25, false}, {31, 25, true}, {0, 0, false},
                          {6, 0, true},    {5, 0, false},  {3, 20, false}};
    Build(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " vs " + std::to_string(c.oldStars));
        GameData::SetStars(c.stars);
        LeaderboardManager::SetOldStars(c.oldStars);
        EXPECT_EQ(board->UpdateAvailable(), c.news);
    }
}

TEST_F(LeaderboardTest, FirstOpeningAssignsARankOnceAndLaterOnesReuseIt) {
    Build(0, 0);
    const int rank = LeaderboardManager::myRank();
    EXPECT_GE(rank, 3500);
    EXPECT_LT(rank, 4000);
    EXPECT_EQ(log->CountContaining("Leaderboard Rank Set First Time " + std::to_string(rank)), 1u);
    // With 0 stars against 0 no climb starts, so reopening has no reason to change the rank.
    board->OpenPanel();
    board->ClosePanel();
    board->OpenPanel();
    EXPECT_EQ(LeaderboardManager::myRank(), rank);
    EXPECT_EQ(Row(RowCount() - 2)->rank, rank);
    EXPECT_EQ(log->CountContaining("Leaderboard Rank Set First Time"), 1u);
}

TEST_F(LeaderboardTest, RowsSurroundThePlayer) {
    struct Case {
        int stars, oldStars;
        int firstAbove; // stars of the row just above the player
        int below;      // stars of the row below
    };
    // Rivals above are laid out from the old stars and the one below from the current stars: 20 +
    // 11 = 31 and 30 - 1 = 29 in the second case. With 0 stars the row below stays at 0 instead of
    // -1.
    const Case cases[] = {{20, 20, 31, 19}, {30, 20, 31, 29}, {0, 0, 11, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        Build(c.stars, c.oldStars, 3600);
        const int n = RowCount();
        ASSERT_EQ(n, content::medals::kLeaderboardRows);
        EXPECT_EQ(Row(n - 2)->name, "ME");
        EXPECT_EQ(Row(n - 2)->starText->text(), "+" + std::to_string(c.stars));
        EXPECT_EQ(Row(n - 2)->rankText->text(), "#3600");
        EXPECT_EQ(Row(n - 2)->bgImg->color(), board->meBg.color);
        EXPECT_EQ(Row(n - 1)->rank, 3601);
        EXPECT_EQ(Row(n - 1)->starCount, c.below);
        EXPECT_NE(Row(n - 1)->name, "ME");
        // Walking up from the row above the player, each step improves the rank by one and adds
        // one star: #3599 with 31 stars, then #3598 with 32.
        for (int r = n - 3, k = 0; r >= 0; --r, ++k) {
            EXPECT_EQ(Row(r)->rank, 3599 - k);
            EXPECT_EQ(Row(r)->starCount, c.firstAbove + k);
        }
        // Each text is one lower than the previous: with 20 stars the first reads 1469 + 2260 =
        // 3729, the second 3728.
        for (std::size_t i = 0; i < board->positionTexts.size(); ++i)
            EXPECT_EQ(board->positionTexts[i]->text(), "+" + std::to_string(1469 - int(i) + 113 * c.stars));
        engine::Destroy(board->gameObject());
        Frames(1);
    }
}

TEST_F(LeaderboardTest, RivalsAtStartHaveDistinctNames) {
    Build(5, 0, 3600);
    std::set<std::string> names;
    for (int r = 0; r < RowCount() - 2; ++r)
        names.insert(Row(r)->name);
    EXPECT_EQ(static_cast<int>(names.size()), RowCount() - 2);
    // The podium's holders are named too, each unlike every row's rival.
    ASSERT_EQ(board->podiumNameTexts.size(), 3u);
    for (const auto& text : board->podiumNameTexts) {
        ASSERT_TRUE(text);
        EXPECT_FALSE(text->text().empty());
        // insert reports false for a name already in the set, so this also catches two podium
        // places sharing one.
        EXPECT_TRUE(names.insert(text->text()).second) << text->text();
    }
    // RowCount() - 2 rivals above plus 3 podium names need RowCount() + 1 different names.
    EXPECT_GE(board->names.size(), static_cast<std::size_t>(RowCount() + 1));
}

TEST_F(LeaderboardTest, ClimbTimeline) {
    Build(40, 20, 3600);
    ASSERT_TRUE(board->UpdateAvailable());
    board->OpenPanel();
    EXPECT_TRUE(board->leaderboardPanel->activeSelf());

    struct Step {
        double at;
        bool copy;
        int rank, oldStars;
        int row2, row3, row9; // rivals' stars
    };
    // The copy appears 0.5 s after opening; the rank is stored 1 s later and
    // the rivals' stars shift 0.2 s after that.
    const Step steps[] = {
        {0.45, false, 3600, 20, 46, 45, 39}, {0.55, true, 3600, 20, 46, 45, 39},
        {1.45, true, 3600, 20, 46, 45, 39},  {1.55, true, 3594, 40, 40, 45, 39},
        {1.65, true, 3594, 40, 40, 45, 39},  {1.75, true, 3594, 40, 41, 37, 31},
        {3.30, true, 3594, 40, 41, 37, 31},
    };
    // The events at 0.5, 1.5 and 1.7 s are each bracketed by samples 0.05 s before and after, so a
    // shift in timing shows up as a failed step.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        AdvanceTo(s.at);
        EXPECT_EQ(static_cast<bool>(board->myItem), s.copy);
        EXPECT_EQ(LeaderboardManager::myRank(), s.rank);
        EXPECT_EQ(LeaderboardManager::oldStars(), s.oldStars);
        EXPECT_EQ(Row(2)->starCount, s.row2);
        EXPECT_EQ(Row(3)->starCount, s.row3);
        EXPECT_EQ(Row(9)->starCount, s.row9);
    }
    LeaderboardItem* copy = board->myItem.get();
    EXPECT_EQ(copy->rank, 3594);
    EXPECT_EQ(copy->rankText->text(), "#3594");
    EXPECT_EQ(copy->starText->text(), "+40");
    EXPECT_NEAR(copy->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(Row(8)->bgImg->color(), board->otherBg.color);
    const auto a = copy->GetComponent<engine::RectTransform>()->screenRect().center();
    const auto b = Row(2)->GetComponent<engine::RectTransform>()->screenRect().center();
    EXPECT_NEAR(a.x, b.x, 1.0f);
    EXPECT_NEAR(a.y, b.y, 1.0f) << "the copy settles on its new place";
    // Storing 40 as the old stars closes the gap, so the same progress can't trigger a second
    // climb.
    EXPECT_FALSE(board->UpdateAvailable());

    board->ClosePanel();
    Frames(1);
    EXPECT_FALSE(board->myItem);
    EXPECT_FALSE(board->leaderboardPanel->activeSelf());
}

TEST_F(LeaderboardTest, EachClimbImprovesTheRankBySix) {
    Build(6, 0, 3600);
    for (int climb = 1; climb <= 3; ++climb) {
        SCOPED_TRACE(climb);
        board->OpenPanel();
        Advance(3.0);
        EXPECT_EQ(LeaderboardManager::myRank(), 3600 - 6 * climb);
        board->ClosePanel();
        // The climb has just stored the current stars as the old ones, so 6 more reopen a gap
        // above 5 and the ranks go 3594, 3588, 3582.
        GameData::SetStars(GameData::Stars() + 6);
    }
}

TEST_F(LeaderboardTest, ClosingMidClimbStoresNothing) {
    Build(40, 20, 3600);
    board->OpenPanel();
    // 1.2 s falls after the copy appears at 0.5 s and before the rank is stored at 1.5 s; the
    // later wait would expose a leftover timer.
    Advance(1.2);
    ASSERT_TRUE(board->myItem);
    board->ClosePanel();
    Advance(3.0);
    EXPECT_FALSE(board->myItem);
    EXPECT_EQ(LeaderboardManager::myRank(), 3600);
    EXPECT_EQ(LeaderboardManager::oldStars(), 20);
    EXPECT_TRUE(board->UpdateAvailable()) << "the climb waits for the next visit";
}

// Once the rank went to 0 and below near the top, and low star counts went
// negative. Ranks stop at 1 and stars at 0.
TEST_F(LeaderboardTest, RankStopsAtOneAndStarsAtZero) {
    struct Case {
        int stars, rank;
        int newRank;
    };
    // A climb gains 6 places but ends at 1 at best: 9 becomes 3, while 4 would give -2 and becomes
    // 1, as does a stored -5.
    const Case cases[] = {{6, 4, 1}, {7, 7, 1}, {6, 9, 3}, {6, 1, 1}, {6, -5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        Build(c.stars, 0, c.rank);
        for (int r = 0; r < RowCount(); ++r)
            if (Row(r)->gameObject()->activeSelf()) {
                EXPECT_GE(Row(r)->rank, 1) << "row " << r;
            }
        board->OpenPanel();
        Advance(3.0);
        EXPECT_EQ(LeaderboardManager::myRank(), c.newRank);
        ASSERT_TRUE(board->myItem);
        EXPECT_EQ(board->myItem->rankText->text(), "#" + std::to_string(c.newRank));
        for (int r = 0; r < RowCount(); ++r) {
            EXPECT_GE(Row(r)->starCount, 0) << "row " << r;
            EXPECT_EQ(Row(r)->starText->text().find('-'), std::string::npos) << "row " << r;
        }
        board->ClosePanel();
        board->OpenPanel();
        for (int r = 0; r < RowCount(); ++r) {
            const bool shown = Row(r)->gameObject()->activeSelf();
            if (shown) {
                EXPECT_GE(Row(r)->rank, 1) << "row " << r;
            }
            // Rows above the player show only while their rank is at least 1: with rank 3 the two
            // rows above hold 2 and 1, and the next would be 0 and stays hidden.
            EXPECT_EQ(shown, r >= RowCount() - 2 || Row(RowCount() - 2)->rank - (RowCount() - 2 - r) >= 1)
                << "places above first stay empty, row " << r;
        }
        board->ClosePanel();
        engine::Destroy(board->gameObject());
        Frames(1);
    }
}

} // namespace
