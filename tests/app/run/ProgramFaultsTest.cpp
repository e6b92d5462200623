/*
 * Puts the real program in front of a fault, such as a held folder, a locked store, a bad option
 * or an unwritable target, and checks that it fails with a message that fits. A normal run comes
 * first as the contrast. The program is a separate process, so a test reaches it through the
 * folder, arguments and environment, and judges it by exit code, output and files left behind.
 * Where stored progress matters, it is read back once the run has ended.
 */
#include "engine/core/FolderLock.h"
#include "tests/app/run/ProgramRun.h"
#include "tests/support/EngineTest.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using sdtest::RunGame;

TEST(ProgramFaultsTest, ANormalExitLeavesTheProgressInTheStoreFileAlone) {
    sdtest::TempDir dir;
    const auto run = RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Printed("saving:         ok")) << run.output;
    const std::string wal = dir / "prefs.sqlite-wal";
    // SQLite keeps recent commits in the -wal file until a checkpoint moves them into the main
    // file. Missing or empty both pass; leftover bytes could mean that a copy of prefs.sqlite
    // alone lacks the day.
    EXPECT_FALSE(fs::exists(wal) && fs::file_size(wal) > 0);
    // prefs.sqlite copied on its own (as a backup would take it) holds the day.
    sdtest::TempDir copy;
    fs::copy_file(dir / "prefs.sqlite", copy / "prefs.sqlite");
    EXPECT_EQ(sdtest::StoredInt(copy.path(), "PreviewDayNum", -1), 1);
}

TEST(ProgramFaultsTest, ASecondProgramOnTheSameFolderNamesTheHolderAndStops) {
    sdtest::TempDir dir;
    std::string error;
    // The lock object stays in scope until the test ends, so the folder is held for the whole run.
    // The holder is this test process, which is why the message must carry getpid().
    auto lock = engine::FolderLock::Acquire(dir.path(), error); // as a first program would hold it
    ASSERT_TRUE(lock) << error;
    const auto run = RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", dir.path()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.Printed("in use by process " + std::to_string(getpid()))) << run.output;
    // No store file shows that the second program stopped before opening its preferences.
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite"));
}

TEST(ProgramFaultsTest, ARunThatCouldNotSaveSaysSoAndFails) {
    sdtest::TempDir dir;
    // This run stores day 1, the value the last check expects to survive.
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", dir.path()}).exitCode, 0);
    // Another program holds the whole store: nothing this run does can be kept.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone would still let others read; the exclusive locking mode
    // shuts readers out too.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const auto run = RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", dir.path()});
    // The lock has to go before StoredInt reads the file, or it would return its fallback of -1.
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Printed("saving:         FAILED")) << run.output;
    EXPECT_TRUE(run.Printed("NOT saved")) << run.output;
    // A locked store must not be taken for a damaged one and moved aside.
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite.corrupt-1"));
    EXPECT_EQ(sdtest::StoredInt(dir.path(), "PreviewDayNum", -1), 1); // the first day is still there
}

TEST(ProgramFaultsTest, AFileWhereTheFolderShouldBeIsAnError) {
    sdtest::TempDir dir;
    const std::string blocker = dir / "file";
    { std::ofstream(blocker) << "x"; }
    const auto run = RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", blocker});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.Printed(blocker)) << run.output;
}

TEST(ProgramFaultsTest, BadCommandLinesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // 18446744073709551616 is 2 to the power 64, one more than an unsigned 64-bit number can hold.
    // The last case joins two options that contradict each other.
    const Case cases[] = {
        {{"--at", "nan"}, "finite"},        {{"--speed", "nan"}, "finite"},
        {{"--speed", "inf"}, "finite"},     {{"--seed", "18446744073709551616"}, "64 bits"},
        {{"--seed", "-1"}, "whole number"}, {{"--headless", "--screenshot", "x.png"}, "needs a window"},
    };
    for (const Case& c : cases) {
        // Names the failing case by its first and last argument, since the loop goes on after a
        // failed EXPECT.
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const auto run = RunGame(c.args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.Printed(c.says)) << run.output;
    }
}

TEST(ProgramFaultsTest, AScreenshotThatCannotBeWrittenIsAnError) {
    sdtest::TempDir dir;
    // The two targets fail at different points: /dev/full opens but refuses the written data as if
    // the disk were full, while a path in a missing folder cannot be opened at all.
    for (const std::string& target : {std::string("/dev/full"), dir / "missing-folder/shot.png"}) {
        SCOPED_TRACE(target);
        // A screenshot needs a window, so --headless is left out and SDL's offscreen driver
        // supplies one without a display.
        const auto run =
            RunGame({"--autoplay", "--screenshot", target, "--at", "0.5", "--data-dir", dir.path()},
                    {"SDL_VIDEODRIVER=offscreen"});
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_FALSE(run.Printed("wrote")) << run.output;
    }
}

TEST(ProgramFaultsTest, AStalledAutomaticPlayerSaysWhatIsOnScreenAndFails) {
    // A catalogue with nothing playable: the player can only wait.
    sdtest::TempDir assets, dir;
    // The whole asset tree is copied so that the day list can be emptied while the other assets
    // stay as they are.
    fs::copy(sdtest::SourceDir() + "/assets", assets.path(), fs::copy_options::recursive);
    { std::ofstream(assets / "catalogue/days.json") << R"({"days": []})"; }
    const auto run = RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", dir.path()},
                             {"SCHOOLDAY_ASSETS=" + assets.path()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.Printed("stalled:        no progress for")) << run.output;
    EXPECT_TRUE(run.Printed("buttons: ")) << run.output;
}

} // namespace
