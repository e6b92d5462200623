#pragma once

#include "engine/core/Event.h"
#include "engine/core/System.h"

#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A stored preference: an int, a float or a string.
using PrefValue = std::variant<int, float, std::string>;

// The player's persistent key-value store (int, float, string).
//
// Reads come from memory, so a write is visible to the next read at once.
// Writes are queued and every frame's writes are committed to SQLite in one
// transaction at the end of the frame (PrefsSystem), so a crash loses at most
// the frame in progress and never leaves a half-written store. A read of the
// wrong type returns the caller's default.
//
// The store lives in <dataDir>/prefs.sqlite. Open() pins a folder until
// Close(); without it the store opens on first use in
// Application::persistentDataPath() and follows that path if it changes.
// Close() checkpoints, so prefs.sqlite alone then holds every value.
// A store SQLite calls damaged (corrupt, not a database) is moved aside
// (prefs.sqlite.corrupt-N), reported, and a fresh one is started with the rows
// that could still be read from it. Any other failure (locked, disk full, no
// permission) leaves the file untouched: the values are kept in memory only and
// problem() says why. Main thread only.
class PlayerPrefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Commits the queued writes now (also done at the end of every frame).
    static void Save();

    // Opens <dataDir>/prefs.sqlite, committing and closing any open store first.
    // False if the folder is unusable: the store then keeps values in memory only.
    static bool Open(const std::string& dataDir);
    // Commits and closes. The next use opens lazily again.
    static void Close();
    static bool isOpen();
    // Full path of the open store file, empty when none.
    static std::string path();
    // Writes queued since the last commit.
    static std::size_t pendingWriteCount();
    // Why the player's preferences are not (all) being kept on disk: the store
    // could not be opened, commits are failing, or writes were dropped. Empty
    // while everything written has been committed or still can be.
    static std::string problem();
    // Forgets a reported problem (a new run, tests).
    static void ClearProblem();
    // How long a commit waits for another connection's lock (default 2 s).
    static void SetBusyTimeout(int milliseconds);

    // Every write (key, new value), as it happens; the test harness records these.
    static Event<const std::string&, const PrefValue&>& written();
    // Every deleted key (DeleteAll reports each key it removes).
    static Event<const std::string&>& deleted();
};

// Commits the frame's preference writes at the end of the frame. Created by
// the first write in a runtime; commits what is left when the runtime ends.
class PrefsSystem : public System {
public:
    ~PrefsSystem() override;
    void EndOfFrame() override;
};

} // namespace engine
