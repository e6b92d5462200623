/*
 * Tests the box-marking lesson from its data to full play. The first group covers question banks:
 * rotation through stored positions, parsing, and the shipped files with their translations. The
 * second checks the static grading and break rules without a scene. The largest group builds a day
 * with Play, steps frames, taps buttons by name and reads the level, paper and end panel, often at
 * times just before and just after an event. Stored preferences link the parts, holding bank
 * positions, tutorial state and medal counts, so Play sets what it needs before creating the
 * manager.
 */
#include "content/lessons/markbox/MarkTheBoxContent.h"
#include "content/students/StudentModels.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localize.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serialization/JsonFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/lessons/gesture/GestureRecognition.h"
#include "game/levels/lessons/markbox/MarkImage.h"
#include "game/levels/lessons/markbox/MarkInk.h"
#include "game/levels/lessons/markbox/MarkTheBoxLevel.h"
#include "game/levels/lessons/markbox/MarkTheBoxLevelValues.h"
#include "game/levels/lessons/markbox/MarkTheBoxStudent.h"
#include "game/levels/lessons/markbox/TestPaper.h"
#include "game/levels/students/StudentModel.h"
#include "game/medals/MedalsManager.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/settings/Settings.h"
#include "game/skins/Teacher.h"
#include "tests/game/levels/lessons/gesture/Drawings.h"
#include "tests/game/support/LevelPlayTest.h"

#include <functional>
#include <set>

namespace {

// The length of one frame, used as the timing tolerance when a drawn mark is waited for.
constexpr double kFrame = 1.0 / 60.0;
namespace names = content::lessons::markbox::names;
using engine::PlayerPrefs;

// A paper whose boxes have the given key, labelled "Box 1", "Box 2", ...
TestSheetData Sheet(std::vector<bool> key) {
    TestSheetData sheet;
    // The initialisers are img, labelImg, label and isCorrect. Both picture names stay empty, so a
    // box shows its text alone, numbered from 1.
    for (std::size_t i = 0; i < key.size(); ++i)
        sheet.testSheetAnswers.push_back({"", "", "Box " + std::to_string(i + 1), key[i]});
    return sheet;
}

// Bank of n one-box papers; paper k's label is "Sheet k" (shows the rotation).
MarkTheBoxQuestionData Bank(int n, const std::string& id = "MTB_TestBank") {
    // The id doubles as the PlayerPrefs key for the bank's position, so two banks in one test need
    // different ids to rotate separately.
    MarkTheBoxQuestionData bank;
    bank.id = id;
    for (int k = 0; k < n; ++k)
        bank.testSheetsData.push_back({{{"", "", "Sheet " + std::to_string(k), true}}});
    return bank;
}

// Reads the first box of each paper, so papers must not be empty; Bank gives each paper exactly
// one box.
std::vector<std::string> Labels(const std::vector<TestSheetData>& sheets) {
    std::vector<std::string> out;
    for (const auto& s : sheets)
        out.push_back(s.testSheetAnswers.front().label);
    return out;
}

// ---- bank rotation ------------------------------------------------------

class MarkTheBoxBankTest : public SpineTest {};

TEST_F(MarkTheBoxBankTest, AClaimMovesTheSelectedSubjectsBankOnByThePupils) {
    auto banks = std::make_shared<MarkTheBoxSubjectQuestions>();
    banks->SubjectQuestions[SubjectType::Science] = Bank(5, "MTB_Science");
    banks->SubjectQuestions[SubjectType::Maths] = Bank(5, "MTB_Maths");
    MarkTheBoxLevelValues values;
    values.numberOfStudents = 3;
    values.SubjectTestSheet = banks;
    // A stored position of 4 with five papers and three pupils picks 4, 5 and 6 modulo 5, which
    // are sheets 4, 0 and 1. Starting near the end makes the wrap visible in the first read.
    PlayerPrefs::SetInt("MTB_Science", 4);

    EXPECT_EQ(Labels(values.GetTestSheetDatas(SubjectType::Science)),
              (std::vector<std::string>{"Sheet 4", "Sheet 0", "Sheet 1"}));
    values.IncrementIndex(SubjectType::Science);
    // The position is stored unwrapped as 4 + 3 = 7. Wrapping happens on reading: 7, 8 and 9
    // modulo 5 give sheets 2, 3 and 4.
    EXPECT_EQ(PlayerPrefs::GetInt("MTB_Science", 0), 7);
    EXPECT_EQ(Labels(values.GetTestSheetDatas(SubjectType::Science)),
              (std::vector<std::string>{"Sheet 2", "Sheet 3", "Sheet 4"}));
    EXPECT_EQ(PlayerPrefs::GetInt("MTB_Maths", 0), 0); // other banks keep their place
    values.IncrementIndex(SubjectType::History);       // no bank: nothing stored
    EXPECT_FALSE(PlayerPrefs::HasKey("MTB_History"));
}

// ---- the fallback chain (its steps are the shared bank's) ----------------

TEST_F(MarkTheBoxBankTest, NoPapersAnywhereIsLoggedInTheLessonsWords) {
    // SubjectTestSheet is left unset here, which ends in a different message from banks that exist
    // but hold no papers.
    MarkTheBoxLevelValues values;
    EXPECT_TRUE(values.GetTestSheetDatas(SubjectType::Food).empty());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "SubjectTestSheet or SubjectQuestions is null"));

    auto banks = std::make_shared<MarkTheBoxSubjectQuestions>();
    // This bank is present but has no papers, and neither the requested Food nor the day's TvFilm
    // has a bank at all, so each place to fall back on comes up empty.
    banks->SubjectQuestions[SubjectType::GeneralKnowledge] = Bank(0, "MTB_GK");
    values.SubjectTestSheet = banks;
    Day day;
    day.subjectDatas.push_back({"Class", SubjectType::TvFilm, 10, 20, false, false});
    day.levelsData.push_back(LevelData{});
    MakeManager({day});
    EXPECT_TRUE(values.GetTestSheetDatas(SubjectType::Food).empty());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "No valid test sheet data found"));
}

// ---- bank files ------------------------------------------------------------

TEST_F(MarkTheBoxBankTest, AMalformedBankNamesFileAndFieldAndKeepsTheGoodPapers) {
    // Papers 0 and 7 are good and the six between them each break a rule: five boxes, no
    // isCorrect, a numeric label, nothing to show, no boxes, and an entry that is not an object.
    const std::string text = R"({
      "id": "MarkTheBox_Test",
      "testSheetsData": [
        {"testSheetAnswers": [{"label": "A", "isCorrect": true}, {"label": "B", "isCorrect": false}]},
        {"testSheetAnswers": [{"label": "A", "isCorrect": true}, {"label": "B", "isCorrect": true},
                              {"label": "C", "isCorrect": true}, {"label": "D", "isCorrect": true},
                              {"label": "E", "isCorrect": true}]},
        {"testSheetAnswers": [{"label": "A"}]},
        {"testSheetAnswers": [{"label": 7, "isCorrect": true}]},
        {"testSheetAnswers": [{"isCorrect": true}]},
        {"testSheetAnswers": []},
        "not a paper",
        {"testSheetAnswers": [{"labelImg": "tick", "isCorrect": false}]}
      ]})";
    MarkTheBoxQuestionData bank;
    std::vector<std::string> errors;
    // Bad papers don't make parsing fail. The call still returns true, the good papers land in the
    // bank and the rest are reported through errors.
    ASSERT_TRUE(MarkTheBoxSubjectQuestions::ParseBank(text, "lessons/markbox/Test.json", bank, errors));
    EXPECT_EQ(bank.id, "MarkTheBox_Test");
    ASSERT_EQ(bank.testSheetsData.size(), 2u);
    // Paper 7 of the text is now paper 1 of the bank, because rejected papers leave no gap. The
    // messages below keep the index from the text, so an author can find the entry.
    EXPECT_EQ(bank.testSheetsData[1].testSheetAnswers[0].labelImg, "tick");
    const std::vector<std::string> expected = {
        "lessons/markbox/Test.json: testSheetsData[1].testSheetAnswers: needs one to 4 answer boxes; paper "
        "left out",
        "lessons/markbox/Test.json: testSheetsData[2].testSheetAnswers[0].isCorrect: missing or not "
        "true/false; "
        "paper left out",
        "lessons/markbox/Test.json: testSheetsData[3].testSheetAnswers[0].label: not a string; paper left "
        "out",
        "lessons/markbox/Test.json: testSheetsData[4].testSheetAnswers[0]: shows nothing (no img, labelImg "
        "or "
        "label); paper left out",
        "lessons/markbox/Test.json: testSheetsData[5].testSheetAnswers: needs one to 4 answer boxes; paper "
        "left out",
        "lessons/markbox/Test.json: testSheetsData[6].testSheetAnswers: needs one to 4 answer boxes; paper "
        "left out",
    };
    // Comparing whole vectors also fixes the order, which is file order, and allows one message
    // per rejected paper.
    EXPECT_EQ(errors, expected);
}

// Collects the keys of a language file. A missing file, unreadable JSON or a top level that is not
// an object gives an empty set, so callers have to check for that or let their lookups fail.
std::set<std::string> TermsOf(const std::string& lang) {
    const auto text = engine::Resources::LoadText("i18n/" + lang + ".json");
    std::set<std::string> out;
    if (!text) return out;
    // The last argument turns parse exceptions off; bad text then yields a discarded value, which
    // the is_object test below rejects.
    const engine::Json j = engine::Json::parse(*text, nullptr, false);
    if (!j.is_object()) return out;
    for (auto it = j.begin(); it != j.end(); ++it)
        out.insert(it.key());
    return out;
}

TEST_F(MarkTheBoxBankTest, EveryShippedBankLoadsCleanAndFitsThePaper) {
    auto banks = MarkTheBoxSubjectQuestions::LoadFromResources("lessons/markbox");
    EXPECT_EQ(banks->errors, std::vector<std::string>{});
    // One bank per subject type is required, so a new subject needs a bank file before this
    // passes.
    ASSERT_EQ(banks->SubjectQuestions.size(), static_cast<std::size_t>(kSubjectTypeCount));
    const std::set<std::string> en = TermsOf("en"), es = TermsOf("es"), fr = TermsOf("fr");
    // English alone is checked for being empty. An empty Spanish or French set shows up below as a
    // missing text for each label.
    ASSERT_FALSE(en.empty());
    // Declared outside the loop over subjects so that repeats are caught across banks as well as
    // within one.
    std::set<std::string> ids, labels;
    for (const auto& [subject, bank] : banks->SubjectQuestions) {
        SCOPED_TRACE(std::string(ToString(subject)));
        // Since the id is the key of the stored position, two banks sharing one would move each
        // other on.
        EXPECT_TRUE(ids.insert(bank.id).second) << "id used twice: " << bank.id;
        EXPECT_GE(bank.testSheetsData.size(), 8u);
        for (const TestSheetData& sheet : bank.testSheetsData) {
            // Shipped papers are held to a stricter minimum than the loader, which accepts a paper
            // with a single box.
            EXPECT_GE(sheet.testSheetAnswers.size(), 2u);
            EXPECT_LE(sheet.testSheetAnswers.size(),
                      static_cast<std::size_t>(content::lessons::markbox::kPaperBoxes));
            for (const TestSheetAnswerData& box : sheet.testSheetAnswers) {
                // insert reports false in its second member when the label was already there, so
                // one call both records and tests it.
                EXPECT_TRUE(labels.insert(box.label).second) << "label used twice: " << box.label;
                for (const auto* lang : {&en, &es, &fr})
                    EXPECT_TRUE(lang->count(box.label)) << "no text for " << box.label;
            }
        }
    }
    // These terms come from the lesson's screens, not from a bank, so the loop above would not
    // notice one missing. Keys can be plain phrases, such as the one about exams.
    for (const char* term :
         {"MTB_PaperTitle", "MTB_Perfect", "MTB_Bad", "MTB_TutorialRight", "MTB_TutorialWrong",
          "MTB_TapToStart", "MTB_Break", "exams marked correctly.", "Continue", "EndClass"})
        for (const auto* lang : {&en, &es, &fr})
            EXPECT_TRUE(lang->count(term)) << term;
}

TEST(MarkTheBoxRules, GradeEffectAndBreakPanel) {
    // (grades, happy, ticks, single) -> effect
    struct Grade {
        // The number of grade effects available, which limits the index that may be returned.
        int count;
        bool happy;
        int ticks;
        bool single;
        // The index of the effect to play, or -1 for none.
        int expected;
    };
    // With several boxes the index is the number of ticks, so 3 ticks give 3. With a single box it
    // is the last effect for a happy pupil, 5 - 1 = 4, and 0 otherwise. An index outside the list
    // becomes -1, as with 4 ticks and 3 effects, or a happy single box with none, where 0 - 1 is
    // already -1.
    for (const Grade& g :
         {Grade{5, true, 3, false, 3}, Grade{5, false, 0, false, 0}, Grade{5, true, 1, true, 4},
          Grade{5, false, 0, true, 0}, Grade{0, true, 1, true, -1}, Grade{3, true, 4, false, -1}})
        EXPECT_EQ(MarkTheBoxLevel::GradeIndex(g.count, g.happy, g.ticks, g.single), g.expected)
            << g.count << " " << g.ticks << " " << g.single;
    // (pupils, papers done) -> break panel
    EXPECT_TRUE(MarkTheBoxLevel::BreakDue(4, 2));
    // The break belongs to the second paper and needs someone still waiting: three pupils leave
    // one, two leave none. It does not come back after the third paper.
    EXPECT_TRUE(MarkTheBoxLevel::BreakDue(3, 2));
    EXPECT_FALSE(MarkTheBoxLevel::BreakDue(2, 2));
    EXPECT_FALSE(MarkTheBoxLevel::BreakDue(4, 1));
    EXPECT_FALSE(MarkTheBoxLevel::BreakDue(4, 3));
}

// ---- the level, played ------------------------------------------------------

class MarkTheBoxLevelTest : public LevelPlayTest {
protected:
    // One Mark the box slot with these papers (General knowledge, paying minPay..maxPay).
    MarkTheBoxLevel* Play(std::vector<TestSheetData> sheets, int pupils, int minPay = 10, int maxPay = 30,
                          bool tutorial = false) {
        // The preferences are written before the manager exists, so the level starts with them.
        // The tests read maleTeach because of the type chosen here.
        GameData::SetCharacterType(CharacterType::Male);
        Settings::SetLanguageSet(true);
        // The preference holds 1 once the tutorial is done, so 0 makes it due.
        PlayerPrefs::SetInt(PrefKeys::Tutorial, tutorial ? 0 : 1);
        auto banks = std::make_shared<MarkTheBoxSubjectQuestions>();
        MarkTheBoxQuestionData bank;
        // The full-class test reads the stored position under this id.
        bank.id = "MTB_TestBank";
        bank.testSheetsData = std::move(sheets);
        banks->SubjectQuestions[SubjectType::GeneralKnowledge] = bank;
        auto values = std::make_shared<MarkTheBoxLevelValues>();
        values->numberOfStudents = pupils;
        values->SubjectTestSheet = banks;

        Day day;
        // The subject has to be the one the bank was filed under above, or the level would have to
        // look for papers elsewhere.
        day.subjectDatas.push_back({"Class_0", SubjectType::GeneralKnowledge, minPay, maxPay, true, false});
        LevelData slot;
        slot.level = content::lessons::markbox::MarkTheBoxTemplate();
        slot.levelType = LevelType::MarkTheBox;
        slot.levelValues = values;
        slot.isTutorial = tutorial;
        day.levelsData.push_back(slot);
        // The list holds copies, so clearing the flag now affects the second class and leaves the
        // first as it was pushed.
        slot.isTutorial = false;
        day.levelsData.push_back(slot); // a second class, so the first ends mid-day

        {
            engine::Runtime::BuildScope scope(rt);
            camera = engine::GameObject::Create("Main Camera");
            camera->SetTag("MainCamera");
            camera->AddComponent<engine::Camera>()->SetFieldOfView(60);
            brain = camera->AddComponent<engine::CameraBrain>();
            auto* medalsGo = engine::GameObject::Create("Medals");
            // The honour medal checks need a MedalsManager with its database loaded.
            medalsGo->AddComponent<MedalsManager>()->medalDatabase = MedalDatabase::Load();
        }
        GameManager* gm = MakeManager({day});
        // The manager gets its camera, blend brain and student models before the first frame is
        // stepped, as the level needs them to put pupils on screen.
        gm->mainCam = camera;
        gm->mainCamBlend = brain;
        gm->studentModelTemplates = content::students::StudentModelTemplates();
        Frames(1);
        return Lesson();
    }

    // The level is looked up again on each call. Paper and Panel dereference the result unchecked,
    // so they need a MarkTheBoxLevel in play.
    MarkTheBoxLevel* Lesson() const { return Playing<MarkTheBoxLevel>(); }
    TestPaper* Paper() const { return Lesson()->testPaper.get(); }
    LevelCompletePanel* Panel() const { return Lesson()->levelCompletePanel.get(); }

    // Steps to `t` seconds of real time after `from` (a frame boundary at or past it).
    void StepTo(double from, double t) {
        // The tiny allowance stops rounding from costing an extra frame when the clock lands a
        // hair below the target. Time only moves forward, so a target already passed does nothing.
        while (engine::Time::realtimeSinceStartup() < from + t - 1e-9)
            Frames(1);
    }

    // Marks the paper box by box as the player would.
    void MarkPaper(const std::vector<bool>& marks) {
        for (bool tick : marks) {
            // Waiting before each mark matters twice: marks given at other times are ignored, and
            // the wait also covers the walk of the next pupil, so MarkPaper calls can follow one
            // another directly.
            Until([&] { return Paper()->marking(); });
            // A failed ASSERT in a helper returns from the helper alone; the calling test carries
            // on.
            ASSERT_TRUE(Tap(tick ? names::RightButton : names::WrongButton));
        }
    }
    int Faces(const char* name) const {
        int n = 0;
        // The comparison counts as 1 or 0. It wants the exact name, so callers add the spellings
        // with and without the clone suffix.
        for (engine::Transform* f : Panel()->characterFacesParent->children())
            n += f->gameObject()->name() == name;
        return n;
    }
    static int HonourCount() { return PlayerPrefs::GetInt(PrefKeys::MedalCount("HonorMedal"), 0); }
    void EndOfClassTimeline(const std::vector<bool>& marks, bool happy);

    // Both are filled in by Play and stay null in tests that build their own day.
    engine::GameObject* camera = nullptr;
    engine::CameraBrain* brain = nullptr;
};

TEST_F(MarkTheBoxLevelTest, StartSpawnsTheQueueWithDistinctModelsAndOneBellSegmentEach) {
    MarkTheBoxLevel* level = Play({Sheet({true, false}), Sheet({true}), Sheet({false, false, true})}, 3);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->students.size(), 3u);
    EXPECT_EQ(level->bellBar->totalFills, 3);
    std::set<std::string> models;
    for (std::size_t i = 0; i < level->students.size(); ++i) {
        MarkTheBoxStudent* s = level->students[i].get();
        ASSERT_TRUE(s->model);
        // A set drops repeats, so its size of 3 further down proves that the three pupils got
        // different models.
        models.insert(s->model->studentName);
        // Pupil i stands i gaps behind the spawn point, against its forward direction, which puts
        // pupil 0 exactly on it.
        const engine::Vector3 expected = level->studentSpawnPos->position() -
                                         level->studentSpawnPos->forward() * (level->studentPosGap * i);
        EXPECT_NEAR(glm::length(s->transform()->position() - expected), 0, 1e-4);
        // Either waiting face is accepted, so the test doesn't depend on which one a pupil shows.
        const Expression e = s->model->Expression();
        EXPECT_TRUE(e == Expression::Idle || e == Expression::Nerd);
    }
    EXPECT_EQ(models.size(), 3u);
    EXPECT_TRUE(level->startCam->activeSelf());
    EXPECT_FALSE(level->hands->activeSelf());
    EXPECT_TRUE(level->maleTeach->activeSelf());
    EXPECT_FALSE(level->femaleTeach->activeSelf());
}

// (marks given, fine, correct, face, honour medal, pupil happy)
struct MarkingRow {
    // Becomes the suffix of the generated test name, which googletest limits to letters, digits
    // and underscores.
    const char* what;
    std::vector<bool> key;
    std::vector<bool> marks;
    int fine;
    // Counts papers, not boxes: with one paper it is 1 when each mark agrees with the key and 0
    // otherwise.
    int correct;
    // Follows the marks given, not their correctness. In the table a pupil is happy when ticks
    // outnumber crosses, so a rightly marked paper full of crosses still disappoints.
    bool happy;
    int grade; // the grade effect that plays
};

// googletest finds this by argument-dependent lookup, so it must share a namespace with
// MarkingRow. Without it a failure would print the row as raw bytes.
void PrintTo(const MarkingRow& row, std::ostream* os) {
    *os << row.what;
}

class MarkTheBoxCheckMarksTest : public MarkTheBoxLevelTest,
                                 public ::testing::WithParamInterface<MarkingRow> {};

TEST_P(MarkTheBoxCheckMarksTest, VerdictFineFaceMedalAndReaction) {
    const MarkingRow& row = GetParam();
    MarkTheBoxLevel* level = Play({Sheet(row.key)}, 1);
    // Medals are compared with the count before marking, so the check doesn't assume that it
    // starts from zero.
    const int medals = HonourCount();
    ASSERT_TRUE(Tap(names::TapToStartButton));
    MarkPaper(row.marks);

    // The boxes are tinted at once: green where the mark agrees with the key.
    for (std::size_t i = 0; i < row.key.size(); ++i) {
        MarkImage* box = Paper()->markImages[i].get();
        EXPECT_TRUE(box->redFade->gameObject()->activeSelf());
        // The same redFade image serves both outcomes, recoloured green or red, so its being
        // active says nothing about the verdict.
        const engine::Color want =
            row.marks[i] == row.key[i] ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1);
        EXPECT_EQ(box->redFade->color(), want) << "box " << i;
        EXPECT_EQ(box->tick->gameObject()->activeSelf(), row.marks[i]);
        EXPECT_EQ(box->cross->gameObject()->activeSelf(), !row.marks[i]);
    }
    const bool good = row.correct == 1;
    EXPECT_EQ(Paper()->greenFade->activeSelf(), good);
    EXPECT_FALSE(Paper()->buttons->activeSelf());

    // canShowPaper is false while a paper is in play and turns true again when the pupil reacts,
    // by which time the verdict and the count are settled.
    Until([&] { return level->canShowPaper; }, 3);
    // Looks at each effect, so it also fails if a second one plays beside the expected one.
    for (std::size_t k = 0; k < level->grades.size(); ++k)
        EXPECT_EQ(level->grades[k]->isPlaying(), static_cast<int>(k) == row.grade) << "grade " << k;
    EXPECT_EQ(Paper()->perfectMarking->activeSelf(), good);
    EXPECT_EQ(Paper()->badMarking->activeSelf(), !good);
    EXPECT_EQ(level->FineText->activeSelf(), !good);
    {
        // The fine reads on its own, not over the bell bar.
        const engine::Rect fine = level->FineText->GetComponent<engine::RectTransform>()->screenRect();
        const engine::Rect bar =
            level->schoolBellBar->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
        // Two spans don't overlap when one starts at or after the end of the other. Testing both
        // orders leaves open which of the two is on top.
        EXPECT_TRUE(fine.y >= bar.y + bar.height || bar.y >= fine.y + fine.height);
    }
    EXPECT_EQ(Panel()->fineValue, row.fine);
    EXPECT_EQ(level->correctChoices, row.correct);
    // A copied object may carry the clone suffix in its name. Adding both spellings counts the
    // face either way, and the total must be one face of the right kind.
    EXPECT_EQ(Faces("FaceTick(Clone)") + Faces("FaceTick"), good ? 1 : 0);
    EXPECT_EQ(Faces("FaceCross(Clone)") + Faces("FaceCross"), good ? 0 : 1);
    EXPECT_EQ(HonourCount(), medals + (good ? 1 : 0));

    // The reaction gets a moment to reach the model before its face and animator flag are read.
    Advance(0.6);
    StudentModel* model = level->students[0]->model.get();
    EXPECT_EQ(model->Expression(), row.happy ? Expression::HappyTeeth : Expression::Shocked);
    EXPECT_TRUE(model->animator->GetBool(row.happy ? "Happy" : "Sad"));

    Until([&] { return level->finished(); }, 6);
    // One pupil on a 10..30 day: 30 for the right paper, 10 otherwise, less the fine.
    EXPECT_EQ(level->RewardCash, (good ? 30 : 10) - row.fine);
}

// The fine is per paper: OneWrong and AllWrong both cost 10 though they miss one box and three.
// Both also play effect 1, because each has a single tick.
INSTANTIATE_TEST_SUITE_P(
    Table, MarkTheBoxCheckMarksTest,
    ::testing::Values(MarkingRow{"AllRight", {true, false, true}, {true, false, true}, 0, 1, true, 2},
                      MarkingRow{"OneWrong", {true, false, true}, {false, false, true}, 10, 0, false, 1},
                      MarkingRow{"AllWrong", {true, false, true}, {false, true, false}, 10, 0, false, 1},
                      MarkingRow{"AllCrossedRightly", {false, false}, {false, false}, 0, 1, false, 0},
                      MarkingRow{"TwoTicksTwoCrossesIsUnhappy",
                                 {true, true, false, false},
                                 {true, true, false, false},
                                 0,
                                 1,
                                 false,
                                 2},
                      // One box: the last effect for a happy pupil, the first for an unhappy one.
                      MarkingRow{"OneBoxTicked", {true}, {true}, 0, 1, true, 4},
                      MarkingRow{"OneBoxCrossed", {true}, {false}, 10, 0, false, 0}),
    [](const ::testing::TestParamInfo<MarkingRow>& info) { return std::string(info.param.what); });

TEST_F(MarkTheBoxLevelTest, OnePaperTimelineInExactTime) {
    MarkTheBoxLevel* level = Play({Sheet({true, false, true}), Sheet({true, true})}, 2);
    MarkTheBoxStudent* first = level->students[0].get();
    // Kept as values taken before the start, since the pupil's own position changes while walking.
    const engine::Vector3 head = first->transform()->position();
    const engine::Vector3 desk = level->studentCheckingPos->position();
    // Called directly instead of through Tap, so no frame passes between the start and the reading
    // of t0.
    level->TapToStartButton();
    const double t0 = engine::Time::realtimeSinceStartup();
    level->TapToStartButton(); // a second tap starts nothing
    EXPECT_FALSE(level->students[1]->model->animator->GetBool("Walk"));

    // The paper is in play (no second start) from the moment the pupil has turned to the desk.
    struct Row {
        // Seconds after t0. Rows must be in rising order, because StepTo can't go back.
        double at;
        bool walking, atDesk, startCam, inPlay, hands, paperActive, paperShown, buttons;
    };
    // Each row samples between two changes, and a column that flips dates its event to the gap
    // between the rows. The pair 3.05 and 3.2 brackets the landing at 3.1, when the buttons may
    // appear.
    const Row timeline[] = {
        {0.5, true, false, true, false, false, false, false, false},
        {1.25, false, true, true, false, false, false, false, false},
        {1.75, false, true, false, true, false, false, false, false},
        {2.25, false, true, false, true, true, false, false, false},
        // The tick and cross wait for the paper to land (at +3.1), not the 2.5 s marking delay.
        {2.75, false, true, false, true, true, true, false, false},
        {3.05, false, true, false, true, true, true, false, false},
        {3.2, false, true, false, true, true, true, true, true},
    };
    for (const Row& row : timeline) {
        StepTo(t0, row.at);
        SCOPED_TRACE("at +" + std::to_string(row.at));
        const bool atDesk = glm::length(first->transform()->position() - desk) < 1e-4f;
        EXPECT_EQ(first->model->animator->GetBool("Walk"), row.walking);
        EXPECT_EQ(atDesk, row.atDesk);
        if (row.walking) {
            // The walking flag alone could be set on a pupil who stands still, so the distance
            // from the head of the queue is checked too.
            EXPECT_GT(glm::length(first->transform()->position() - head), 0.1f);
        }
        EXPECT_EQ(level->startCam->activeSelf(), row.startCam);
        EXPECT_EQ(level->canShowPaper, !row.inPlay);
        EXPECT_EQ(level->hands->activeSelf(), row.hands);
        // The hands and the teacher's full figure take turns: one is on exactly when the other is
        // off.
        EXPECT_EQ(level->maleTeach->activeSelf(), !row.hands);
        EXPECT_EQ(level->testPaperObj->gameObject()->activeSelf(), row.paperActive);
        EXPECT_EQ(level->paperShown(), row.paperShown);
        EXPECT_EQ(Paper()->buttons->activeSelf(), row.buttons);
        // Here the buttons and marking() switch together. In the tutorial marking() is already
        // true while the buttons are still hidden.
        EXPECT_EQ(Paper()->marking(), row.buttons);
    }
    EXPECT_NEAR(glm::length(level->testPaperObj->localPosition() - level->testPaperEndPos->localPosition()),
                0, 1e-3);
    EXPECT_TRUE(Paper()->markImages[0]->border->gameObject()->activeSelf());
    EXPECT_FALSE(Paper()->markImages[3]->gameObject()->activeSelf()); // a three-box paper hides the fourth

    MarkPaper({true, false, true});
    const double t1 = engine::Time::realtimeSinceStartup();
    // Verdict at +0.25, reaction at +0.75, paper home at +1.25, pupil gone at +5.05, next pupil at +5.55.
    StepTo(t1, 0.2);
    EXPECT_FALSE(Paper()->perfectMarking->activeSelf());
    StepTo(t1, 0.3);
    EXPECT_TRUE(Paper()->perfectMarking->activeSelf());
    // The verdict is on the paper, but the count follows with the reaction at +0.75.
    EXPECT_EQ(level->correctChoices, 0);
    StepTo(t1, 0.8);
    EXPECT_EQ(level->correctChoices, 1);
    // The level is free for another paper while the old one is still visible on its way back; that
    // one goes at +1.25.
    EXPECT_TRUE(level->canShowPaper);
    EXPECT_TRUE(level->testPaperObj->gameObject()->activeSelf());
    StepTo(t1, 1.3);
    EXPECT_FALSE(level->testPaperObj->gameObject()->activeSelf());
    // From here the times are written as the reaction at 0.75 plus an offset. The samples at 2.45
    // and 2.55 bracket the start of the walk off, 2.5 s after the reaction.
    StepTo(t1, 0.75 + 2.45);
    EXPECT_FALSE(first->model->animator->GetBool("WalkMust"));
    StepTo(t1, 0.75 + 2.55);
    EXPECT_TRUE(first->model->animator->GetBool("WalkMust"));
    StepTo(t1, 0.75 + 4.25);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // Leaving and moving the queue on happen together: just before 4.3 s after the reaction the
    // pupil is still active and the index still 0, and just after it both have changed.
    EXPECT_EQ(level->currentStudentIndex, 0);
    EXPECT_NEAR(first->transform()->position().x, desk.x + 3.5f, 1e-3); // walked off
    StepTo(t1, 0.75 + 4.35);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(level->currentStudentIndex, 1);
    EXPECT_EQ(level->bellBar->fillCount(), 1);
    // The samples at 4.75 and 4.85 bracket 4.8, half a second after the index moved on.
    StepTo(t1, 0.75 + 4.75);
    EXPECT_FALSE(level->students[1]->model->animator->GetBool("Walk"));
    StepTo(t1, 0.75 + 4.85);
    EXPECT_TRUE(level->students[1]->model->animator->GetBool("Walk")); // the second pupil is on the way
}

TEST_F(MarkTheBoxLevelTest, BreakAfterTheSecondPaperAndEndingTheClassPaysOnlyForMarkedPapers) {
    // With four pupils, two are left after the second paper, so the break is due and can also be
    // used to leave early.
    MarkTheBoxLevel* level =
        Play({Sheet({true, false}), Sheet({false, true}), Sheet({true}), Sheet({true})}, 4);
    const int starsBefore = GameData::Stars();
    ASSERT_TRUE(Tap(names::TapToStartButton));
    MarkPaper({true, false}); // right
    // Waits until the second paper is in play, which proves that the first paper led on without a
    // break.
    Until([&] { return level->currentStudentIndex == 1 && !level->canShowPaper; });
    EXPECT_FALSE(level->continuePanel->activeSelf());
    MarkPaper({true, true}); // wrong
    Until([&] { return level->continuePanel->activeSelf(); }, 8);
    EXPECT_EQ(level->currentStudentIndex, 2);
    EXPECT_FALSE(level->finished());
    // Long enough for the next pupil to have started, had the level gone on by itself.
    Advance(2);
    EXPECT_TRUE(level->canShowPaper); // waits for the player

    ASSERT_TRUE(Tap(names::EndClassButton));
    EXPECT_TRUE(level->finished());
    EXPECT_FALSE(level->continuePanel->activeSelf());
    // The divisor stays 4: 10 + (20 / 4) * 1, less the fine of 10.
    EXPECT_EQ(level->RewardCash, 10 + 5 * 1 - 10);
    // One right paper of four earns one star; the full class below earns three.
    EXPECT_EQ(GameData::Stars(), starsBefore + 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Tutorial, 0), 1);
    Advance(1.3);
    EXPECT_TRUE(Panel()->gameObject()->activeSelf());
    // Shower stays off here, in contrast to the full class, where it runs.
    EXPECT_FALSE(Panel()->Shower->activeSelf());
}

TEST_F(MarkTheBoxLevelTest, AFullClassPlayedThroughTapsPaysAndRotatesTheBank) {
    MarkTheBoxLevel* level = Play(
        {Sheet({true, false}), Sheet({false, true, true}), Sheet({true, true, false, false}), Sheet({false})},
        4, 10, 30);
    const int cashBefore = GameData::Cash();
    const int starsBefore = GameData::Stars();
    ASSERT_TRUE(Tap(names::TapToStartButton));
    // The two papers need no wait between them, because MarkPaper waits until marking is possible.
    MarkPaper({true, false});
    MarkPaper({false, true, true});
    Until([&] { return level->continuePanel->activeSelf(); }, 8);
    ASSERT_TRUE(Tap(names::ContinueButton));
    // Taken right after the tap. The samples at about 0.9 and 1.05 bracket the one-second delay
    // before the next pupil walks.
    const double resumed = engine::Time::realtimeSinceStartup();
    Advance(0.9);
    EXPECT_FALSE(level->students[2]->model->animator->GetBool("Walk"));
    StepTo(resumed, 1.05);
    EXPECT_TRUE(
        level->students[2]->model->animator->GetBool("Walk")); // the third pupil walks up 1 s after Continue
    MarkPaper({true, true, false, false});
    MarkPaper({false});
    Until([&] { return level->finished(); }, 8);
    EXPECT_EQ(level->correctChoices, 4);
    EXPECT_EQ(Panel()->fineValue, 0);
    // Four right papers earn 10 + (20 / 4) * 4 = 30, the top of the day's range, with no fine to
    // take off.
    EXPECT_EQ(level->RewardCash, 30);
    EXPECT_EQ(GameData::Stars(), starsBefore + 3);
    EXPECT_TRUE(Panel()->Shower->activeSelf());
    // The panel appears some time after the class has finished, and its claim button can't be
    // tapped before then.
    Until([&] { return Panel()->gameObject()->activeInHierarchy(); }, 2);
    ASSERT_TRUE(Tap("ClaimButton"));
    // The reward is compared after the claim, as the difference from the cash held at the start.
    EXPECT_EQ(GameData::Cash(), cashBefore + 30);
    // The position moved from 0 by the number of pupils. With four papers in the bank, 4 modulo 4
    // brings the next class back to the first.
    EXPECT_EQ(PlayerPrefs::GetInt("MTB_TestBank", 0), 4);
}

TEST_F(MarkTheBoxLevelTest, StrayTapsMarkNothing) {
    MarkTheBoxLevel* level = Play({Sheet({true, true})}, 1);
    // The handlers are called directly, since the buttons are hidden at these moments and could
    // not be tapped.
    Paper()->RightButton(); // before any paper
    ASSERT_TRUE(Tap(names::TapToStartButton));
    Paper()->WrongButton(); // paper still on its way
    // currentMark is the index of the next box to mark, so a counted stray mark would have moved
    // it.
    EXPECT_EQ(Paper()->currentMark, 0);
    MarkPaper({true, true});
    Paper()->WrongButton(); // verdict showing
    Until([&] { return level->finished(); }, 8);
    // The key is two ticks. A stray cross that counted would have made the paper wrong, with no
    // paper right and a fine of 10.
    EXPECT_EQ(level->correctChoices, 1);
    EXPECT_EQ(Panel()->fineValue, 0);
}

TEST_F(MarkTheBoxLevelTest, NoPapersLogsAndTheClassStillEnds) {
    // Three pupils are asked for but no papers exist, so neither pupils nor bell segments are
    // created.
    MarkTheBoxLevel* level = Play({}, 3);
    EXPECT_TRUE(level->students.empty());
    EXPECT_EQ(level->bellBar->totalFills, 0);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Test sheet data is null!"));
    ASSERT_TRUE(Tap(names::TapToStartButton));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Test paper data is not properly initialized!"));
    // The start tap ends the class itself, so the player isn't left in a lesson with nobody to
    // mark.
    EXPECT_TRUE(level->finished());
    EXPECT_EQ(level->RewardCash, 10); // minPay with no papers
}

TEST_F(MarkTheBoxLevelTest, TuningOfAnotherLevelStopsTheStartWithAnError) {
    GameData::SetCharacterType(CharacterType::Male);
    Day day;
    day.subjectDatas.push_back({"Class_0", SubjectType::GeneralKnowledge, 10, 30, true, false});
    LevelData slot;
    slot.level = content::lessons::markbox::MarkTheBoxTemplate();
    slot.levelType = LevelType::MarkTheBox;
    // The base LevelValues stands where the level expects its own kind. Play can't be used here
    // because it always supplies the matching type.
    slot.levelValues = std::make_shared<LevelValues>();
    day.levelsData.push_back(slot);
    MakeManager({day});
    Frames(1);
    MarkTheBoxLevel* level = Lesson();
    // The level object still exists after the failed start. The checks below show that it stopped
    // before making pupils or bell segments.
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "its LevelValues is not a MarkTheBoxLevelValues"));
    EXPECT_TRUE(level->students.empty());
    EXPECT_EQ(level->bellBar->totalFills, 0);
}

// What a box shows: its picture, label picture and text, each only when the answer has it.
TEST_F(MarkTheBoxLevelTest, EachBoxShowsOnlyWhatItsAnswerHas) {
    // One box: the answer put in, and which of its three parts must be visible.
    struct Row {
        TestSheetAnswerData answer;
        bool icon, labelImage, text;
    };
    const Row rows[] = {
        {{"", "", "Label", true}, false, false, true},
        {{"", "tick", "", true}, false, true, false}, // a label picture, no icon
        {{"star", "", "Label", false}, true, false, true},
        {{"star", "tick", "Label", false}, true, true, true},
    };
    TestSheetData sheet;
    for (const Row& row : rows)
        sheet.testSheetAnswers.push_back(row.answer);
    sheet.testSheetAnswers.pop_back(); // three boxes: the fourth stays hidden
    MarkTheBoxLevel* level = Play({sheet}, 1);
    ASSERT_TRUE(Tap(names::TapToStartButton));
    Until([&] { return level->paperShown(); });
    // Stops one short of the table because the last answer was taken off the paper; boxes 0 to 2
    // are compared and box 3 is checked as hidden below.
    for (std::size_t i = 0; i + 1 < std::size(rows); ++i) {
        SCOPED_TRACE("box " + std::to_string(i));
        MarkImage* box = Paper()->markImages[i].get();
        EXPECT_EQ(box->iconImg->gameObject()->activeSelf(), rows[i].icon);
        // The sprite is compared only where the picture is shown; a hidden image has no expected
        // content.
        if (rows[i].icon) {
            EXPECT_EQ(box->iconImg->sprite(), rows[i].answer.img);
        }
        EXPECT_EQ(box->textImage->gameObject()->activeSelf(), rows[i].labelImage);
        if (rows[i].labelImage) {
            EXPECT_EQ(box->textImage->sprite(), rows[i].answer.labelImg);
        }
        EXPECT_EQ(box->text->gameObject()->activeSelf(), rows[i].text);
        if (rows[i].text) {
            // Compares the translation key, not the displayed text, so the result doesn't depend
            // on the language.
            EXPECT_EQ(box->text->Term(), rows[i].answer.label);
        }
        EXPECT_FALSE(box->tick->gameObject()->activeSelf());
        EXPECT_FALSE(box->cross->gameObject()->activeSelf());
        EXPECT_FALSE(box->redFade->gameObject()->activeSelf());
    }
    EXPECT_FALSE(Paper()->markImages[3]->gameObject()->activeSelf());
    // A hidden box also has its drawing area switched off, so it can't collect strokes.
    EXPECT_FALSE(Paper()->markImages[3]->drawTarget->activeSelf());
}

// The end of the class, after the last paper: the teacher's reaction and the
// panel, in exact time; a cheer with a shocked then happy face when a paper
// was right, a sigh otherwise.
void MarkTheBoxLevelTest::EndOfClassTimeline(const std::vector<bool>& marks, bool happy) {
    // The key is a tick and a cross, so marks of {true, false} are right and {false, false} miss
    // the first box.
    MarkTheBoxLevel* level = Play({Sheet({true, false})}, 1);
    ASSERT_TRUE(Tap(names::TapToStartButton));
    MarkPaper(marks);
    Until([&] { return level->finished(); }, 8);
    // Taken as soon as the class reports finished; the row times below count from here.
    const double t0 = engine::Time::realtimeSinceStartup();
    auto* teacher = level->maleTeach->GetComponent<Teacher>();
    EXPECT_TRUE(level->teacherCam->activeSelf());
    EXPECT_EQ(level->bellBar->fillCount(), 2); // one per paper and one at the end
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Tutorial, 0), 1);

    struct Row {
        double at;
        bool teacherShown, panel;
        Expression face;
    };
    // The teacher appears between 0.45 and 0.55, and the panel between 0.55 and 1.25. After a
    // right paper the face turns shocked between 1.25 and 1.35 and is happy by 2.15; otherwise it
    // stays idle.
    const Row rows[] = {
        {0.45, false, false, Expression::Idle},
        {0.55, true, false, Expression::Idle},
        {1.25, true, true, Expression::Idle},
        {1.35, true, true, happy ? Expression::Shocked : Expression::Idle},
        {2.15, true, true, happy ? Expression::Happy : Expression::Idle},
    };
    for (const Row& row : rows) {
        StepTo(t0, row.at);
        SCOPED_TRACE("at +" + std::to_string(row.at));
        EXPECT_EQ(level->maleTeach->activeSelf(), row.teacherShown);
        // The hands that marked the last paper stay until the teacher replaces them.
        EXPECT_EQ(level->hands->activeSelf(), !row.teacherShown);
        EXPECT_EQ(Panel()->gameObject()->activeSelf(), row.panel);
        EXPECT_EQ(level->bellBar->gameObject()->activeSelf(), !row.panel);
        EXPECT_EQ(teacher->Expression(), row.face);
        // Exact comparison works because the value is the same literal as in the table. The
        // animation is read once, just after the teacher appears.
        if (row.at == 0.55) {
            EXPECT_TRUE(teacher->animator->GetCurrentAnimatorStateInfo().IsName(happy ? "Happy" : "Sad"));
        }
    }
    EXPECT_TRUE(level->dayBar->levelCompleted);
}

TEST_F(MarkTheBoxLevelTest, TheEndOfClassCheersAfterARightPaper) {
    EndOfClassTimeline({true, false}, true);
}

TEST_F(MarkTheBoxLevelTest, TheEndOfClassSighsWithNoRightPaper) {
    EndOfClassTimeline({false, false}, false);
}

TEST_F(MarkTheBoxLevelTest, TheTutorialPointsAtEachRightMarkThenHandsOverTheButtons) {
    // Four boxes on the first paper: the hints cover three, the buttons the fourth.
    MarkTheBoxLevel* level = Play({Sheet({true, false, true, false})}, 1, 10, 30, true);
    ASSERT_TRUE(Tap(names::TapToStartButton));
    // Covers the three hinted boxes. The fourth, a cross in the key, is marked with the normal
    // buttons after the loop.
    const bool key[] = {true, false, true};
    Until([&] { return level->paperShown() && Paper()->marking(); });
    for (bool right : key) {
        SCOPED_TRACE("box " + std::to_string(Paper()->currentMark));
        // Exactly one pointer is on, chosen by the answer key of the current box.
        EXPECT_EQ(level->rightTutorial->activeSelf(), right);
        EXPECT_EQ(level->wrongTutorial->activeSelf(), !right);
        EXPECT_FALSE(Paper()->buttons->activeSelf());
        ASSERT_TRUE(Tap(right ? names::RightButton : names::WrongButton));
        Advance(0.35); // the next hint follows 0.3 s after a mark
    }
    EXPECT_FALSE(level->rightTutorial->activeSelf());
    EXPECT_FALSE(level->wrongTutorial->activeSelf());
    // The tutorial is stored as done after the third hinted mark, before the paper is finished.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Tutorial, 0), 1);
    EXPECT_TRUE(Paper()->buttons->activeSelf());
    ASSERT_TRUE(Tap(names::WrongButton));
    Until([&] { return level->finished(); }, 8);
    EXPECT_EQ(level->correctChoices, 1);
}

TEST_F(MarkTheBoxLevelTest, ADrawnCheckmarkOnABoxIsRecognizedAfterThePauseAndChangesNoMark) {
    MarkTheBoxLevel* level = Play({Sheet({true, false})}, 1);
    GestureRecognition* recognizer = level->markRecognizer.get();
    ASSERT_NE(recognizer, nullptr);
    EXPECT_FALSE(recognizer->SelfChecking);
    // The listener below holds references to both lists, so they have to outlive its calls.
    std::vector<GestureRecognitionResult> results;
    std::vector<double> times;
    recognizer->Recognized.Add([&](const GestureRecognitionResult& r) {
        results.push_back(r);
        times.push_back(engine::Time::time());
    });
    ASSERT_TRUE(Tap(names::TapToStartButton));
    Until([&] { return level->paperShown(); });
    // The recognizer works by itself only while a paper is up; it was off before the start and is
    // off again once the paper goes.
    EXPECT_TRUE(recognizer->SelfChecking);
    MarkImage* box = Paper()->markImages[0].get();
    ASSERT_TRUE(box->drawTarget->activeSelf());
    Until([&] { return !brain->isBlending(); }); // the view settles on the desk

    // A checkmark drawn inside the first box's rect on screen.
    const engine::Rect r = box->GetComponent<engine::RectTransform>()->screenRect();
    const auto points = drawings::Draw(drawings::Mark::Checkmark, 3);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Scales the larger side of the drawing to 0.6 of the box height. For a box 100 high and a
    // drawing 200 by 150, s is 0.3 and the stroke measures 60 by 45.
    const double s = 0.6 * r.height / std::max(maxX - minX, maxY - minY);
    // Moves the middle of the drawing to the middle of the box. The y offset is subtracted,
    // because the drawing's y axis runs opposite to the screen's.
    auto screen = [&](const PDollar::Point& p) {
        return engine::Vector2(static_cast<float>(r.x + r.width / 2 + (p.x - (minX + maxX) / 2) * s),
                               static_cast<float>(r.y + r.height / 2 - (p.y - (minY + maxY) / 2) * s));
    };
    engine::InputFeed::PointerDown(screen(points[0]));
    Frames(1);
    // One frame per point, so each move is seen on its own instead of several collapsing into the
    // latest position.
    for (std::size_t i = 1; i < points.size(); ++i) {
        engine::InputFeed::PointerMove(screen(points[i]));
        Frames(1);
    }
    // The pause is measured from the frame of the last move, before the pointer is lifted.
    const double last = engine::Time::time();
    engine::InputFeed::PointerUp(screen(points.back()));
    Frames(1);
    EXPECT_FALSE(recognizer->PointsOn(box->drawTarget.get()).empty());

    // The stroke shows as ink on the paper, where the finger went.
    MarkInk* ink = box->GetComponent<MarkInk>();
    ASSERT_NE(ink, nullptr);
    // Also protects the access to segments[0] below.
    ASSERT_GT(ink->shownSegments(), 10);
    auto* boxRect = box->GetComponent<engine::RectTransform>();
    const engine::Vector2 firstBar =
        ink->segments[0]->GetComponent<engine::RectTransform>()->anchoredPosition();
    // A segment joins two neighbouring points, so the first one is expected midway between points
    // 0 and 1, in the box's own coordinates.
    const engine::Vector2 fingerAt = (boxRect->ScreenPointToLocalPoint(screen(points[0])) +
                                      boxRect->ScreenPointToLocalPoint(screen(points[1]))) *
                                     0.5f;
    EXPECT_LT(glm::length(firstBar - fingerAt), 0.1f * boxRect->rect().height);
    // The colour of fresh ink; it is replaced when the result arrives.
    EXPECT_EQ(ink->segments[0]->color(), engine::Color::FromHex(0x1F4FB4));

    // The result is due after twice gestureCompleteTime. The loop stops about a frame early to
    // show that nothing has come yet, and the two frames after it cross the deadline.
    while (engine::Time::time() < last + 2 * recognizer->gestureCompleteTime - kFrame - 1e-9)
        Frames(1);
    EXPECT_TRUE(results.empty()); // not before the pause has been waited out
    Frames(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].target.get(), box->drawTarget.get());
    EXPECT_EQ(results[0].result.name, "Checkmark");
    // The result can arrive only on a frame boundary, so one frame of difference is allowed.
    EXPECT_NEAR(times[0] - last, 2 * recognizer->gestureCompleteTime, kFrame + 1e-9);
    // The ink takes on the colour of the result in the frame after it.
    Frames(1);
    EXPECT_EQ(ink->segments[0]->color(), engine::Color(0, 1, 0, 1)); // a checkmark inks green
    EXPECT_FALSE(box->mark);                                         // the buttons alone mark the paper
    EXPECT_EQ(Paper()->currentMark, 0);
    // What the recognizer made of it is for the log, never for the player's paper.
    EXPECT_TRUE(log->Contains("Recognized Gesture on"));
    for (engine::Text* text : Paper()->gameObject()->GetComponentsInChildren<engine::Text>(true))
        EXPECT_EQ(text->text().find("Score"), std::string::npos) << text->gameObject()->name();

    // The paper is marked as usual after the drawing, starting at the first box, since the stroke
    // used up no mark.
    MarkPaper({true, false});
    Until([&] { return !level->paperShown(); }, 3);
    EXPECT_FALSE(recognizer->SelfChecking);
    EXPECT_FALSE(box->drawTarget->activeSelf());
    // Closing the paper drops the collected points, so the next pupil's box starts without
    // strokes.
    EXPECT_TRUE(recognizer->PointsOn(box->drawTarget.get()).empty());
    // The ink gets one more frame to follow the emptied points before its segments are counted.
    Frames(1);
    EXPECT_EQ(ink->shownSegments(), 0);
}

} // namespace
