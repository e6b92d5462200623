#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// 1,000 preference writes in one frame, then the frame's commit (one transaction).
void BM_PrefsThousandWritesOneFrame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    std::string dir = (std::filesystem::temp_directory_path() / "schoolday-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    engine::Runtime rt;
    engine::PlayerPrefs::Open(dir);
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back("key" + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 1000; ++i)
            engine::PlayerPrefs::SetInt(keys[static_cast<std::size_t>(i)], round + i);
        rt.Step(1.0 / 60.0); // EndOfFrame commits
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsThousandWritesOneFrame)->Unit(benchmark::kMicrosecond);

std::string FreshFolder() {
    std::string dir = (std::filesystem::temp_directory_path() / "schoolday-bench-XXXXXX").string();
    return mkdtemp(dir.data()) ? dir : std::string();
}

// A frame of play as the game makes it: a few counters change, then the
// frame's commit, which the store makes durable (synchronous=FULL).
void BM_PrefsCommitOfAPlayFrame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const std::string dir = FreshFolder();
    engine::Runtime rt;
    engine::PlayerPrefs::Open(dir);
    int round = 0;
    for (auto _ : state) {
        ++round;
        engine::PlayerPrefs::SetInt("Cash", round);
        engine::PlayerPrefs::SetInt("Stars", round / 3);
        engine::PlayerPrefs::SetInt("LevelNum", round % 5);
        rt.Step(1.0 / 60.0);
    }
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsCommitOfAPlayFrame)->Unit(benchmark::kMicrosecond);

// The peer: the same three rows in one transaction through SQLite directly,
// in the write-ahead log with synchronous=NORMAL (durable against a crash of
// the program, not of the machine), as the store did before.
void BM_PeerSqliteNormalSyncCommit(benchmark::State& state) {
    const std::string dir = FreshFolder();
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/peer.sqlite").c_str(), &db);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE prefs (key TEXT PRIMARY KEY "
        "NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, 0, ?2);", -1, &upsert,
                       nullptr);
    int round = 0;
    for (auto _ : state) {
        ++round;
        sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
        for (const char* key : {"Cash", "Stars", "LevelNum"}) {
            sqlite3_reset(upsert);
            sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, round);
            sqlite3_step(upsert);
        }
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PeerSqliteNormalSyncCommit)->Unit(benchmark::kMicrosecond);

// A frame that changes nothing (the same values written again) commits nothing.
void BM_PrefsUnchangedFrame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const std::string dir = FreshFolder();
    engine::Runtime rt;
    engine::PlayerPrefs::Open(dir);
    for (auto _ : state) {
        engine::PlayerPrefs::SetInt("Cash", 7);
        engine::PlayerPrefs::SetInt("Stars", 2);
        rt.Step(1.0 / 60.0);
    }
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsUnchangedFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
