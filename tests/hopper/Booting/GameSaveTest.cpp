/*
 * Plays whole runs of the game against one save file and checks what passes from run to run. Each
 * Run owns a GameSave and a runtime, registers its variables, installs the save, loads a scene and
 * steps one frame, in which the restore happens. Tests then change variables, raise pause or quit
 * through the Application, and read gamedata.json back. The runs share nothing but the file in the
 * fixture's data folder.
 */
#include "hopper/Booting/GameSave.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/JsonFile.h"
#include "hopper/Data/IntListVariable.h"
#include "hopper/Data/IntVariable.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace Hopper;
namespace fs = std::filesystem;

constexpr double kDt = 1.0 / 60.0;

class GameSaveTest : public sdtest::EngineTest {
protected:
    std::string path() const { return dataDir / "gamedata.json"; }
    // Parsing with exceptions off yields a discarded value for bad text, so a damaged file fails
    // the comparison that follows instead of throwing here.
    engine::Json ReadFile() const {
        std::string text, error;
        engine::JsonFile::ReadText(path(), text, error);
        return engine::Json::parse(text, nullptr, false);
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before a Run starts.
    void WriteFile(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }

    // One run of the game: its own runtime with two scenes, the save installed
    // before the first; the run starts in `first`.
    struct Run {
        // Declared before the runtime and so destroyed after it: scene objects that use the save
        // go first.
        Booting::GameSave save;
        engine::Runtime runtime;
        Run(const std::vector<Data::Saveable<>*>& variables, int first) {
            // Registration has to come before the first step, since a variable that arrives after
            // the restore is refused.
            for (Data::Saveable<>* v : variables)
                save.Register(v);
            runtime.RegisterScene(0, "Classroom", [](engine::Scene&) { engine::GameObject::Create("Desk"); });
            runtime.RegisterScene(1, "Workshop", [](engine::Scene&) { engine::GameObject::Create("Bench"); });
            save.Install(runtime);
            runtime.LoadScene(first);
            runtime.Step(kDt);
        }
    };
};

TEST_F(GameSaveTest, ARunRestoresWhatThePreviousRunSavedAcrossASceneChange) {
    {
        // This variable and its run end with the block, so the 43 found later can only come from
        // the file.
        Data::IntVariable money{"Money", "money", 5};
        Run first({&money}, 0);
        EXPECT_EQ(money.RuntimeValue(), 5) << "a first run starts from the defaults";
        money.SetRuntimeValue(42);
        first.runtime.LoadScene(1);
        first.runtime.StepFrames(3, kDt);
        ASSERT_NE(first.save.saver(), nullptr) << "the saver outlives the scene change";
        EXPECT_EQ(first.save.saver()->gameObject()->scene(), &first.runtime.persistentScene());
        // Set after the scene change, so the quit below proves that the surviving saver still
        // writes.
        money.SetRuntimeValue(43);
        engine::Application::NotifyQuitting();
    }
    EXPECT_EQ(ReadFile()["Saves"]["money"]["value"], 43);

    // The next run starts in the other scene and still finds it.
    Data::IntVariable money{"Money", "money", 5};
    Run second({&money}, 1);
    EXPECT_EQ(money.RuntimeValue(), 43);
    EXPECT_TRUE(second.save.manager().restoreFinished());
}

TEST_F(GameSaveTest, PauseAndQuitWriteAndAResumeDoesNot) {
    Data::IntVariable money{"Money", "money", 5};
    Run run({&money}, 0);
    EXPECT_FALSE(fs::exists(path())) << "restoring writes nothing";
    money.SetRuntimeValue(1);
    engine::Application::SetPaused(true);
    EXPECT_EQ(ReadFile()["Saves"]["money"]["value"], 1);
    money.SetRuntimeValue(2);
    engine::Application::SetPaused(false);
    // The variable is 2 by now; the file still holding 1 shows that the resume wrote nothing.
    EXPECT_EQ(ReadFile()["Saves"]["money"]["value"], 1);
    run.runtime.LoadScene(1);
    run.runtime.Step(kDt);
    money.SetRuntimeValue(3);
    engine::Application::NotifyQuitting();
    EXPECT_EQ(ReadFile()["Saves"]["money"]["value"], 3);
}

// Entries are judged one by one: a bad one is reported, kept in the file as it
// is, and the good ones are restored; a file that is no save is moved aside.
TEST_F(GameSaveTest, ABadFileIsNeverLost) {
    // 1e400 is valid JSON text but lies beyond the range of a double, so only the tools entry is
    // bad.
    WriteFile(R"({"Version": 0, "Saves": {"money": {"$type": "Int", "value": 7},
                   "tools": {"$type": "Int", "value": 1e400}}})");
    {
        Data::IntVariable money{"Money", "money", 5};
        Data::IntListVariable tools{"Tools", "tools", {0}};
        Run run({&money, &tools}, 0);
        EXPECT_EQ(money.RuntimeValue(), 7);
        EXPECT_EQ(*tools.RuntimeValue(), std::vector<int>{0});
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Save id 'tools'"));
        engine::Application::NotifyQuitting();
    }
    std::string text, error;
    engine::JsonFile::ReadText(path(), text, error);
    // Searched as raw text, because a parser that stores doubles cannot hold this number.
    EXPECT_NE(text.find(R"("value": 1e400)"), std::string::npos) << text;

    WriteFile("not a save at all");
    Data::IntVariable money{"Money", "money", 5};
    Run run({&money}, 0);
    EXPECT_EQ(money.RuntimeValue(), 5);
    std::ifstream aside(path() + ".corrupt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "not a save at all");
}

TEST_F(GameSaveTest, AVariableRegisteredAfterTheRestoreIsRefusedAndOneSaverIsInstalled) {
    Data::IntVariable money{"Money", "money", 5};
    Run run({&money}, 0);
    Data::IntVariable late{"Late", "late", 1};
    EXPECT_FALSE(run.save.Register(&late));
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Error, "'late' was registered after gamedata.json was restored"));
    // The second call must report an error and add no second saver, which would restore and save
    // twice.
    run.save.Install(run.runtime);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "installed once per run"));
    EXPECT_EQ(run.runtime.FindObjectsOfType<Data::AutomaticSaveLoad>().size(), 1u);
}

} // namespace
