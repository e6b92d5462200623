/*
 * Builds small made-up days and checks how a level grades, pays and displays them. Most tests go
 * through Start, which leaves one level running, then call the level, its completion panel or one
 * of its bars directly and read back fields and texts. Stars, cash and the chosen class sit in
 * stored game data rather than in the level, so tests set or read them through GameData and
 * PlayerPrefs. Animated values are read after enough time has been advanced for them to settle.
 */
#include "engine/core/Runtime.h"
#include "engine/i18n/Localize.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/BellBar.h"
#include "game/level/CashCounter.h"
#include "game/level/DayBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/StoredCounters.h"
#include "game/settings/Settings.h"
#include "tests/game/support/SpineTest.h"

#include <cmath>
#include <limits>

namespace {

class LevelTest : public SpineTest {
protected:
    // Character type and language flag are set before the manager is built, and one frame runs
    // before Current() is read, so the returned level has already started.
    TestLevel* Start(std::vector<Day> days) {
        GameData::SetCharacterType(CharacterType::Male);
        Settings::SetLanguageSet(true);
        MakeManager(std::move(days));
        Frames(1);
        return Current();
    }
    LevelCompletePanel* Panel() { return Current()->levelCompletePanel.get(); }
};

// Three stars for nothing missed, two for one miss, one for anything worse: 4 of 5 and 0 of 1 both
// miss one and give two. 0 of 0 misses nothing and gives three.
TEST_F(LevelTest, StarsFromCorrectChoices) {
    struct Row {
        int correct, total, stars;
    } rows[] = {{5, 5, 3}, {4, 5, 2}, {3, 5, 1}, {1, 5, 1}, {0, 5, 1},
                {0, 1, 2}, {0, 2, 1}, {0, 0, 3}, {6, 5, 3}};
    Start({MakeDay(1, 1)});
    // ShowStars adds to the stored count, so the expected value is a running sum: 3, 5, 6 after
    // the first three rows.
    int total = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.correct) + "/" + std::to_string(r.total));
        Panel()->ShowStars(r.correct, r.total);
        total += r.stars;
        EXPECT_EQ(GameData::Stars(), total);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Panel()->filledStars[i]->activeSelf(), i < r.stars);
    }
}

TEST_F(LevelTest, StarsOnAHugeStoredCountSaturateInsteadOfWrapping) {
    Start({MakeDay(1, 1)});
    // Three more stars on top of the largest int would overflow, so the stored count has to end at
    // the limit instead.
    engine::PlayerPrefs::SetInt(PrefKeys::Stars, std::numeric_limits<int>::max());
    Panel()->ShowStars(5, 5);
    EXPECT_EQ(GameData::Stars(), StoredCounters::kLimit);
}

// A border shared by two zones goes to the one listed first, so -150 gives 2 and 150 gives 3.
// Outside the zones the multiplier is 1.
TEST_F(LevelTest, MultiplierZonesAreInclusiveAndEarlierWins) {
    Start({MakeDay(1, 1)});
    // zones: [-300,-150] x2, [-150,150] x3, [150,300] x5
    struct Row {
        float x;
        int multiplier;
    } rows[] = {{-300, 2}, {-150, 2}, {-149.9f, 3}, {150, 3}, {150.1f, 5}, {300, 5}, {300.1f, 1}, {-301, 1}};
    for (const Row& r : rows)
        EXPECT_EQ(Panel()->GetCurrentMultiplier(r.x), r.multiplier) << r.x;
    Panel()->zones = {{-100, -50, 2}, {50, 100, 4}};
    EXPECT_EQ(Panel()->GetCurrentMultiplier(0), 1); // between zones
}

// The rows imply 400 units a second on a bar reaching from -300 to 300: 290 plus 40 would be 330,
// so the arrow stops at 300 and turns.
TEST_F(LevelTest, ArrowTurnsAtTheBarEdges) {
    Start({MakeDay(1, 1)});
    LevelCompletePanel* p = Panel();
    struct Row {
        float x;
        bool right;
        float dt;
        float wantX;
        bool wantRight;
    } rows[] = {
        {290, true, 0.1f, 300, false},   // would pass +300: stops on it and turns
        {300, false, 0.05f, 280, false}, // back left
        {-290, false, 0.1f, -300, true}, // the left edge
        {0, true, 0.5f, 200, true},
    };
    for (const Row& r : rows) {
        // StepArrow reads and flips this flag on the panel, so each row has to set it first.
        p->movingRight = r.right;
        EXPECT_FLOAT_EQ(p->StepArrow(r.x, r.dt, 600), r.wantX) << r.x;
        EXPECT_EQ(p->movingRight, r.wantRight) << r.x;
    }
    // Driven by frames, the arrow never leaves the bar.
    p->gameObject()->SetActive(true);
    p->rewardValue = 7;
    float lo = 0, hi = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        const float x = p->arrow->transform()->localPosition().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_FLOAT_EQ(hi, 300);
    EXPECT_FLOAT_EQ(lo, -300);
    // Stopping fixes the multiplier, and the button shows the multiplied reward: a stop in the x3
    // zone reads +$21.
    p->StopArrow();
    const int m = p->finalMultiplier;
    EXPECT_EQ(p->buttonText->text(), "+$" + std::to_string(m * 7));
    const float stopped = p->arrow->transform()->localPosition().x;
    Frames(5);
    EXPECT_EQ(p->arrow->transform()->localPosition().x, stopped);
    EXPECT_TRUE(log->Contains("Hit Multiplier: " + std::to_string(m)));
}

TEST_F(LevelTest, AtMostFourFaces) {
    Start({MakeDay(1, 1)});
    // The fifth call adds no child, and f1 at index 1 shows that the earlier faces have not
    // shifted.
    for (int i = 0; i < 5; ++i)
        Panel()->AddFace("f" + std::to_string(i), i % 2 == 0);
    EXPECT_EQ(Panel()->characterFacesParent->childCount(), 4u);
    auto* img = Panel()->characterFacesParent->GetChild(1)->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(img->sprite(), "f1");
}

// Pay of 18 less fines of 20 is -2, and claiming it takes the cash from 5 to 3. The loss is not
// raised to zero, neither on the panel nor in the claim.
TEST_F(LevelTest, NegativeNetPayShowsAndPaysBelowZero) {
    Day day = MakeDay(2, 0, false, {LevelType::CheckTheBag, 2});
    day.subjectDatas.push_back({"Class_Food", SubjectType::Food, 10, 26, true, false});
    TestLevel* level = Start({day});
    GameData::SetCash(5);
    Panel()->fineValue += 10; // an earlier fine of this level
    level->Answer(true);      // salary 10 + (16/2)*1 = 18
    level->Answer(false);     // fine 10
    Advance(1.3);
    EXPECT_EQ(Panel()->RewardText->text(), "+$18");
    EXPECT_EQ(Panel()->FineText->text(), "-$20");
    EXPECT_EQ(Panel()->NetRewardText->text(), "-$2"); // a loss reads as one
    EXPECT_EQ(Panel()->rewardValue, -2);
    EXPECT_FALSE(Panel()->Shower->activeSelf());
    EXPECT_EQ(Panel()->correctChoicesText->Term(), "CorrectChoices");
    level->ClaimButton();
    EXPECT_EQ(GameData::Cash(), 3);
}

// The HUD writes a debt the way the completion panel writes a loss.
TEST_F(LevelTest, TheCashCounterWritesADebtWithTheSignFirst) {
    Start({MakeDay(1, 1)});
    auto* go = engine::GameObject::Create("Cash");
    auto* counter = go->AddComponent<CashCounter>();
    counter->text = engine::GameObject::Create("Text", go->transform())->AddComponent<engine::Text>();
    // Shorter than the 0.5 s advanced for each row, so the count has reached its target when the
    // text is read.
    counter->countSeconds = 0.1f;
    for (auto [cash, shown] :
         std::vector<std::pair<int, std::string>>{{-1, "-$1"}, {0, "$0"}, {46, "$46"}, {-46, "-$46"}}) {
        GameData::SetCash(cash);
        Advance(0.5);
        EXPECT_EQ(counter->text->text(), shown) << cash;
    }
}

// The salary is min + (max - min) / n * correct in integers. 10 / 3 is 3, so three right out of
// three pay 19 and not 20. With n at 0 the minimum is paid and nothing is divided.
TEST_F(LevelTest, SalaryTable) {
    struct Row {
        int min, max, correct, n, salary;
    } rows[] = {
        {10, 20, 0, 3, 10}, {10, 20, 3, 3, 19}, {10, 26, 1, 2, 18}, {40, 60, 5, 5, 60}, {10, 20, 1, 0, 10}};
    for (const Row& r : rows)
        EXPECT_EQ(Level::Salary({"c", SubjectType::Food, r.min, r.max}, r.correct, r.n), r.salary);
}

TEST_F(LevelTest, PerfectLevelShowsTheShower) {
    TestLevel* level = Start({MakeDay(1, 1)});
    // No time is advanced after the third answer, so the shower and the teacher's camera must come
    // on within that call.
    for (int i = 0; i < 3; ++i)
        level->Answer(true);
    EXPECT_TRUE(Panel()->Shower->activeSelf());
    EXPECT_FALSE(Panel()->gradeImg->gameObject()->activeSelf());
    EXPECT_TRUE(level->teacherCam->activeSelf());
}

// The stored preview number counts from 0 and the banner from 1, padded to at least two digits: 0
// reads 01, 99 reads 100.
TEST_F(LevelTest, DayBannerReadsTwoDigits) {
    struct Row {
        int preview;
        const char* text;
    } rows[] = {{0, "01"}, {11, "12"}, {20, "21"}, {99, "100"}};
    for (const Row& r : rows) {
        GameManager::SetPreviewDayNum(r.preview);
        TestLevel* level = Start({MakeDay(1, 1)});
        const auto& params = level->dayBar->dayText->parameters();
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0].first, "DAY");
        EXPECT_EQ(params[0].second, r.text);
        EXPECT_TRUE(level->dayBar->gameObject()->activeSelf());
        engine::Destroy(GameManager::Instance->gameObject());
        engine::Destroy(level->gameObject());
        Frames(1);
    }
}

TEST_F(LevelTest, DayBarDotsFollowTheDay) {
    // Levels count from 0, so 2 is the third of the day's three: the first two dots are filled and
    // the third is in play.
    GameManager::SetLevelNum(2);
    TestLevel* level = Start({MakeDay(3, 1)});
    DayBar* bar = level->dayBar.get();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar->dotsBg[i]->activeSelf(), i < 3) << i;
    EXPECT_FLOAT_EQ(bar->dots[0]->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(bar->dots[1]->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(bar->dots[2]->transform()->localScale().x, 0); // being played: as authored
    bar->levelCompleted = true;
    bar->Init();
    Advance(0.5);
    EXPECT_FLOAT_EQ(bar->dots[2]->transform()->localScale().x, 1); // popped in
}

// lastFill is compared exactly with 1. Adding 0.1f ten times overshoots slightly, so a plain
// running sum of the fraction would fail for ten tasks. The bell may sound only on the last task.
TEST_F(LevelTest, BellBarFillsByWholeTasks) {
    for (int n : {3, 7, 10}) {
        SCOPED_TRACE(n);
        TestLevelOptions o;
        o.tasks = n;
        TestLevel* level = Start({MakeDay(1, 1, false, o)});
        BellBar* bell = level->bellBar.get();
        EXPECT_EQ(bell->fillers.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            EXPECT_FALSE(bell->bellSound->activeSelf());
            bell->Fill(i);
        }
        EXPECT_EQ(bell->lastFill, 1.0f);
        EXPECT_TRUE(bell->bellSound->activeSelf());
        bell->Fill(); // beyond full: stays full
        EXPECT_EQ(bell->lastFill, 1.0f);
        Advance(0.6);
        EXPECT_FLOAT_EQ(bell->fillBar->fillAmount(), 1.0f);
        engine::Destroy(GameManager::Instance->gameObject());
        engine::Destroy(level->gameObject());
        Frames(1);
    }
}

// 0 / 0 in floats gives NaN, which isfinite would catch; with no tasks the fill stays 0 and a
// warning is logged.
TEST_F(LevelTest, BellBarWithNoTasksDoesNotDivideByZero) {
    TestLevel* level = Start({MakeDay(1, 1)});
    BellBar* bell = level->bellBar.get();
    bell->fillers.clear();
    bell->Setup(0);
    bell->Fill();
    EXPECT_TRUE(std::isfinite(bell->lastFill));
    EXPECT_EQ(bell->lastFill, 0.0f);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "no tasks"));
}

TEST_F(LevelTest, RoomOfTheChosenClassIsPlaced) {
    GameData::SetCharacterType(CharacterType::Male);
    Settings::SetLanguageSet(true);
    // Index 1 is the second template, Room1. The templates and the wrapped level must be in place
    // before the first frame, so this test does not use Start, which runs that frame itself.
    engine::PlayerPrefs::SetInt("SelectedClassIndex", 1);
    GameManager* gm = MakeManager({MakeDay(1, 1)});
    for (int i = 0; i < 3; ++i)
        gm->roomTemplates.push_back(engine::Prefab("Room" + std::to_string(i), [i] {
            return engine::GameObject::Create("Room" + std::to_string(i));
        }));
    auto* roomPos = engine::GameObject::Create("RoomPos");
    // Set on the template through a wrapper: place the room under this anchor.
    gm->days[0].levelsData[0].level =
        engine::Prefab("WithRoom", [inner = gm->days[0].levelsData[0].level, roomPos] {
            // inner is a copy of the original template, taken before the assignment replaces it,
            // so the wrapper instantiates the original and not itself.
            auto* go = inner.Instantiate();
            go->GetComponent<TestLevel>()->roomPos = roomPos->transform();
            return go;
        });
    Frames(1);
    ASSERT_EQ(roomPos->transform()->childCount(), 1u);
    EXPECT_EQ(roomPos->transform()->GetChild(0)->gameObject()->name(), "Room1");
}

} // namespace
