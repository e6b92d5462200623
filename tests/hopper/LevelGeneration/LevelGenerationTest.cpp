/*
 * Drives a level generator with prefabs built in code and checks the group difficulty picked for
 * the tiles, the row of tiles and the portals a run builds, and the refusal of a level that has no
 * data. Definition supplies the tile and group prefabs, and Generator wraps one such definition as
 * the data of level 0. The scene is searched after a frame has been stepped, so that created and
 * destroyed objects have settled. The tests with several cases also clear the scene before the
 * next case begins.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "hopper/LevelGeneration/LevelGenerator.h"
#include "tests/support/EngineTest.h"

#include <set>

namespace {

using namespace Hopper::LevelGeneration;
using engine::GameObject;
using engine::Vector3;

// Tiles 4 long along +Z; a group per difficulty level named after it.
std::shared_ptr<LevelGeneratorDefinition> Definition(int levels) {
    auto d = std::make_shared<LevelGeneratorDefinition>();
    d->_tile = engine::Prefab("Tile", [] {
        auto* go = GameObject::Create("Tile");
        auto* tile = go->AddComponent<Tile>();
        tile->_centerPoint = GameObject::Create("Centre", go->transform())->transform();
        auto* end = GameObject::Create("End", go->transform());
        // The end point lies 4 from the tile's origin, which sets the spacing: a tile at z 10 is
        // followed by one at 14.
        end->transform()->SetLocalPosition({0, 0, 4});
        tile->_endPoint = end->transform();
        tile->_spawnRange = {1, 1};
        return go;
    });
    for (int level = 0; level < levels; ++level) {
        SpawnableGroup g;
        // Both prefabs of a level build the same object, so a choice between them cannot change
        // the level that is reported.
        for (int k = 0; k < 2; ++k)
            g.Group.push_back(engine::Prefab("G" + std::to_string(level), [level] {
                auto* go = GameObject::Create("G" + std::to_string(level));
                go->AddComponent<Group>();
                return go;
            }));
        d->_spawnableGroups.push_back(g);
    }
    d->levelEndGroup.Group.push_back(engine::Prefab("End", [] { return GameObject::Create("EndGroup"); }));
    return d;
}

std::shared_ptr<LevelGenerator> Generator(int levels) {
    auto gen = std::make_shared<LevelGenerator>();
    gen->_data.push_back(Definition(levels));
    gen->_townPortal = engine::Prefab("Portal", [] {
        auto* go = GameObject::Create("Portal");
        go->AddComponent<Portal>();
        return go;
    });
    return gen;
}

class LevelGenerationTest : public sdtest::EngineTest {};

TEST_F(LevelGenerationTest, TheBudgetDecidesEachTilesGroup) {
    // Levels count from 0, so three levels are 0 to 2. A budget of 8 over 4 tiles leaves 2 for
    // each, the hardest level's index; a budget of 0 has to keep the picks at 0 or 1; with a
    // single level the budget makes no difference.
    struct Case {
        const char* name;
        int levels, tiles, budget;
        std::set<int> allowed; // levels a tile's group may have
    } cases[] = {
        {"budget enough for the hardest on every tile", 3, 4, 8, {2}},
        {"no budget: easier groups only", 3, 4, 0, {0, 1}},
        {"one level only", 1, 3, 5, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding inside the loop gives each case the same random sequence on every run, whatever
        // the cases before it used up.
        engine::Random::InitState(11);
        auto gen = Generator(c.levels);
        ASSERT_TRUE(gen->Generate(0, c.budget, c.tiles, {0, 0, 10}, {0, 0, -2}, nullptr));
        ASSERT_EQ(gen->groupLevels().size(), static_cast<std::size_t>(c.tiles));
        for (int level : gen->groupLevels())
            EXPECT_TRUE(c.allowed.count(level)) << level;
        // The old level goes, and a frame passes, before the next case builds its own.
        gen->DestroyLevel();
        Frames(1);
    }
}

TEST_F(LevelGenerationTest, ARunHasNPlusThreeTilesAndTwoPortalsAndAPortalRemovesIt) {
    for (bool farPortal : {false, true}) {
        SCOPED_TRACE(farPortal);
        auto gen = Generator(3);
        auto* entrance = GameObject::Create("Entrance");
        auto* actor = GameObject::Create("Teacher");
        // Away from the origin, so that a teleport to the origin can be told from staying put.
        actor->transform()->SetPosition({3, 0, 30});
        ASSERT_TRUE(gen->Generate(0, 4, 5, {0, 0, 10}, {0, 0, -2}, entrance));
        Frames(1);
        EXPECT_FALSE(entrance->activeSelf());
        // Five tiles were asked for, and 5 + 3 = 8.
        EXPECT_EQ(rt.FindObjectsOfType<Tile>().size(), 8u);
        const auto portals = rt.FindObjectsOfType<Portal>();
        ASSERT_EQ(portals.size(), 2u);
        // Tiles follow one another from the starting point.
        std::set<float> zs;
        for (auto* t : rt.FindObjectsOfType<Tile>())
            zs.insert(t->transform()->position().z);
        EXPECT_EQ(*zs.begin(), 10);
        // The set is sorted, so its last entry is the farthest tile: the eighth starts seven
        // lengths on, at 10 + 28 = 38.
        EXPECT_EQ(*zs.rbegin(), 10 + 4 * 7);
        Portal* chosen = nullptr;
        for (auto* p : portals)
            if (p->_shouldTeleport == farPortal) chosen = p;
        ASSERT_NE(chosen, nullptr);
        chosen->Enter(actor->transform());
        Frames(1);
        EXPECT_TRUE(rt.FindObjectsOfType<Tile>().empty());
        EXPECT_TRUE(rt.FindObjectsOfType<Portal>().empty());
        EXPECT_TRUE(entrance->activeSelf());
        // The teleporting portal puts the actor at the origin, the other leaves it where it stood.
        // Both remove the level and bring the entrance back.
        EXPECT_EQ(actor->transform()->position(), farPortal ? Vector3(0) : Vector3(3, 0, 30));
        engine::Destroy(entrance);
        engine::Destroy(actor);
        Frames(1);
    }
}

TEST_F(LevelGenerationTest, ALevelWithoutDataBuildsNothing) {
    auto gen = Generator(2);
    // Generator(2) makes two difficulty levels but still only one data entry, at index 0, so level
    // 3 has nothing to build from.
    EXPECT_FALSE(gen->Generate(3, 1, 2, {0, 0, 0}, {0, 0, 0}, nullptr));
    EXPECT_TRUE(gen->instantiated().empty());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "no tiles for level 3"));
}

} // namespace
