/*
 * Runs the real game in child processes against one data folder and checks what happens to
 * gamedata.json there. A fresh folder, a broken save and an oversized save are each set up before
 * a run, and the file is then read back from disk beside the exit code and printed text. Folder
 * and save path belong to the fixture, so runs within one test share them.
 */
#include "tests/app/run/ProgramRun.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using sdtest::RunGame;
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, so a missing save shows up as a failed
    // comparison or parse.
    return {std::istreambuf_iterator<char>(in), {}};
}

class GameDataRunTest : public ::testing::Test {
protected:
    sdtest::TempDir work;
    // Members are built in declaration order: dir needs work, and save needs dir.
    std::string dir = work / "data";
    std::string save = dir + "/gamedata.json";
};

// Whichever scene a run starts in, it restores gamedata.json and writes it at quit.
TEST_F(GameDataRunTest, EveryRunWritesTheGameSaveInTheDataFolder) {
    const auto first = RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", dir});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // With exceptions off, bad JSON gives a discarded value that is not an object, so the next
    // check fails and prints the text.
    const auto doc = nlohmann::json::parse(ReadAll(save), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << ReadAll(save);
    EXPECT_EQ(doc["Version"], 0);
    EXPECT_TRUE(doc["Saves"].is_object());

    // Without this removal the first run's file would satisfy the last check even if the school
    // run wrote nothing.
    fs::remove(save);
    const auto school = RunGame({"--headless", "--scene", "school", "--data-dir", dir});
    ASSERT_EQ(school.exitCode, 0) << school.output;
    EXPECT_TRUE(fs::exists(save));
}

TEST_F(GameDataRunTest, AnUnreadableGameSaveIsMovedAsideNotLost) {
    fs::create_directories(dir);
    { std::ofstream(save) << "{\"Version\": 0, \"Saves\": [broken"; }
    const auto run = RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", dir});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadAll(save + ".corrupt"), "{\"Version\": 0, \"Saves\": [broken");
    EXPECT_TRUE(run.Printed("gamedata.json cannot be read")) << run.output;
}

// A file over the size any save reaches is neither read nor replaced, and the
// run says its save was not written.
TEST_F(GameDataRunTest, AnOversizedGameSaveIsLeftAsItIsAndTheRunFails) {
    fs::create_directories(dir);
    { std::ofstream(save) << "{}"; }
    // Growing the file puts it at 16777217 bytes, one more than 16 MiB.
    fs::resize_file(save, (16u << 20) + 1);
    const auto run = RunGame({"--headless", "--autoplay", "--days", "1", "--data-dir", dir});
    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_TRUE(run.Printed("the game's save (gamedata.json) was NOT written safely")) << run.output;
    EXPECT_EQ(fs::file_size(save), (16u << 20) + 1);
}

} // namespace
