/*
 * Runs the headless loop until it stops, once at a time limit and once on SIGTERM, and checks that
 * quit hooks ran. A component leaves a marker file when told to quit, so the evidence outlives a
 * forked child. In the signal test a pipe orders the two processes: the parent signals only after
 * the child reports a running loop.
 */
#include "platform/headless/HeadlessRunner.h"
#include "engine/core/Application.h"
#include "tests/support/EngineTest.h"

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {

class QuitNoter : public Component {
public:
    std::string path;
    int frames = 0;
    int readyFd = -1;
    void Update() override {
        // Fires once, on the second update, when one frame is already behind it; -1 turns it off.
        if (++frames == 2 && readyFd >= 0) {
            const char c = 'r';
            (void)!write(readyFd, &c, 1);
        }
    }
    void OnApplicationQuit() override { std::ofstream(path) << "quit after frames"; }
};

using HeadlessRunnerTest = sdtest::EngineTest;

TEST_F(HeadlessRunnerTest, StopsAtItsLimitAndTellsComponentsItQuits) {
    auto* noter = GameObject::Create("n")->AddComponent<QuitNoter>();
    noter->path = dataDir / "quit.txt";
    platform::HeadlessOptions o;
    o.maxSeconds = 1.0;
    const auto result = platform::RunHeadless(rt, o);
    // 1.0 second at 1/60 second a frame gives 60.
    EXPECT_EQ(result.frames, 60);
    EXPECT_FALSE(result.finished);
    EXPECT_TRUE(std::ifstream(noter->path).good());
}

TEST_F(HeadlessRunnerTest, SigtermEndsTheRunNormallySoQuitHooksRun) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string marker = dataDir / "sigterm.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        Application::HandleTerminationSignals();
        auto* noter = GameObject::Create("n")->AddComponent<QuitNoter>();
        noter->path = marker;
        noter->readyFd = ready[1];
        platform::HeadlessOptions o; // no limit: only the signal ends it
        const auto result = platform::RunHeadless(rt, o);
        // _exit keeps the forked copy from running the parent's test teardown and exit handlers.
        _exit(result.finished ? 0 : 3);
    }
    // With this write end left open, read would block forever if the child died early, instead of
    // returning 0.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the signal must not kill the process outright";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::ifstream(marker).good()) << "OnApplicationQuit ran after SIGTERM";
}

} // namespace
