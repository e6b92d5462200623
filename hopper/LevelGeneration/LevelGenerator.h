#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <memory>
#include <vector>

namespace Hopper::LevelGeneration {

class LevelGenerator;

// Marks the root of a spawnable group template.
class Group : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }
};

// The group templates of one difficulty level.
struct SpawnableGroup {
    std::vector<engine::Prefab> Group;
};

// One floor tile of a run: where groups may stand and where the next tile starts.
class Tile : public engine::Component {
public:
    engine::Vector2 _spawnRange{1, 1}; // half-extents in x and z
    engine::Ref<engine::Transform> _centerPoint;
    engine::Ref<engine::Transform> _endPoint;
    float _heightOffsetForGroup = 0;

    engine::Vector3 GetEndPoint() const;
    // At a random spot of the spawn range, turned about, as a child of the tile.
    engine::GameObject* SpawnGroup(const engine::Prefab& group);
    engine::GameObject* SpawnPortal(const engine::Prefab& portal,
                                    const std::weak_ptr<LevelGenerator>& generator);
    bool wantsUpdate() const override { return false; }
};

// A way out of a run: stepping in removes the run (the far one also takes
// the actor back to the world's origin).
class Portal : public engine::Component {
public:
    std::weak_ptr<LevelGenerator> _levelGenerator;
    bool _shouldTeleport = false;

    void Initialize(const std::weak_ptr<LevelGenerator>& generator, bool shouldTeleport);
    // The actor steps in.
    void Enter(engine::Transform* actor);
    void OnTriggerEnter(engine::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};

// What one level's runs are made of: groups by difficulty (0 easiest), the
// end groups and the tile.
class LevelGeneratorDefinition {
public:
    std::vector<SpawnableGroup> _spawnableGroups;
    SpawnableGroup levelEndGroup;
    engine::Prefab _tile;

    int MaxLevel() const { return static_cast<int>(_spawnableGroups.size()) - 1; }
    const engine::Prefab& GetTile() const { return _tile; }
    // A random template of that level; null when the level has none.
    const engine::Prefab* GetGroup(int difficulty) const;
    const engine::Prefab* GetRandomGroup(int& randomizedValue) const;
    const engine::Prefab* GetLevelEndGroup() const;
};

// Builds a straight run of tiles ahead of a starting point with groups whose
// difficulty adds up to a budget, an end group and a portal, and a portal
// back; removes it all again.
class LevelGenerator : public engine::Object, public std::enable_shared_from_this<LevelGenerator> {
public:
    std::vector<std::shared_ptr<const LevelGeneratorDefinition>> _data; // by level
    engine::Prefab _townPortal;

    // False (nothing built, logged) for a level without data or a tile.
    bool Generate(int level, int difficulty, int tileLength, engine::Vector3 tileStartingPoint,
                  engine::Vector3 backPortalPoint, engine::GameObject* levelEntrance);
    void DestroyLevel();

    // Everything the current run created (tiles, portals; groups hang under their tiles).
    const std::vector<engine::Ref<engine::GameObject>>& instantiated() const { return _instantiatedLevel; }
    // The difficulty level of each tile's group, in order (the end group not counted).
    const std::vector<int>& groupLevels() const { return groupLevels_; }

private:
    Tile* PlaceTile(const LevelGeneratorDefinition& d, engine::Vector3 at);

    engine::Ref<engine::GameObject> _levelEntrance;
    std::vector<engine::Ref<engine::GameObject>> _instantiatedLevel;
    std::vector<int> groupLevels_;
};

// An entrance: the actor stepping on it builds a run.
class LevelGenerationTrigger : public engine::Component {
public:
    std::shared_ptr<LevelGenerator> _levelGenerator;
    engine::Ref<engine::Transform> _levelStartingPoint;
    engine::Vector3 _backPortalSpawnPoint{0};
    int _level = 0;
    int _difficulty = 0;
    int _tileLength = 3;

    void Enter();
    void OnTriggerEnter(engine::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};

} // namespace Hopper::LevelGeneration
