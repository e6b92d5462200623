#include "tests/app/run/ProgramRun.h"
#include "tests/support/EngineTest.h"

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// SQLite's own verdict on the store: "ok" when sound (or not made yet).
std::string IntegrityOf(const std::string& dir) {
    // Killed before its first commit, a run leaves no store yet: nothing to check.
    if (!fs::exists(dir + "/prefs.sqlite")) return "ok";
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2((dir + "/prefs.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return verdict;
}

// Progress that only ever grows: the day, the class within it, the stars.
std::tuple<int, int, int> Progress(const std::string& dir) {
    return {sdtest::StoredInt(dir, "PreviewDayNum", 0), sdtest::StoredInt(dir, "LevelNum", -1),
            sdtest::StoredInt(dir, "Stars", 0)};
}

// The game is killed at random moments and started again on the same folder,
// many times: the store always opens as it is, and progress never goes back.
TEST(CrashRestartTest, KilledAtRandomTheGameAlwaysRestartsWhereItsStoreSays) {
    constexpr int kRestarts = 30;
    sdtest::TempDir dir;
    const std::string log = dir.path() + ".log";
    std::mt19937 rng(20261225);
    std::tuple<int, int, int> before = Progress(dir.path());
    int kills = 0;
    for (int i = 0; i < kRestarts; ++i) {
        SCOPED_TRACE("restart " + std::to_string(i));
        const int pid = sdtest::StartGame({"--headless", "--autoplay", "--days", "1000", "--seed",
                                           std::to_string(i), "--data-dir", dir.path()},
                                          log);
        ASSERT_GT(pid, 0);
        usleep(std::uniform_int_distribution<int>(20000, 400000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        kills += WIFSIGNALED(status);

        std::ifstream in(log);
        const std::string output{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(output.find("moved it to"), std::string::npos) << output;
        EXPECT_EQ(output.find("damaged"), std::string::npos) << output;
        EXPECT_EQ(output.find("in use by"), std::string::npos) << output; // the lock died with its owner
        ASSERT_EQ(IntegrityOf(dir.path()), "ok");
        const auto after = Progress(dir.path());
        EXPECT_GE(std::get<0>(after), std::get<0>(before));
        if (std::get<0>(after) == std::get<0>(before)) {
            EXPECT_GE(std::get<1>(after), std::get<1>(before));
        }
        EXPECT_GE(std::get<2>(after), std::get<2>(before));
        before = after;
    }
    EXPECT_GT(kills, kRestarts / 2); // most runs really were killed mid-play
    // After all that, a run on the same folder plays its day to the end, from where the store said.
    const auto last = sdtest::RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", dir.path()});
    EXPECT_EQ(last.exitCode, 0) << last.output;
    EXPECT_EQ(std::get<0>(Progress(dir.path())), std::get<0>(before) + 1);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    fs::remove(log);
}

} // namespace
