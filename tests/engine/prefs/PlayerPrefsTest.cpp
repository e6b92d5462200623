/*
 * Tests a key-value store that keeps its values in an SQLite file. Writes can be read back at once
 * but are queued, and reach the disk together at the end of a frame or on an explicit save. Many
 * tests therefore write, run a frame, close the store and read again, which reopens it from disk.
 * Others damage, lock or replace the files and check that data is kept and the problem reported.
 * The store is static, so the fixture clears its state around each test.
 */
#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "tests/support/EngineTest.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::PlayerPrefs;
namespace fs = std::filesystem;

class PlayerPrefsTest : public sdtest::EngineTest {
protected:
    // The recorded problem belongs to the static store and would otherwise carry over from an
    // earlier test.
    PlayerPrefsTest() { PlayerPrefs::ClearProblem(); }
    // Without this the store would stay open on this test's folder when the next test begins.
    ~PlayerPrefsTest() override { PlayerPrefs::Close(); }
    std::string storeFile() const { return dataDir / PlayerPrefs::kFileName; }

    // Rows committed to disk, read through a connection of our own.
    int CommittedRows() const {
        // A separate connection cannot see uncommitted work, so this counts what is really in the
        // store. The result stays -1 if the file cannot be opened or the table is absent, which
        // keeps failure apart from an empty table.
        sqlite3* db = nullptr;
        int rows = -1;
        if (sqlite3_open_v2(storeFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM prefs;", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                rows = sqlite3_column_int(st, 0);
            // The statement has to go before the connection, because sqlite3_close refuses while
            // one is open. Finalizing a null statement does nothing.
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return rows;
    }

    // Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened
    // yields an empty string.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(PlayerPrefsTest, WriteIsVisibleAtOnceAndSurvivesReopen) {
    PlayerPrefs::SetInt("Cash", 120);
    PlayerPrefs::SetFloat("Volume", 0.25f);
    PlayerPrefs::SetString("Lang", "fr");
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 120);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Lang"), "fr");
    PlayerPrefs::SetInt("Cash", 80);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 80);

    // The end of the frame commits, so the values read after Close come from the file and not from
    // memory.
    Frames(1);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 80); // lazy reopen in the data folder
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Lang"), "fr");
    EXPECT_EQ(PlayerPrefs::path(), storeFile());
}

TEST_F(PlayerPrefsTest, ValuesRoundTripExactly) {
    struct Case {
        const char* key;
        engine::PrefValue value;
    };
    // Values that a detour through text or a careless bind would spoil: the smallest denormal,
    // negative zero, a float that has no exact binary form, and a string with a nul inside. That
    // last one is built with its length of 3, since the plain constructor would stop at the nul.
    const Case cases[] = {
        {"intMin", std::numeric_limits<int>::min()},
        {"intMax", std::numeric_limits<int>::max()},
        {"tenth", 0.1f},
        {"negZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"empty", std::string()},
        {"utf8", std::string("caf\xc3\xa9 \xe2\x9c\x93")},
        {"nul", std::string("a\0b", 3)},
        {"", 7}, // the empty key is a key like any other
    };
    for (const Case& c : cases) {
        // get_if gives null unless the variant holds that type, so exactly one of the three
        // setters runs for each case.
        if (auto* i = std::get_if<int>(&c.value)) PlayerPrefs::SetInt(c.key, *i);
        if (auto* f = std::get_if<float>(&c.value)) PlayerPrefs::SetFloat(c.key, *f);
        if (auto* s = std::get_if<std::string>(&c.value)) PlayerPrefs::SetString(c.key, *s);
    }
    Frames(1);
    PlayerPrefs::Close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Checked first, so that a default returned for a lost key cannot be taken for a stored
        // value.
        ASSERT_TRUE(PlayerPrefs::HasKey(c.key));
        if (auto* i = std::get_if<int>(&c.value)) {
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), *i);
        }
        if (auto* f = std::get_if<float>(&c.value)) {
            const float got = PlayerPrefs::GetFloat(c.key, -1);
            // Comparing with == would accept 0.0 for -0.0, so the bytes are compared.
            EXPECT_EQ(std::memcmp(&got, f, sizeof got), 0) << got; // bit for bit, sign of zero too
        }
        if (auto* s = std::get_if<std::string>(&c.value)) {
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "x"), *s);
        }
    }
}

TEST_F(PlayerPrefsTest, WrongTypeOrMissingKeyReturnsTheDefault) {
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "7");
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -2.0f), -2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -3), -3);
    EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
    // The text holds a digit, but it is not parsed: the stored type decides, and the default comes
    // back.
    EXPECT_EQ(PlayerPrefs::GetInt("s", -4), -4);
    EXPECT_EQ(PlayerPrefs::GetFloat("s", -5.0f), -5.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");

    // A new type replaces the old one.
    PlayerPrefs::SetString("i", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    Frames(1);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
    // The old integer must not come back from disk after the key changed its type.
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
}

TEST_F(PlayerPrefsTest, WritesReachDiskAtTheEndOfTheFrameOnly) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("a", 3);
    // Zero and not -1, so the file and its table already exist while the three writes are still
    // waiting.
    EXPECT_EQ(CommittedRows(), 0);
    // The writes to a, b and a again leave two entries, with 3 as the value waiting for a.
    EXPECT_EQ(PlayerPrefs::pendingWriteCount(), 2u); // repeated key coalesced
    Frames(1);
    EXPECT_EQ(CommittedRows(), 2);
    EXPECT_EQ(PlayerPrefs::pendingWriteCount(), 0u);

    PlayerPrefs::SetInt("c", 4);
    PlayerPrefs::Save(); // an explicit save commits at once
    // The third row is there without another frame having run.
    EXPECT_EQ(CommittedRows(), 3);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllArePersisted) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    Frames(1);

    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist is allowed and must not disturb the delete queued before
    // it.
    PlayerPrefs::DeleteKey("never-there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    Frames(1);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    // Delete everything, then write again in the same frame: only the new key survives.
    PlayerPrefs::DeleteAll();
    // Order matters within the frame: if the delete were applied after this write, the new key
    // would be lost too.
    PlayerPrefs::SetInt("d", 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    Frames(1);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetInt("d"), 4);
}

TEST_F(PlayerPrefsTest, ObserversSeeEveryWriteAndDelete) {
    // Declared before the subscriptions, whose callbacks refer to it, so it is destroyed after
    // them.
    std::vector<std::string> seen;
    engine::Subscription w(PlayerPrefs::written(), [&](const std::string& key, const engine::PrefValue& v) {
        if (auto* i = std::get_if<int>(&v)) seen.push_back(key + "=" + std::to_string(*i));
        if (auto* s = std::get_if<std::string>(&v)) seen.push_back(key + "=" + *s);
    });
    engine::Subscription d(PlayerPrefs::deleted(),
                           [&](const std::string& key) { seen.push_back("-" + key); });
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("a", 1); // a write of the same value is still a write
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteAll();
    // DeleteAll announces the keys that are still there, so b is reported and a, already deleted,
    // is not reported twice.
    EXPECT_EQ(seen, (std::vector<std::string>{"a=1", "a=1", "b=x", "-a", "-b"}));
}

TEST_F(PlayerPrefsTest, LazyStoreFollowsTheDataFolder) {
    PlayerPrefs::SetInt("here", 1);
    Frames(1);
    sdtest::TempDir other;
    engine::Application::SetPersistentDataPath(other.path());
    // Nothing was closed by hand: the next access notices the new folder and uses the store there.
    EXPECT_FALSE(PlayerPrefs::HasKey("here"));
    PlayerPrefs::SetInt("there", 2);
    Frames(1);
    EXPECT_EQ(PlayerPrefs::path(), other / PlayerPrefs::kFileName);

    // An explicit Open pins its folder regardless of the data path.
    ASSERT_TRUE(PlayerPrefs::Open(dataDir.path()));
    // The data path still points to the other folder, so this value shows that Open's argument
    // wins.
    EXPECT_EQ(PlayerPrefs::GetInt("here"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("there"));
    PlayerPrefs::Close();
    // Points the data path back to the fixture's folder before the temporary one goes out of
    // scope.
    engine::Application::SetPersistentDataPath(dataDir.path());
}

TEST_F(PlayerPrefsTest, CorruptStoreIsMovedAsideAndReported) {
    const std::string garbage = "this is not a database, just bytes the player should not lose track of";
    {
        std::ofstream out(storeFile(), std::ios::binary);
        for (int i = 0; i < 200; ++i)
            out << garbage;
    }
    const std::string before = ReadFile(storeFile());

    // Opening succeeds because a new, empty store takes the place of the bad file.
    EXPECT_TRUE(PlayerPrefs::Open(dataDir.path()));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "moved it to"));
    const std::string aside = storeFile() + ".corrupt-1";
    ASSERT_TRUE(fs::exists(aside));
    // The bad file is moved, not rewritten, so its bytes must match exactly.
    EXPECT_EQ(ReadFile(aside), before);

    PlayerPrefs::SetInt("fresh", 1);
    Frames(1);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);

    // A second bad store does not overwrite the first one moved aside.
    PlayerPrefs::Close();
    { std::ofstream(storeFile(), std::ios::binary | std::ios::trunc) << garbage << garbage << garbage; }
    PlayerPrefs::Open(dataDir.path());
    EXPECT_TRUE(fs::exists(storeFile() + ".corrupt-2"));
    // The number in the name goes up when one is taken, so the first file keeps its content.
    EXPECT_EQ(ReadFile(aside), before);
}

TEST_F(PlayerPrefsTest, UnusableFolderKeepsValuesInMemoryAndSaysSo) {
    // A plain file where a folder is expected makes opening fail whatever rights the test runs
    // with.
    const std::string blocker = dataDir / "file-not-folder";
    { std::ofstream(blocker) << "x"; }
    EXPECT_FALSE(PlayerPrefs::Open(blocker));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "in memory only"));
    PlayerPrefs::SetInt("k", 3);
    Frames(1);
    // The end of the frame had no store to commit to, and the value must outlast that.
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
}

// A second connection that holds the write lock (or, with `whole`, the
// whole file) until it goes.
class LockHolder {
public:
    explicit LockHolder(const std::string& file, bool whole = false) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        // BEGIN IMMEDIATE blocks other writers but lets readers in. With a write-ahead log even
        // BEGIN EXCLUSIVE admits readers, so shutting them out also takes the exclusive locking
        // mode, set before the transaction begins.
        const char* sql = whole ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;" : "BEGIN IMMEDIATE;";
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockHolder() {
        // Ends the transaction without changing the file, so the tests can compare its content
        // afterwards.
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(PlayerPrefsTest, WriteBeforeDeleteAllDoesNotComeBackAfterTheCommit) {
    PlayerPrefs::SetInt("old", 1);
    Frames(1);
    PlayerPrefs::SetInt("queued", 2); // written but not yet committed
    PlayerPrefs::DeleteAll();
    Frames(1);
    // Both the committed row and the one still queued are gone: DeleteAll has to empty the queue
    // as well as the table.
    EXPECT_EQ(CommittedRows(), 0);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("queued"));
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
}

TEST_F(PlayerPrefsTest, FailedCommitKeepsTheFrameQueuedAndCommitsItLater) {
    // With no waiting time a commit against the lock fails at once instead of holding up the
    // frame.
    PlayerPrefs::SetBusyTimeout(0);
    PlayerPrefs::SetInt("before", 1);
    Frames(1);
    {
        LockHolder other(storeFile());
        PlayerPrefs::SetInt("during", 2);
        PlayerPrefs::SetString("also", "x");
        Frames(3); // every end of frame tries and fails
        // Failed commits leave both writes in the queue, neither dropped nor doubled by the three
        // attempts.
        EXPECT_EQ(PlayerPrefs::pendingWriteCount(), 2u);
        // Three failures give one log line, so a lasting lock does not flood the log.
        EXPECT_EQ(log->CountContaining("commit to"), 1u);
        EXPECT_FALSE(PlayerPrefs::problem().empty());
    }
    // The lock went with the end of the block above, so this frame commits the two waiting writes
    // beside the first row.
    Frames(1);
    EXPECT_EQ(PlayerPrefs::pendingWriteCount(), 0u);
    EXPECT_EQ(CommittedRows(), 3);
    // A commit that succeeds clears the recorded problem without a call to ClearProblem.
    EXPECT_TRUE(PlayerPrefs::problem().empty());
    // The timeout is static too, so the short one must not stay behind for later tests.
    PlayerPrefs::SetBusyTimeout(2000);
}

TEST_F(PlayerPrefsTest, LockedStoreIsLeftExactlyAsItWas) {
    PlayerPrefs::SetInt("Cash", 500);
    Frames(1);
    // Closing first brings every value into the main file, so that the copy of its bytes taken
    // next is complete.
    PlayerPrefs::Close();
    const std::string before = ReadFile(storeFile());
    PlayerPrefs::SetBusyTimeout(0);
    {
        // The whole file is locked, so the store cannot even be read and Open has to fail.
        LockHolder other(storeFile(), true);
        EXPECT_FALSE(PlayerPrefs::Open(dataDir.path()));
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, dataDir.path()));
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "left untouched"));
        EXPECT_FALSE(PlayerPrefs::problem().empty());
        // This value lives in memory alone. It must not reach the file, where 500 is still
        // expected at the end.
        PlayerPrefs::SetInt("Cash", 0);
        Frames(1);
        // Closing while the lock is held means the 0 has no chance to be written once the file is
        // free.
        PlayerPrefs::Close();
    }
    PlayerPrefs::SetBusyTimeout(2000);
    PlayerPrefs::ClearProblem();
    // A locked file is not a damaged one, so it must not be moved aside.
    EXPECT_FALSE(fs::exists(storeFile() + ".corrupt-1"));
    EXPECT_EQ(ReadFile(storeFile()), before);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 500);
}

TEST_F(PlayerPrefsTest, DamagedStoreGivesUpTheRowsItStillHas) {
    // The 3000 values take over 180,000 bytes, far more than the 12,288 overwritten below. The
    // numbers start at 10000 so that all keys have the same length and sort in numeric order.
    for (int i = 0; i < 3000; ++i)
        PlayerPrefs::SetString("k" + std::to_string(10000 + i), std::string(60, 'v'));
    Frames(1);
    PlayerPrefs::Close();
    // Nothing may remain in the log, or intact pages there could stand in for the ones damaged in
    // the main file.
    ASSERT_FALSE(fs::exists(storeFile() + "-wal") && fs::file_size(storeFile() + "-wal") > 0);
    // Scribble over the last pages: the rows in front of them can still be read.
    const auto size = fs::file_size(storeFile());
    {
        // Opening for both reading and writing keeps the existing content; output alone would
        // empty the file first.
        std::fstream f(storeFile(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(size - 3 * 4096));
        const std::string junk(3 * 4096, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    const std::string damaged = ReadFile(storeFile());

    EXPECT_TRUE(PlayerPrefs::Open(dataDir.path()));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "moved it to"));
    EXPECT_EQ(ReadFile(storeFile() + ".corrupt-1"), damaged);
    // The first key lies far from the damaged end, so it is one that must be recovered.
    EXPECT_EQ(PlayerPrefs::GetString("k10000"), std::string(60, 'v'));
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetString("k10000"), std::string(60, 'v')); // committed to the fresh store
}

TEST_F(PlayerPrefsTest, CloseLeavesEveryValueInTheStoreFileAlone) {
    PlayerPrefs::SetInt("Cash", 77);
    Frames(1);
    PlayerPrefs::Close();
    // The log may be gone or empty; either way the main file has to hold everything by itself.
    EXPECT_FALSE(fs::exists(storeFile() + "-wal") && fs::file_size(storeFile() + "-wal") > 0);
    // A copy of prefs.sqlite alone (as a backup would take it) holds the progress.
    sdtest::TempDir copy;
    fs::copy_file(storeFile(), copy / PlayerPrefs::kFileName);
    ASSERT_TRUE(PlayerPrefs::Open(copy.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 77);
}

TEST_F(PlayerPrefsTest, DamagedWriteAheadLogIsReported) {
    PlayerPrefs::SetInt("Cash", 77);
    Frames(1);
    // What a crash leaves: the store and its log, here with the log's header scribbled over.
    sdtest::TempDir crashed;
    fs::copy_file(storeFile(), crashed / PlayerPrefs::kFileName);
    // The store is still open here, so the commit is in its log and there is a log to copy.
    fs::copy_file(storeFile() + "-wal", crashed / (std::string(PlayerPrefs::kFileName) + "-wal"));
    {
        std::fstream f(crashed / (std::string(PlayerPrefs::kFileName) + "-wal"),
                       std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites the first eight bytes in place, leaving the rest of the log as it was.
        f.write("garbage!", 8);
    }
    PlayerPrefs::Open(crashed.path());
    // SQLite by itself treats a log with a bad header as empty, so its commits would vanish
    // quietly. The store has to notice this and keep the damaged log under another name.
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "write-ahead log"));
    EXPECT_TRUE(fs::exists(crashed / (std::string(PlayerPrefs::kFileName) + "-wal.damaged-1")));
}

TEST_F(PlayerPrefsTest, WritingTheSameValueAgainCommitsNothing) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("s", "x");
    Frames(1);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("s", "x");
    // Both values match what is stored, so nothing is queued, although observers are still told of
    // such writes.
    EXPECT_EQ(PlayerPrefs::pendingWriteCount(), 0u);
    PlayerPrefs::SetFloat("a", 1.0f); // another type is a change
    EXPECT_EQ(PlayerPrefs::pendingWriteCount(), 1u);
}

TEST_F(PlayerPrefsTest, UnusableFolderIsAProblemToReport) {
    const std::string blocker = dataDir / "file-not-folder";
    { std::ofstream(blocker) << "x"; }
    EXPECT_FALSE(PlayerPrefs::Open(blocker));
    PlayerPrefs::SetInt("k", 3);
    Frames(1);
    // The message has to name the path, so that a player can tell which folder is at fault.
    EXPECT_NE(PlayerPrefs::problem().find(blocker), std::string::npos) << PlayerPrefs::problem();
    PlayerPrefs::Close();
    PlayerPrefs::ClearProblem();
}

// A child process writes a burst of keys every frame and reports each frame
// once its commit returned; it is killed at a random moment. The store must
// open cleanly, hold every reported frame, and never show a half frame.
TEST_F(PlayerPrefsTest, SigkillMidBurstKeepsEveryCommittedFrame) {
    constexpr int kIterations = 30;
    constexpr int kBurst = 40;
    // A fixed seed repeats the same delays, though the exact moment of the kill still depends on
    // scheduling.
    std::mt19937 rng(20240601);
    // An SQLite connection must not be carried across fork, so the parent has none open when the
    // child starts.
    PlayerPrefs::Close();
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayerPrefs::Open(dataDir.path());
            // Carries on from the last stored frame, so the numbers keep rising from one iteration
            // to the next.
            int start = PlayerPrefs::GetInt("frame", 0);
            for (int frame = start + 1;; ++frame) {
                for (int k = 0; k < kBurst; ++k) {
                    const std::string key = "k" + std::to_string(k);
                    PlayerPrefs::SetInt(key, frame);
                    PlayerPrefs::SetFloat(key + "f", frame * 0.5f);
                    // The padding varies from 0 to 180 characters: k = 9 gives 9 % 7 = 2 and so
                    // 60. Rows thus differ in size within one commit.
                    PlayerPrefs::SetString(key + "s", std::string(static_cast<std::size_t>(k % 7) * 30, 'x') +
                                                          std::to_string(frame));
                }
                PlayerPrefs::SetInt("frame", frame);
                rt.StepFrames(1); // EndOfFrame commits
                // Reports after the commit has returned, so a number in the pipe stands for a
                // frame on disk. _exit leaves without running the test framework's cleanup in the
                // child's copy of the process.
                if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(2);
            }
        }
        // The parent must drop its own write end, or the read loop below would wait forever
        // instead of seeing the end of the pipe.
        close(fds[1]);
        // Wait for the first commit, then let it run a random while.
        int last = 0;
        // Blocks until one frame is committed, so the kill cannot come before there is something
        // to check.
        ASSERT_EQ(read(fds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
        usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Confirms that the signal ended the child and that it did not leave by itself through the
        // failed write.
        ASSERT_TRUE(WIFSIGNALED(status));
        int frame;
        // Reports still in the pipe outlive the child. Reading until the end leaves the newest one
        // in last.
        while (read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame))
            last = frame;
        close(fds[0]);

        ASSERT_TRUE(PlayerPrefs::Open(dataDir.path()));
        // Opening after a kill must count as normal: recovery from the log may not raise an error.
        EXPECT_FALSE(log->Contains(engine::LogLevel::Error, "PlayerPrefs"));
        const int stored = PlayerPrefs::GetInt("frame", -1);
        // Every reported frame is there; at most one more committed before the report.
        EXPECT_GE(stored, last);
        EXPECT_LE(stored, last + 1);
        for (int k = 0; k < kBurst; ++k) {
            const std::string key = "k" + std::to_string(k);
            // All 120 values of the burst must belong to the stored frame; one from another frame
            // would mean a commit was split.
            ASSERT_EQ(PlayerPrefs::GetInt(key, -1), stored) << key;
            ASSERT_EQ(PlayerPrefs::GetFloat(key + "f", -1), stored * 0.5f) << key;
            ASSERT_EQ(PlayerPrefs::GetString(key + "s"),
                      std::string(static_cast<std::size_t>(k % 7) * 30, 'x') + std::to_string(stored));
        }
        // Closes the store before the next round forks again.
        PlayerPrefs::Close();
    }
    EXPECT_FALSE(fs::exists(storeFile() + ".corrupt-1"));
}

} // namespace
