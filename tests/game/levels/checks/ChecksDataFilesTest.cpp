/*
 * Checks how the data files of two mini-games are validated through the shared loader registry,
 * and what a bad one does to a day. LoaderOf finds a registered loader by its path, and the tests
 * read its result for the shipped file or run its check on inline text. The last test goes the
 * whole way: it moves the resource root to a copy with one damaged file and builds a day from
 * JSON. The root, the remembered checks and the level templates are static state, so the fixture
 * puts them back.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/serialization/DataFileLoaders.h"
#include "game/levels/checks/CheckThePracticleSubjectQuestions.h"
#include "game/levels/checks/CheckTheUniformTuning.h"
#include "game/progress/DayCatalogue.h"
#include "game/progress/LevelTemplates.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Matches the exact path string and returns null when no loader has it, so callers assert on the
// result before using it.
const engine::DataFileLoader* LoaderOf(const std::string& path) {
    for (const engine::DataFileLoader& loader : engine::DataFileLoaders::All())
        if (loader.path == path) return &loader;
    return nullptr;
}

class ChecksDataFilesTest : public sdtest::EngineTest {
protected:
    // Runs even when a failed ASSERT ends the test early. The checks are forgotten after the root
    // is back, so results gathered from a temporary copy are not kept for the shipped files.
    ~ChecksDataFilesTest() override {
        engine::Resources::SetRoot(shippedRoot);
        engine::DataFileLoaders::ForgetChecks();
        LevelTemplates::Clear();
    }
    // Read while the fixture is built, before a test body can change the root.
    const std::string shippedRoot = engine::Resources::root();
};

// Check the practical and Check the uniform read their files through the
// registry, as every other mini-game does, so a bad file leaves only that
// mini-game out and the data-file fuzz target reaches both.
TEST_F(ChecksDataFilesTest, ThePracticalAndTheUniformFilesAreRegisteredUnderTheirMiniGames) {
    struct Case {
        const char* path;
        const char* owner;
    };
    for (const Case& c : {Case{CheckThePracticleSubjectQuestions::kPath, "CheckThePracticle"},
                          Case{CheckTheUniformTuningLoader::kPath, "CheckTheUniform"}}) {
        const engine::DataFileLoader* loader = LoaderOf(c.path);
        ASSERT_NE(loader, nullptr) << c.path;
        EXPECT_EQ(loader->owner, c.owner);
        // An empty list means the shipped file passes its own check.
        EXPECT_EQ(engine::DataFileLoaders::ProblemsOf(*loader), std::vector<std::string>{}) << c.path;
    }
}

// One bad field, one problem, naming the file and the field.
TEST_F(ChecksDataFilesTest, ABadFieldIsOneProblemNamingTheFileAndTheField) {
    struct Case {
        const char* path;
        const char* text;
        const char* named; // what the one problem says
    };
    // The rows cover a wrong type, a number out of range, an unknown subject name and text that is
    // not valid JSON. The last has no field to blame, so its row expects the file name instead.
    const Case cases[] = {
        {CheckTheUniformTuningLoader::kPath, R"({"numOfStudents": "four"})", "field 'numOfStudents'"},
        {CheckTheUniformTuningLoader::kPath, R"({"numOfStudents": 0})", "field 'numOfStudents'"},
        {CheckTheUniformTuningLoader::kPath, R"({"numOfStudents": 3, "studentSpeed": -1})",
         "field 'studentSpeed'"},
        {CheckTheUniformTuningLoader::kPath, R"({"numOfStudents": 3,)", "check_the_uniform.json"},
        {CheckThePracticleSubjectQuestions::kPath,
         R"({"assignments": [{"subject": "Nope", "id": 0, "questionStatement": "CTP_Task_Food",
             "correctPracticle": "work/food-pyramid", "practicles": [{"work": "FoodPyramid", "isCorrect": true}]}]})",
         "field 'assignments[0].subject'"},
        {CheckThePracticleSubjectQuestions::kPath, R"({"assignments": 3})", "field 'assignments'"},
    };
    for (const Case& c : cases) {
        const engine::DataFileLoader* loader = LoaderOf(c.path);
        ASSERT_NE(loader, nullptr) << c.path;
        const std::vector<std::string> problems = loader->check(c.text, c.path);
        // Exactly one: a follow-up message caused by the first error would fail here. It must be
        // an ASSERT because problems[0] is read next.
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_NE(problems[0].find(c.path), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
    }
}

TEST_F(ChecksDataFilesTest, ABadUniformFileLeavesOnlyTheUniformOut) {
    const sdtest::TempDir assets;
    // The whole tree is copied so that the other mini-game still finds a valid file.
    fs::copy(shippedRoot, assets.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    { std::ofstream(assets / CheckTheUniformTuningLoader::kPath) << R"({"numOfStudents": -2})"; }
    engine::Resources::SetRoot(assets.path());
    // Without this, a result remembered from the shipped files could hide the damaged one.
    engine::DataFileLoaders::ForgetChecks();

    const auto built = [](LevelType type) {
        return LevelTemplate{type, engine::Prefab("T", [] { return engine::GameObject::Create("T"); }), {}};
    };
    LevelTemplates::Clear();
    LevelTemplates::Register(built(LevelType::CheckTheUniform));
    LevelTemplates::Register(built(LevelType::CheckThePracticle));
    const auto json = engine::Json::parse(
        R"({"days": [{"levels": [{"type": "CheckTheUniform"}, {"type": "CheckThePracticle"}]}]})");
    const DayCatalogueResult r = DayCatalogue::FromJson(json, "days.json");
    // The day still loads; losing one of its two levels is not an error for the catalogue.
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.days[0].levelsData.size(), 1u);
    EXPECT_EQ(r.days[0].levelsData[0].levelType, LevelType::CheckThePracticle);
    EXPECT_EQ(log->CountContaining("CheckTheUniform is left out"), 1u);
    EXPECT_TRUE(
        log->Contains("is left out of every day (its data does not load): checks/check_the_uniform.json: "
                      "field 'numOfStudents'"));
    EXPECT_EQ(log->CountContaining("CheckThePracticle is left out"), 0u);
}

} // namespace
