/*
 * Kills a process in the middle of saving, again and again, and checks that the file on disk still
 * holds one complete state. The parent writes the first file, then forks children that save two
 * alternating states without end. After a random delay it kills the child, reads the file, and
 * demands that its values all agree. Each child starts from whatever the one before it left
 * behind.
 */
#include "engine/core/Application.h"
#include "engine/serialization/JsonFile.h"
#include "hopper/Data/IntListVariable.h"
#include "hopper/Data/IntVariable.h"
#include "hopper/Data/SaveManager.h"
#include "tests/support/EngineTest.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Hopper::Data;

// Two states the child alternates between; both are big enough that a write
// takes a while, so kills land mid-write as well as between writes.
constexpr int kStateA = 1111;
constexpr int kStateB = 2222;
constexpr int kVariables = 400;

// The pointers in `all` refer to objects owned here: the ints sit behind unique_ptr, so growth of
// the vector does not move them.
struct Variables {
    std::vector<std::unique_ptr<IntVariable>> ints;
    IntListVariable list{"List", "list"};
    std::vector<Saveable<>*> all;
    Variables() {
        for (int i = 0; i < kVariables; ++i) {
            ints.push_back(std::make_unique<IntVariable>("V" + std::to_string(i), "v" + std::to_string(i)));
            all.push_back(ints.back().get());
        }
        all.push_back(&list);
    }
    void Set(int state) {
        for (auto& v : ints)
            v->SetRuntimeValue(state);
        list.SetRuntimeValue(MakeIntList(std::vector<int>(200, state)));
    }
};

// A file holds one whole state: every variable and every list element equal.
bool HoldsOneState(const engine::Json& doc, int& state) {
    const engine::Json& saves = doc.at("Saves");
    state = saves.at("v0").at("value").get<int>();
    if (state != kStateA && state != kStateB) return false;
    for (int i = 0; i < kVariables; ++i)
        if (saves.at("v" + std::to_string(i)).at("value").get<int>() != state) return false;
    for (const auto& e : saves.at("list").at("value"))
        if (e.get<int>() != state) return false;
    return true;
}

class CrashTest : public sdtest::EngineTest {};

TEST_F(CrashTest, KilledWhileSavingLeavesTheOldOrTheNewState) {
    const std::string path = dataDir / "gamedata.json";
    {
        // The starting file, written once by the parent.
        Variables vars;
        SaveManager manager(vars.all);
        // Needed even with no file yet, because SaveAll refuses to write before a restore.
        manager.RestoreAll();
        vars.Set(kStateA);
        ASSERT_TRUE(manager.SaveAll());
    }
    // The fixed seed repeats the delays, 0 to 30 ms, but where a kill lands still depends on the
    // machine.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int sawA = 0, sawB = 0;
    for (int run = 0; run < 40; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::SetConsoleEnabled(false);
            Variables vars;
            SaveManager manager(vars.all);
            manager.RestoreAll();
            // The loop has no exit, so the child never returns into the test framework it was
            // forked with; only the signal ends it.
            for (int i = 0;; ++i) {
                vars.Set(i % 2 == 0 ? kStateB : kStateA);
                manager.SaveAll();
            }
        }
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the writer is gone before the file is read, and leaves no zombie.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Fails if the child ended by itself, for instance through an exit, and not by a signal.
        ASSERT_TRUE(WIFSIGNALED(status));

        engine::Json doc;
        std::string error;
        ASSERT_TRUE(engine::JsonFile::Read(path, doc, error)) << "run " << run << ": " << error;
        int state = 0;
        ASSERT_TRUE(HoldsOneState(doc, state)) << "run " << run << " found a mixed file";
        (state == kStateA ? sawA : sawB)++;
    }
    // Not asserted (timing dependent), but shown: both states were seen on disk.
    std::printf("old/new state found: %d/%d\n", sawA, sawB);
}

} // namespace
