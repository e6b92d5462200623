/*
 * Starts the game binary as a child process and gathers what it leaves behind. RunGame and
 * StartGame both fork and hand the child to Exec, which redirects its output and replaces the
 * process image; RunGame then waits and collects the result, while StartGame returns at once.
 * StoredInt looks into a data folder's preference store without going through the game.
 */
#include "tests/app/run/ProgramRun.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace sdtest {

namespace {

[[noreturn]] void Exec(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd) {
    // The copies made by dup2 do not inherit close-on-exec, so output still works after execv
    // although StartGame opens its log with O_CLOEXEC.
    dup2(outFd, STDOUT_FILENO);
    dup2(outFd, STDERR_FILENO);
    // putenv keeps the pointer it is given, so these strings must live until execv; the caller's
    // vector outlives this call.
    for (const std::string& e : env)
        putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    static std::string program = SD_SCHOOLDAY_BIN;
    argv.push_back(program.data());
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached when execv fails. _exit skips the exit handlers and buffered output inherited from
    // the test process; 127 is the shell's code for a command that could not be run.
    _exit(127);
}

} // namespace

int StartGame(const std::vector<std::string>& args, const std::string& logFile) {
    const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = fork();
    if (pid == 0) Exec(args, {"SDL_VIDEODRIVER="}, fd);
    close(fd);
    // The caller owns this process id and has to wait for the child itself.
    return pid;
}

ProgramRun RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    char name[] = "/tmp/schoolday-run-XXXXXX";
    const int fd = mkstemp(name);
    ProgramRun run;
    const pid_t pid = fork();
    if (pid == 0) Exec(args, env, fd);
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code, so it is reported the way a shell does: signal
    // 11 gives 128 + 11 = 139.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    run.output = text.str();
    unlink(name);
    return run;
}

int StoredInt(const std::string& dataDir, const std::string& key, int fallback) {
    sqlite3* db = nullptr;
    int value = fallback;
    const std::string file = dataDir + "/prefs.sqlite";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // A key stored under another type finds no row, and the fallback stands.
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND type = 0;", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    // SQLite can hand back a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return value;
}

} // namespace sdtest
