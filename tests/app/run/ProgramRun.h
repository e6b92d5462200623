#pragma once

#include <string>
#include <vector>

namespace sdtest {

// One finished run of the real program: its exit code and everything it
// printed (standard output and error together).
struct ProgramRun {
    int exitCode = -1;
    std::string output;
    bool Printed(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// Runs the game binary with these arguments (no shell: each is passed as it
// stands) and waits for it. `env` entries ("NAME=value") are added.
ProgramRun RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// Starts the game binary without waiting; its output goes to `logFile`.
int StartGame(const std::vector<std::string>& args, const std::string& logFile);

// The stored int preference, read straight from <dir>/prefs.sqlite (and its
// log, if one is left); `fallback` when missing or unreadable.
int StoredInt(const std::string& dataDir, const std::string& key, int fallback);

} // namespace sdtest
