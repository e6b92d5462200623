#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <sqlite3.h>

#include <filesystem>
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

bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

void CloseDb(Store& s) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.erase);
    s.upsert = s.erase = nullptr;
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
}

// Opens the file, checks it and loads every row into `values`. False with a
// reason when the file is not a sound store.
bool TryOpen(Store& s, const std::string& file, std::string& why) {
    s.values.clear();
    if (sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        why = SqliteError(s.db);
        CloseDb(s);
        return false;
    }
    sqlite3_busy_timeout(s.db, 2000);
    // WAL: a commit is one append to the log, and a process killed at any
    // point leaves the last committed state. NORMAL sync keeps that for
    // process crashes; a power cut may lose the latest frames, never the file.
    if (!Exec(s.db, "PRAGMA journal_mode=WAL;", &why) || !Exec(s.db, "PRAGMA synchronous=NORMAL;", &why)) {
        CloseDb(s);
        return false;
    }
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_prepare_v2(s.db, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW &&
              std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    if (!ok) why = "integrity check failed: " + SqliteError(s.db);
    sqlite3_finalize(check);
    if (!ok ||
        !Exec(s.db,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
              "value) WITHOUT ROWID;",
              &why)) {
        CloseDb(s);
        return false;
    }
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs;", -1, &rows, nullptr) != SQLITE_OK) {
        why = SqliteError(s.db);
        CloseDb(s);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        const int type = sqlite3_column_int(rows, 1);
        if (!key) continue;
        if (type == kTypeInt)
            s.values[key] = static_cast<int>(sqlite3_column_int64(rows, 2));
        else if (type == kTypeFloat)
            s.values[key] = static_cast<float>(sqlite3_column_double(rows, 2));
        else if (type == kTypeString) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
            s.values[key] =
                std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 2)));
        } else
            Log::Warning("PlayerPrefs: skipping key '" + std::string(key) + "' of unknown type " +
                         std::to_string(type));
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) {
        why = SqliteError(s.db);
        CloseDb(s);
        return false;
    }
    if (sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3);", -1,
                           &s.upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1;", -1, &s.erase, nullptr) != SQLITE_OK) {
        why = SqliteError(s.db);
        CloseDb(s);
        return false;
    }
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

bool OpenAt(Store& s, const std::string& dir) {
    s.attempted = true;
    s.dir = dir;
    s.file.clear();
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string file = (fs::path(dir) / PlayerPrefs::kFileName).string();
    std::string why;
    if (TryOpen(s, file, why)) {
        s.file = file;
        return true;
    }
    if (fs::exists(file, ec)) {
        const std::string aside = MoveAside(file);
        if (aside.empty()) {
            Log::Error("PlayerPrefs: the store " + file + " is unreadable (" + why +
                       ") and could not be moved aside; keeping preferences in memory only");
            return false;
        }
        Log::Error("PlayerPrefs: the store " + file + " was unreadable (" + why + "); moved it to " + aside +
                   " and started a fresh one");
        std::string why2;
        if (TryOpen(s, file, why2)) {
            s.file = file;
            return true;
        }
        why = why2;
    }
    Log::Error("PlayerPrefs: cannot open " + file + " (" + why + "); keeping preferences in memory only");
    return false;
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
    if (it == s.values.end())
        it = s.values.emplace(std::string(key), value).first;
    else
        it->second = value;
    Queue(s, key, value);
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
        return;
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
    if (!s.pending.empty() || s.clearAll)
        Log::Error("PlayerPrefs: " + std::to_string(s.pending.size()) + " writes could not be committed to " +
                   s.file + " before closing");
    CloseDb(s);
    s.values.clear();
    s.pending.clear();
    s.clearAll = false;
    s.dir.clear();
    s.file.clear();
    s.attempted = false;
    s.pinned = false;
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
