/*
 * Records automatic runs of the game, replays them in other data folders and compares the
 * outcomes. A record is a JSON file, so tests also edit it between the two runs: they drop its
 * taps, break a step or change its version. Likeness is judged by the printed summary and by the
 * stored preference rows, both turned into plain text first. Recording and replay use separate
 * folders, because a replay refuses one that already holds progress.
 */
#include "tests/app/run/ProgramRun.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using sdtest::RunGame;

// The summary block of a run (its lines from the heading on).
std::string Summary(const std::string& output) {
    const auto at = output.find("School Day autoplay summary");
    // Without the heading there is no summary, and the result is empty.
    if (at == std::string::npos) return {};
    std::istringstream in(output.substr(at));
    // rfind with position 0 is a starts-with test. Lines that begin with two spaces or with the
    // heading's first words are kept, so other messages printed after the heading do not disturb
    // the comparison.
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("  ", 0) == 0 || line.rfind("School Day", 0) == 0) out += line + "\n";
    return out;
}

// Every stored preference, one "key|type|value" a line, in key order.
std::string StoredRows(const std::string& dir) {
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open_v2((dir + "/prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // quote() writes a value as an SQL literal, so the number 2 gives 2 and the text 2 gives
        // '2'. A NULL becomes the word NULL, which keeps the text column readable. The fixed key
        // order lets two stores be compared as whole strings.
        if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key;", -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                rows += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "|" +
                        std::to_string(sqlite3_column_int(st, 1)) + "|" +
                        reinterpret_cast<const char*>(sqlite3_column_text(st, 2)) + "\n";
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class RecordReplayTest : public ::testing::Test {
protected:
    sdtest::TempDir work;
    std::string record = work / "run.json";
};

TEST_F(RecordReplayTest, AReplayOfTwoRecordedDaysGivesTheSameSummaryAndProgress) {
    const std::string first = work / "first", again = work / "again";
    const auto recorded = RunGame(
        {"--headless", "--autoplay", "--days", "2", "--seed", "31", "--data-dir", first, "--record", record});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_TRUE(recorded.Printed("days played:    2")) << recorded.output;

    // No seed, day count or --autoplay is passed: the replay has to take them from the record.
    const auto replayed = RunGame({"--replay", record, "--data-dir", again});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(Summary(replayed.output), Summary(recorded.output));
    const std::string rows = StoredRows(first);
    // Key PreviewDayNum, type 0, value 2: two days were stored. This also rules out a match
    // between two empty strings, which is what unreadable stores would give.
    EXPECT_NE(rows.find("PreviewDayNum|0|2"), std::string::npos) << rows;
    EXPECT_EQ(StoredRows(again), rows);
}

TEST_F(RecordReplayTest, TheReplayPlaysTheRecordedTapsNotItsOwn) {
    ASSERT_EQ(
        RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", work / "first", "--record", record})
            .exitCode,
        0);
    // The same record without its taps: nobody plays, so the day never ends.
    nlohmann::json doc = nlohmann::json::parse(ReadAll(record));
    // The steps and settings stay in the record, so a day finished in the replay could only come
    // from a player other than the recorded taps.
    doc["events"] = nlohmann::json::array();
    { std::ofstream(work / "silent.json") << doc.dump(); }
    const auto replayed = RunGame({"--replay", work / "silent.json", "--data-dir", work / "again"});
    EXPECT_FALSE(replayed.Printed("days played:    1")) << replayed.output;
}

TEST_F(RecordReplayTest, AReplayNeverPlaysOverProgressAndABadRecordNamesItsField) {
    const std::string played = work / "played";
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", played, "--record", record})
                  .exitCode,
              0);
    // The folder already holds the day just played, so the replay must refuse it.
    const auto over = RunGame({"--replay", record, "--data-dir", played});
    EXPECT_NE(over.exitCode, 0);
    EXPECT_TRUE(over.Printed("needs a fresh data folder")) << over.output;

    nlohmann::json doc = nlohmann::json::parse(ReadAll(record));
    // An entry of steps is itself an array; a negative first number makes entry 0 invalid, and the
    // message must point to that entry.
    doc["steps"][0][0] = -1;
    { std::ofstream(work / "bad.json") << doc.dump(); }
    // An unused folder keeps the progress check from being the cause of this failure.
    const auto bad = RunGame({"--replay", work / "bad.json", "--data-dir", work / "fresh"});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.Printed("field 'steps[0]'")) << bad.output;
}

// The options that shape a run are in the record, so its replay plays them
// too (a tier file's text travels with it: the replay's machine may not have it).
TEST_F(RecordReplayTest, TheRecordCarriesNoAdsOfflineAndTheDeviceTier) {
    // A private copy is used because it is deleted before the replay.
    const std::string tiers = work / "tiers.json";
    { std::ofstream(tiers) << ReadAll(sdtest::SourceDir() + "/assets/services/device_tiers.json"); }
    const auto recorded =
        RunGame({"--headless", "--autoplay", "--days", "1", "--seed", "5", "--no-ads", "--offline", "3",
                 "--device-tier", tiers, "--data-dir", work / "first", "--record", record});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const nlohmann::json doc = nlohmann::json::parse(ReadAll(record));
    EXPECT_EQ(doc["version"], 2);
    EXPECT_EQ(doc["noAds"], true);
    // The option was given as 3; the JSON library compares whole and floating numbers by value, so
    // either form in the record matches.
    EXPECT_EQ(doc["offline"], 3.0);
    // The file's full text must be in the record, not its path. This has to be compared while the
    // file still exists.
    EXPECT_EQ(doc["deviceTier"]["json"], ReadAll(tiers));

    // With the file gone, the replay can apply the tier only from the text inside the record.
    std::filesystem::remove(tiers);
    const auto replayed = RunGame({"--replay", record, "--data-dir", work / "again"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(Summary(replayed.output), Summary(recorded.output));
    EXPECT_FALSE(replayed.Printed("device tier:    not applied")) << replayed.output;
}

TEST_F(RecordReplayTest, AnOlderRecordStillPlaysAndANewerOneIsRefused) {
    ASSERT_EQ(
        RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", work / "first", "--record", record})
            .exitCode,
        0);
    nlohmann::json doc = nlohmann::json::parse(ReadAll(record));
    // A separate copy is cut down, so doc keeps its fields for the newer-version case below.
    nlohmann::json old = doc;
    old["version"] = 1;
    // Removes the fields that a version 1 record is expected to do without.
    for (const char* field : {"scene", "noAds", "offline", "deviceTier", "clock", "async"})
        old.erase(field);
    { std::ofstream(work / "old.json") << old.dump(); }
    // Accepted and played; without its service frames it is not exact, so
    // on a slow machine it may go another way than its recording did.
    const auto replayed = RunGame({"--replay", work / "old.json", "--data-dir", work / "again"});
    EXPECT_TRUE(replayed.Printed("from an older version")) << replayed.output;
    EXPECT_TRUE(replayed.Printed("School Day autoplay summary")) << replayed.output;
    // Complaints about a record's content begin with this text, so its absence shows that the
    // missing fields were accepted.
    EXPECT_FALSE(replayed.Printed("field '")) << replayed.output;

    // 3 is one past the accepted range of 1 to 2. The other fields are untouched, so the version
    // alone is the reason for refusal.
    doc["version"] = 3;
    { std::ofstream(work / "newer.json") << doc.dump(); }
    const auto newer = RunGame({"--replay", work / "newer.json", "--data-dir", work / "fresh"});
    EXPECT_NE(newer.exitCode, 0);
    EXPECT_TRUE(newer.Printed("field 'version' must be 1 to 2")) << newer.output;
}

} // namespace
