/*
 * Checks how stored progress is read and written and how the day catalogue turns JSON into
 * playable days. The first tests go through GameData and GameManager and compare the result with
 * raw PlayerPrefs keys. The catalogue tests register which mini-games count as built, then parse a
 * small day list and inspect the surviving slots, counters, errors and log. Registration must come
 * before parsing, because slots of unregistered types are dropped at that point. LevelTemplates is
 * shared state, so the fixture empties it before and after each test.
 */
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialization/DataFileLoaders.h"
#include "engine/serialization/JsonReader.h"
#include "game/flow/GameManager.h"
#include "game/progress/DayCatalogue.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelSpriteData.h"
#include "game/progress/LevelTemplates.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/SkinKeyMigration.h"
#include "tests/support/EngineTest.h"

using engine::PlayerPrefs;

namespace {

class ProgressTest : public sdtest::EngineTest {
protected:
    ProgressTest() { LevelTemplates::Clear(); }
    ~ProgressTest() override { LevelTemplates::Clear(); }
    // Gives a template whose prefab makes a bare object, enough for the catalogue to count the
    // type as built.
    static LevelTemplate Built(LevelType type) {
        return {type, engine::Prefab("T", [] { return engine::GameObject::Create("T"); }), {}};
    }
};

TEST_F(ProgressTest, FirstRunDefaults) {
    EXPECT_EQ(GameData::CharacterType(), CharacterType::None);
    EXPECT_EQ(GameManager::LevelNum(), 0);
    EXPECT_EQ(GameManager::DayNum(), 0);
    EXPECT_EQ(GameManager::PreviewDayNum(), 0);
    EXPECT_EQ(GameData::Cash(), 0);
    EXPECT_EQ(GameData::Stars(), 0);
}

TEST_F(ProgressTest, WritingDayNumResetsLevelNum) {
    // LevelNum is given a value first so that its reset to -1 is visible. Code that sets both must
    // write the day first, or the level is lost.
    GameManager::SetLevelNum(5);
    GameManager::SetDayNum(3);
    EXPECT_EQ(GameManager::LevelNum(), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("DayNum"), 3);
}

// Writes through the accessors and reads the literal keys, since a changed spelling would leave
// values saved under the former key unread. The teacher is kept as a number, with Female stored as
// 1.
TEST_F(ProgressTest, KeysAreSpelledExactly) {
    GameData::SetCash(1);
    GameData::SetStars(2);
    GameData::SetCharacterType(CharacterType::Female);
    GameManager::SetPreviewDayNum(4);
    GameManager::SetCurrentSubjectIndex(2);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Stars"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("IsCharacterSelected"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PreviewDayNum"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentSubject"), 2);
    EXPECT_EQ(PrefKeys::GameUnlocked(LevelType::CheckTheBag), "GameUnlockedCheckTheBag");
    EXPECT_EQ(PrefKeys::SkinUnlocked(CharacterType::Female, 2), "SkinUnlockedFemale2");
    EXPECT_EQ(PrefKeys::MedalCount("Sharp"), "MedalCountSharp");
}

TEST_F(ProgressTest, CashRaisesOnlyToListeners) {
    GameData::SetCash(7); // nobody listens: stored, nothing raised
    int raised = 0;
    {
        // The subscription ends with this block, so of the writes 7, 9 and 11 only 9 is heard.
        engine::Subscription sub(GameData::OnCashUpdate(), [&] { ++raised; });
        GameData::SetCash(9);
    }
    GameData::SetCash(11);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(GameData::Cash(), 11);
}

TEST_F(ProgressTest, IsUnlockedReadsOneOrTheDefault) {
    // Only a stored 1 unlocks; 2 does not. A level unlocked by default stays so whatever is
    // stored, even 0.
    struct Row {
        bool byDefault;
        int stored; // -1: absent
        bool unlocked;
    } rows[] = {{true, 0, true}, {false, 1, true}, {false, 2, false}, {true, 2, true}, {false, -1, false}};
    for (const Row& r : rows) {
        // Without the wipe the absent case would still find the 2 stored by the row before it.
        PlayerPrefs::DeleteAll();
        LevelSpriteData d{LevelType::RefillInk, "", "", r.byDefault, 100};
        if (r.stored >= 0) PlayerPrefs::SetInt("GameUnlockedRefillInk", r.stored);
        EXPECT_EQ(d.IsUnlocked(), r.unlocked) << r.byDefault << " " << r.stored;
    }
}

TEST_F(ProgressTest, SkinKeyMigration) {
    PlayerPrefs::SetInt("SkinUnlocked1", 1);
    PlayerPrefs::SetInt("SkinUnlocked3", 0);
    MigrateSkinKeys(); // no teacher yet: nothing
    EXPECT_FALSE(PlayerPrefs::HasKey("SkinUnlockedMale1"));
    GameData::SetCharacterType(CharacterType::Male);
    // Run twice because a repeat must change nothing. Only the chosen teacher's key is written,
    // and the 0 stored for skin 3 is not carried over.
    MigrateSkinKeys();
    MigrateSkinKeys();
    EXPECT_EQ(PlayerPrefs::GetInt("SkinUnlockedMale1"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("SkinUnlockedMale3"));
    EXPECT_FALSE(PlayerPrefs::HasKey("SkinUnlockedFemale1"));
    EXPECT_EQ(PlayerPrefs::GetInt("SkinUnlocked1"), 1); // old keys stay
}

TEST_F(ProgressTest, CatalogueSkipsUnbuiltSlotsWithOneWarning) {
    LevelTemplates::Register(Built(LevelType::CheckTheBag));
    LevelTemplates::RegisterStandIn(Built(LevelType::AskTheClass));
    const auto json = engine::Json::parse(R"({"days": [
        {"subjects": [{"name": "Class_Food", "subject": "Food", "minPay": 10, "maxPay": 20}],
         "levels": [{"type": "MarkTheBox"}, {"type": "CheckTheBag"}, {"type": "RefillInk"}]},
        {"levels": [{"type": "MarkTheBox", "hasClassSelection": true}, {"type": "RefillInk"}]}]})");
    DayCatalogueResult r = DayCatalogue::FromJson(json, "days.json");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.days.size(), 2u);
    ASSERT_EQ(r.days[0].levelsData.size(), 1u);
    EXPECT_EQ(r.days[0].levelsData[0].levelType, LevelType::CheckTheBag);
    ASSERT_EQ(r.days[1].levelsData.size(), 1u);
    EXPECT_TRUE(r.days[1].levelsData[0].standIn);
    EXPECT_EQ(r.days[1].levelsData[0].levelType, LevelType::MarkTheBox);
    EXPECT_TRUE(r.days[1].levelsData[0].hasClassSelection);
    // Each day drops two entries, MarkTheBox and RefillInk, which also explains the x2 in the
    // single warning.
    EXPECT_EQ(r.skippedSlots, 4);
    int warnings = 0;
    for (auto& rec : log->records())
        warnings += rec.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log->Contains("MarkTheBox x2"));
}

struct ClassMarkCase {
    const char* name;
    const char* levels;      // the day's "levels" list
    std::vector<bool> marks; // hasClassSelection of each surviving slot
};

// A day keeps its class selection when its opening slot is not built: the mark
// moves to the first slot that plays, and nowhere else.
TEST_F(ProgressTest, ClassSelectionMarkMovesToTheFirstSurvivingSlot) {
    LevelTemplates::Register(Built(LevelType::CheckTheBag));
    LevelTemplates::Register(Built(LevelType::CheckTheUniform));
    // In the first case RefillInk is dropped and its mark passes to CheckTheBag, giving {true,
    // false}. In the last one the dropped mark was not on the opening slot, so no slot inherits
    // it.
    const ClassMarkCase cases[] = {
        {"first slot skipped",
         R"([{"type": "RefillInk", "hasClassSelection": true}, {"type": "CheckTheBag"}, {"type": "CheckTheUniform"}])",
         {true, false}},
        {"two slots skipped",
         R"([{"type": "RefillInk", "hasClassSelection": true}, {"type": "SortThePencils"}, {"type": "CheckTheBag"}])",
         {true}},
        {"first slot plays",
         R"([{"type": "CheckTheBag", "hasClassSelection": true}, {"type": "RefillInk"}, {"type": "CheckTheUniform"}])",
         {true, false}},
        {"no mark", R"([{"type": "RefillInk"}, {"type": "CheckTheBag"}])", {false}},
        {"a skipped mid-day mark stays dropped",
         R"([{"type": "CheckTheBag"}, {"type": "RefillInk", "hasClassSelection": true}, {"type": "CheckTheUniform"}])",
         {false, false}},
    };
    for (const ClassMarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto json = engine::Json::parse(
            std::string(R"({"days": [{"subjects": [{"name": "Class_Food", "subject": "Food"}], "levels": )") +
            c.levels + "}]}");
        DayCatalogueResult r = DayCatalogue::FromJson(json, "days.json");
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.days.size(), 1u);
        std::vector<bool> marks;
        for (const LevelData& slot : r.days[0].levelsData)
            marks.push_back(slot.hasClassSelection);
        EXPECT_EQ(marks, c.marks);
    }
}

TEST_F(ProgressTest, FocusOnOneMiniGameKeepsItInEveryDay) {
    LevelTemplates::Register(Built(LevelType::CheckTheBag));
    LevelTemplates::Register(Built(LevelType::MarkTheBox));
    const auto json = engine::Json::parse(R"({"days": [
        {"levels": [{"type": "MarkTheBox", "hasClassSelection": true}]},
        {"levels": [{"type": "CheckTheBag", "isTutorial": true}, {"type": "MarkTheBox"}, {"type": "CheckTheBag"}]}]})");
    DayCatalogueResult r = DayCatalogue::FromJson(json, "days.json");
    ASSERT_TRUE(r.ok);
    // The first day has no CheckTheBag slot, so it borrows the first one found, the second day's
    // tutorial slot. Type and tutorial flag come from there, the class mark from the day itself.
    DayCatalogue::KeepOnly(LevelType::CheckTheBag, r.days);
    ASSERT_EQ(r.days.size(), 2u);
    ASSERT_EQ(r.days[0].levelsData.size(), 1u) << "a day without one borrows the first";
    EXPECT_EQ(r.days[0].levelsData[0].levelType, LevelType::CheckTheBag);
    EXPECT_TRUE(r.days[0].levelsData[0].isTutorial);
    EXPECT_TRUE(r.days[0].levelsData[0].hasClassSelection) << "the day's own mark stays";
    // Both of the second day's own CheckTheBag slots stay, and lending one must not put the
    // borrower's mark on it.
    ASSERT_EQ(r.days[1].levelsData.size(), 2u);
    EXPECT_FALSE(r.days[1].levelsData[0].hasClassSelection);

    // Filtering by a type that no day has would empty each day, so the list is left as it is and
    // the log says so.
    DayCatalogue::KeepOnly(LevelType::RefillInk, r.days); // none anywhere: nothing changes
    EXPECT_EQ(r.days[1].levelsData.size(), 2u);
    EXPECT_TRUE(log->Contains("has no playable RefillInk slot"));
}

TEST_F(ProgressTest, CatalogueErrorsNameTheField) {
    struct Row {
        const char* json;
        const char* field;
    } rows[] = {
        {R"({"days": []})", "days"},
        {R"({"days": [{"levels": []}]})", "days[0].levels"},
        {R"({"days": [{"levels": [{"type": "Juggling"}]}]})", "days[0].levels[0].type"},
        {R"({"days": [{"subjects": [{"name": "x", "subject": "Food", "minPay": 30, "maxPay": 20}],
                       "levels": [{"type": "CheckTheBag"}]}]})",
         "days[0].subjects[0].maxPay"},
    };
    // With CheckTheBag built, the last row's level is valid and the pay range is its only fault: a
    // maxPay of 20 under a minPay of 30 is reported at maxPay.
    LevelTemplates::Register(Built(LevelType::CheckTheBag));
    for (const Row& r : rows) {
        DayCatalogueResult res = DayCatalogue::FromJson(engine::Json::parse(r.json), "days.json");
        EXPECT_FALSE(res.ok) << r.json;
        ASSERT_FALSE(res.errors.empty());
        EXPECT_NE(res.errors[0].find(r.field), std::string::npos) << res.errors[0];
        EXPECT_TRUE(res.days.empty());
    }
}

TEST_F(ProgressTest, AMiniGameWithBadSlotValuesIsLeftOutAndTheRestPlays) {
    LevelTemplate bad = Built(LevelType::CheckTheBag);
    // numOfStudents counts as 1 when absent, so of the three CheckTheBag slots below only the one
    // with 0 fails. Failure is reported through the reader; the returned pointer is null either
    // way.
    bad.makeValues = [](const engine::Json& values, engine::JsonReader& reader, const std::string& context) {
        if (reader.Optional<int>(values, "numOfStudents", 1, context) < 1)
            reader.Fail("numOfStudents", "must be at least 1", context);
        return std::shared_ptr<const LevelValues>();
    };
    LevelTemplates::Register(bad);
    LevelTemplates::Register(Built(LevelType::MarkTheBox));
    LevelTemplates::RegisterStandIn(Built(LevelType::AskTheClass));
    const auto json = engine::Json::parse(R"({"days": [
        {"levels": [{"type": "CheckTheBag"}, {"type": "MarkTheBox"}]},
        {"levels": [{"type": "CheckTheBag", "hasClassSelection": true}]},
        {"levels": [{"type": "MarkTheBox"}, {"type": "CheckTheBag", "values": {"numOfStudents": 0}}]}]})");
    DayCatalogueResult r = DayCatalogue::FromJson(json, "days.json");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.days.size(), 3u);
    for (const Day& day : r.days)
        for (const LevelData& slot : day.levelsData)
            EXPECT_TRUE(slot.levelType != LevelType::CheckTheBag || slot.standIn);
    EXPECT_EQ(r.days[0].levelsData.size(), 1u);
    EXPECT_TRUE(r.days[1].levelsData[0].standIn); // nothing else to play that day
    EXPECT_TRUE(r.days[1].levelsData[0].hasClassSelection);
    // One bad value removes the mini-game everywhere: all 3 of its slots count as broken,
    // including the two without a bad value.
    EXPECT_EQ(r.brokenSlots, 3);
    ASSERT_EQ(r.skippedMiniGames.size(), 1u);
    EXPECT_EQ(log->CountContaining("CheckTheBag is left out"), 1u);
    EXPECT_TRUE(log->Contains("days.json: field 'days[2].levels[1].values.numOfStudents'"));
}

// Read by the loader below, which stays registered after its test and so can't rely on a local
// variable.
bool g_markTheBoxDataBad = false;

TEST_F(ProgressTest, AMiniGameWhoseDataFileDoesNotLoadIsLeftOut) {
    // Static, so the file is registered once and the registration outlives the test; with the flag
    // off the loader reports no errors.
    static const engine::DataFileLoaders::Registrar kFile(
        {"minigames/catalogue.json", "MarkTheBox", [](const std::string&, const std::string& fileName) {
             return g_markTheBoxDataBad ? std::vector<std::string>{fileName + ": field 'x' must be a number"}
                                        : std::vector<std::string>{};
         }});
    g_markTheBoxDataBad = true;
    // Check results are remembered, so they are dropped once the flag is set, to make the loader
    // run again.
    engine::DataFileLoaders::ForgetChecks();
    LevelTemplates::Register(Built(LevelType::CheckTheBag));
    LevelTemplates::Register(Built(LevelType::MarkTheBox));
    const auto json =
        engine::Json::parse(R"({"days": [{"levels": [{"type": "MarkTheBox"}, {"type": "CheckTheBag"}]}]})");
    DayCatalogueResult r = DayCatalogue::FromJson(json, "days.json");
    // Flag and remembered result are put back before the assertions, as a failing ASSERT returns
    // at once and would leave the file marked bad.
    g_markTheBoxDataBad = false;
    engine::DataFileLoaders::ForgetChecks();
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.days[0].levelsData.size(), 1u);
    EXPECT_EQ(r.days[0].levelsData[0].levelType, LevelType::CheckTheBag);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "minigames/catalogue.json: field 'x'"));
}

TEST_F(ProgressTest, ShippedCatalogue) {
    auto text = engine::Resources::LoadText("catalogue/days.json");
    ASSERT_TRUE(text);
    const auto root = engine::Json::parse(*text);
    const auto& days = root["days"];
    ASSERT_GE(days.size(), 20u);
    // -1 lets the first day pass. From then on the best pay may stay level but not fall, whereas
    // within a day the first offer must be strictly ahead.
    int lastBest = -1, onAd = 0;
    for (const auto& d : days) {
        EXPECT_GE(d["levels"].size(), 2u);
        EXPECT_LE(d["levels"].size(), 5u);
        const auto& s = d["subjects"];
        ASSERT_FALSE(s.empty());
        for (std::size_t i = 1; i < s.size(); ++i)
            EXPECT_GT(s[0]["maxPay"].get<int>(), s[i]["maxPay"].get<int>()); // the first offer is the best
        EXPECT_GE(s[0]["maxPay"].get<int>(), lastBest);                      // pay grows over the days
        lastBest = s[0]["maxPay"].get<int>();
        for (const auto& o : s)
            onAd += o.value("onAd", false);
    }
    EXPECT_GT(onAd, 0);
    // With no mini-game built every day still plays, through the stand-in.
    LevelTemplates::RegisterStandIn(Built(LevelType::AskTheClass));
    DayCatalogueResult r = DayCatalogue::Load();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.days.size(), days.size());
    EXPECT_EQ(r.standInDays, static_cast<int>(days.size()));
}

} // namespace
