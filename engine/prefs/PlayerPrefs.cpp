#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

namespace fs = std::filesystem;

enum : int { kTypeInt = 0, kTypeFloat = 1, kTypeString = 2 };

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V> using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

// The process's store: the values in memory, the writes not yet committed,
// and the SQLite connection.
struct Store {
    StringMap<PrefValue> values;
    StringMap<std::optional<PrefValue>> pending; // nullopt: delete
    bool clearAll = false;                       // DeleteAll before the pending rows

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::string dir;  // folder of the open store
    std::string file; // its path, empty when memory only
    bool attempted = false;
    bool pinned = false; // opened explicitly: do not follow the data path
    int busyTimeoutMs = 2000;
    bool commitFailing = false;
    std::string problem;        // why progress is not being kept, empty while it is
    std::size_t lostWrites = 0; // writes dropped (memory only, or still failing at close)

    Event<const std::string&, const PrefValue&> written;
    Event<const std::string&> deleted;
};

Store& S() {
    static Store store;
    return store;
}

std::string SqliteError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// SQLITE_OK, or the failing result code with the reason in `error`.
int ExecCode(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc;
}

bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    return ExecCode(db, sql, error) == SQLITE_OK;
}

// Only these mean the file itself is damaged; anything else (locked, full,
// no permission, an I/O error) is a passing problem that must leave it alone.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void CloseDb(Store& s) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.erase);
    s.upsert = s.erase = nullptr;
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
}

// Why an open failed: SQLite's result code and its words.
struct OpenFailure {
    int rc = SQLITE_OK;
    std::string why;
};

bool Failed(Store& s, OpenFailure& failure, int rc, std::string why) {
    failure.rc = rc;
    failure.why = std::move(why);
    CloseDb(s);
    return false;
}

// Reads one row of `SELECT key, type, value` into `out`; false for a row of unknown type.
bool ReadRow(sqlite3_stmt* rows, StringMap<PrefValue>& out) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
    const int type = sqlite3_column_int(rows, 1);
    if (!key) return false;
    if (type == kTypeInt)
        out[key] = static_cast<int>(sqlite3_column_int64(rows, 2));
    else if (type == kTypeFloat)
        out[key] = static_cast<float>(sqlite3_column_double(rows, 2));
    else if (type == kTypeString) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
        out[key] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 2)));
    } else {
        Log::Warning("PlayerPrefs: skipping key '" + std::string(key) + "' of unknown type " +
                     std::to_string(type));
        return false;
    }
    return true;
}

// Opens the file, checks it and loads every row into `values`. False with
// SQLite's code and reason when it cannot.
bool TryOpen(Store& s, const std::string& file, OpenFailure& failure) {
    s.values.clear();
    int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failed(s, failure, rc, SqliteError(s.db));
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, s.busyTimeoutMs);
    std::string why;
    // WAL: a commit is one append to the log, and a process killed at any
    // point leaves the last committed state. FULL sync makes each commit
    // reach the disk before it returns, so a power cut keeps it too; frames
    // that change nothing commit nothing, so the cost is paid only for progress.
    if ((rc = ExecCode(s.db, "PRAGMA journal_mode=WAL;", &why)) != SQLITE_OK ||
        (rc = ExecCode(s.db, "PRAGMA synchronous=FULL;", &why)) != SQLITE_OK)
        return Failed(s, failure, rc, why);
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(s.db, "PRAGMA quick_check;", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            const std::string said = verdict ? verdict : "no verdict";
            sqlite3_finalize(check);
            return Failed(s, failure, SQLITE_CORRUPT, "integrity check failed: " + said);
        }
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        why = SqliteError(s.db);
        sqlite3_finalize(check);
        return Failed(s, failure, rc, why);
    }
    sqlite3_finalize(check);
    if ((rc = ExecCode(
             s.db,
             "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
             "value) WITHOUT ROWID;",
             &why)) != SQLITE_OK)
        return Failed(s, failure, rc, why);
    sqlite3_stmt* rows = nullptr;
    if ((rc = sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs;", -1, &rows, nullptr)) !=
        SQLITE_OK)
        return Failed(s, failure, rc, SqliteError(s.db));
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW)
        ReadRow(rows, s.values);
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) return Failed(s, failure, rc, SqliteError(s.db));
    if ((rc = sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3);",
                                 -1, &s.upsert, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1;", -1, &s.erase, nullptr)) !=
            SQLITE_OK)
        return Failed(s, failure, rc, SqliteError(s.db));
    return true;
}

// Moves the store and its journal files to the first free "<file>.corrupt-N".
std::string MoveAside(const std::string& file) {
    std::error_code ec;
    std::string target;
    for (int n = 1;; ++n) {
        target = file + ".corrupt-" + std::to_string(n);
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(file, target, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ec2;
        if (fs::exists(file + suffix, ec2)) fs::rename(file + suffix, target + suffix, ec2);
    }
    return target;
}

// Reads whatever rows a damaged store still gives up, read-only so the copy
// moved aside stays exactly as it was found.
StringMap<PrefValue> RecoverRows(const std::string& aside) {
    StringMap<PrefValue> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(aside.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs;", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                ReadRow(st, rows);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// A write-ahead log that exists but does not start with SQLite's header:
// opening the store would quietly ignore it and every commit in it.
bool WalHeaderDamaged(const std::string& wal, std::string& why) {
    std::error_code ec;
    const auto size = fs::file_size(wal, ec);
    if (ec || size == 0) return false;
    std::ifstream in(wal, std::ios::binary);
    unsigned char header[32] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (in.gcount() < static_cast<std::streamsize>(sizeof header)) {
        why = "it is " + std::to_string(size) + " bytes, shorter than its header";
        return true;
    }
    const std::uint32_t magic = (std::uint32_t{header[0]} << 24) | (std::uint32_t{header[1]} << 16) |
                                (std::uint32_t{header[2]} << 8) | std::uint32_t{header[3]};
    if (magic != 0x377f0682u && magic != 0x377f0683u) {
        why = "its header is not a write-ahead log's";
        return true;
    }
    return false;
}

bool OpenAt(Store& s, const std::string& dir) {
    s.attempted = true;
    s.dir = dir;
    s.file.clear();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        s.problem = "the data folder " + dir + " cannot be used (" +
                    (ec ? ec.message() : std::string("it is not a folder")) + ")";
        Log::Error("PlayerPrefs: " + s.problem + "; keeping preferences in memory only");
        return false;
    }
    const std::string file = (fs::path(dir) / PlayerPrefs::kFileName).string();
    std::string walWhy;
    if (WalHeaderDamaged(file + "-wal", walWhy)) {
        // Keep a copy for rescue before SQLite resets it.
        std::string copy;
        for (int n = 1;; ++n) {
            copy = file + "-wal.damaged-" + std::to_string(n);
            if (!fs::exists(copy, ec)) break;
        }
        fs::copy_file(file + "-wal", copy, ec);
        Log::Error("PlayerPrefs: the write-ahead log " + file + "-wal is damaged (" + walWhy +
                   "); progress saved since the last checkpoint may be lost; a copy is kept as " +
                   (ec ? std::string("(copy failed: ") + ec.message() + ")" : copy));
    }
    OpenFailure failure;
    if (TryOpen(s, file, failure)) {
        s.file = file;
        s.problem.clear();
        return true;
    }
    if (!IsDamage(failure.rc) || !fs::exists(file, ec)) {
        // Locked by another program, a full disk, no permission: the file is
        // the player's and may be fine; leave it exactly as it is.
        s.problem = "the store " + file + " in " + dir + " cannot be opened (" + failure.why +
                    "); it is left untouched";
        Log::Error("PlayerPrefs: " + s.problem +
                   "; keeping preferences in memory only, nothing will be saved");
        return false;
    }
    const std::string aside = MoveAside(file);
    if (aside.empty()) {
        s.problem = "the store " + file + " is damaged (" + failure.why + ") and could not be moved aside";
        Log::Error("PlayerPrefs: " + s.problem + "; keeping preferences in memory only");
        return false;
    }
    StringMap<PrefValue> recovered = RecoverRows(aside);
    Log::Error("PlayerPrefs: the store " + file + " was damaged (" + failure.why + "); moved it to " + aside +
               " and started a fresh one with the " + std::to_string(recovered.size()) +
               " preference(s) that could still be read");
    if (!TryOpen(s, file, failure)) {
        s.problem = "cannot open " + file + " (" + failure.why + ")";
        Log::Error("PlayerPrefs: " + s.problem + "; keeping preferences in memory only");
        s.values = std::move(recovered);
        return false;
    }
    s.file = file;
    s.problem.clear();
    for (auto& [key, value] : recovered) {
        s.pending[key] = value;
        s.values[key] = std::move(value);
    }
    PlayerPrefs::Save();
    return true;
}

// Lazy open; a store opened lazily follows the current data folder.
Store& Ready() {
    Store& s = S();
    if (!s.pinned) {
        const std::string& dir = Application::persistentDataPath();
        if (!s.attempted || s.dir != dir) {
            if (s.attempted) PlayerPrefs::Close();
            OpenAt(s, dir);
        }
    }
    return s;
}

void Queue(Store& s, std::string_view key, std::optional<PrefValue> value) {
    auto it = s.pending.find(key);
    if (it == s.pending.end())
        s.pending.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    if (Runtime::HasCurrent()) Runtime::Current().GetSystem<PrefsSystem>();
}

void Set(std::string_view key, PrefValue value) {
    Store& s = Ready();
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        it = s.values.emplace(std::string(key), value).first;
        Queue(s, key, value);
    } else if (it->second != value) {
        // The same value again changes nothing on disk: no commit for it.
        it->second = value;
        Queue(s, key, value);
    }
    s.written.Invoke(it->first, it->second);
}

template <class T> const T* Get(std::string_view key) {
    Store& s = Ready();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

bool BindRow(Store& s, const std::string& key, const PrefValue& v) {
    sqlite3_reset(s.upsert);
    sqlite3_bind_text(s.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&v)) {
        sqlite3_bind_int(s.upsert, 2, kTypeInt);
        sqlite3_bind_int64(s.upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&v)) {
        sqlite3_bind_int(s.upsert, 2, kTypeFloat);
        sqlite3_bind_double(s.upsert, 3, *f);
    } else {
        const std::string& str = std::get<std::string>(v);
        sqlite3_bind_int(s.upsert, 2, kTypeString);
        sqlite3_bind_text(s.upsert, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
    }
    return sqlite3_step(s.upsert) == SQLITE_DONE;
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = Get<int>(key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Get<float>(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Get<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Ready().values.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = Ready();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    const std::string name = it->first;
    s.values.erase(it);
    Queue(s, name, std::nullopt);
    s.deleted.Invoke(name);
}

void PlayerPrefs::DeleteAll() {
    Store& s = Ready();
    std::vector<std::string> keys;
    keys.reserve(s.values.size());
    for (auto& [key, value] : s.values)
        keys.push_back(key);
    s.values.clear();
    s.pending.clear();
    s.clearAll = true;
    if (Runtime::HasCurrent()) Runtime::Current().GetSystem<PrefsSystem>();
    for (const std::string& key : keys)
        s.deleted.Invoke(key);
}

void PlayerPrefs::Save() {
    Store& s = S();
    if (s.pending.empty() && !s.clearAll) return;
    if (!s.db) {
        // Memory only: the values stay readable, nothing can be kept.
        s.lostWrites += s.pending.size() + (s.clearAll ? 1 : 0);
        if (s.problem.empty()) s.problem = "no preference store is open";
        s.pending.clear();
        s.clearAll = false;
        return;
    }
    std::string why;
    bool ok = Exec(s.db, "BEGIN IMMEDIATE;", &why);
    if (ok && s.clearAll) ok = Exec(s.db, "DELETE FROM prefs;", &why);
    for (auto it = s.pending.begin(); ok && it != s.pending.end(); ++it) {
        if (it->second) {
            ok = BindRow(s, it->first, *it->second);
        } else {
            sqlite3_reset(s.erase);
            sqlite3_bind_text(s.erase, 1, it->first.data(), static_cast<int>(it->first.size()),
                              SQLITE_STATIC);
            ok = sqlite3_step(s.erase) == SQLITE_DONE;
        }
        if (!ok) why = SqliteError(s.db);
    }
    if (ok) ok = Exec(s.db, "COMMIT;", &why);
    if (s.upsert) sqlite3_clear_bindings(s.upsert);
    if (!ok) {
        Exec(s.db, "ROLLBACK;");
        // Keep the writes queued: the next frame tries again, nothing is lost
        // while the program runs.
        Log::WarningOnce("PlayerPrefs.commit",
                         "PlayerPrefs: commit to " + s.file + " failed (" + why + "); will retry next frame");
        s.problem = "committing to " + s.file + " failed (" + why + ")";
        s.commitFailing = true;
        return;
    }
    if (s.commitFailing) {
        s.commitFailing = false;
        s.problem.clear();
        Log::Info("PlayerPrefs: commits to " + s.file + " succeed again");
    }
    s.pending.clear();
    s.clearAll = false;
}

bool PlayerPrefs::Open(const std::string& dataDir) {
    Close();
    Store& s = S();
    s.pinned = true;
    return OpenAt(s, dataDir);
}

void PlayerPrefs::Close() {
    Store& s = S();
    Save();
    if (!s.pending.empty() || s.clearAll) {
        Log::Error("PlayerPrefs: " + std::to_string(s.pending.size()) + " writes could not be committed to " +
                   s.file + " before closing");
        s.lostWrites += s.pending.size() + (s.clearAll ? 1 : 0);
    }
    if (s.db) {
        // Fold the log into the store file, so prefs.sqlite alone holds the
        // progress (a copied or backed-up store is then complete).
        std::string why;
        if (!Exec(s.db, "PRAGMA wal_checkpoint(TRUNCATE);", &why))
            Log::Error("PlayerPrefs: could not checkpoint " + s.file + " before closing (" + why +
                       "); its progress stays in " + s.file + "-wal");
    }
    CloseDb(s);
    s.values.clear();
    s.pending.clear();
    s.clearAll = false;
    s.dir.clear();
    s.file.clear();
    s.attempted = false;
    s.pinned = false;
    s.commitFailing = false;
}

std::string PlayerPrefs::problem() {
    const Store& s = S();
    if (!s.problem.empty()) return s.problem;
    if (s.lostWrites > 0) return std::to_string(s.lostWrites) + " preference write(s) could not be saved";
    return {};
}

void PlayerPrefs::ClearProblem() {
    Store& s = S();
    s.problem.clear();
    s.lostWrites = 0;
}

void PlayerPrefs::SetBusyTimeout(int milliseconds) {
    S().busyTimeoutMs = milliseconds;
    if (S().db) sqlite3_busy_timeout(S().db, milliseconds);
}

bool PlayerPrefs::isOpen() {
    return S().db != nullptr;
}

std::string PlayerPrefs::path() {
    return S().file;
}

std::size_t PlayerPrefs::pendingWriteCount() {
    const Store& s = S();
    return s.pending.size() + (s.clearAll ? 1 : 0);
}

Event<const std::string&, const PrefValue&>& PlayerPrefs::written() {
    return S().written;
}

Event<const std::string&>& PlayerPrefs::deleted() {
    return S().deleted;
}

PrefsSystem::~PrefsSystem() {
    PlayerPrefs::Save();
}

void PrefsSystem::EndOfFrame() {
    PlayerPrefs::Save();
}

} // namespace engine
