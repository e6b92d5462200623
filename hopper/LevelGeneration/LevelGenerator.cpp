/*
 * Builds and removes runs of tiles. A LevelGenerationTrigger touched by the player calls Generate,
 * which clears a standing run, hides the entrance and chains tiles, each starting at the previous
 * one's end point. The definition picks random groups by difficulty, and the tiles spawn them as
 * their own children. Both portals lead back to DestroyLevel through a weak reference to the
 * generator. The list of created objects is the shared state: Generate fills it and DestroyLevel
 * empties it.
 */
#include "hopper/LevelGeneration/LevelGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace Hopper::LevelGeneration {

namespace {
// The avatar is the object tagged "Player" (or one of its parents).
engine::Transform* PlayerOf(engine::Collider& other) {
    // Climbs from the collider's own transform, so a hit on a child part yields the nearest tagged
    // ancestor, which is what a portal then moves.
    for (engine::Transform* t = other.transform(); t; t = t->parent())
        if (t->gameObject()->tag() == "Player") return t;
    return nullptr;
}

const engine::Prefab* Pick(const SpawnableGroup& groups) {
    if (groups.Group.empty()) return nullptr;
    // Range's upper bound is used as exclusive: three templates give index 0 to 2. The pointer
    // refers into the group's own vector, so it holds as long as that vector is unchanged.
    return &groups.Group[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(groups.Group.size())))];
}
} // namespace

// ---- tile ---------------------------------------------------------------------

engine::Vector3 Tile::GetEndPoint() const {
    // Without an end marker the tile's own position serves, which puts the next tile at the same
    // spot.
    return _endPoint ? _endPoint->position() : transform()->position();
}

engine::GameObject* Tile::SpawnGroup(const engine::Prefab& group) {
    const engine::Vector3 centre = _centerPoint ? _centerPoint->position() : transform()->position();
    // The y of the spawn range is applied to world z: a range of (2, 3) spreads groups by up to 2
    // in x and 3 in z around the centre. The height offset is along world y, whereas SpawnPortal
    // follows the tile's own up direction.
    const engine::Vector3 at =
        centre + engine::Vector3(engine::Random::Range(-_spawnRange.x, _spawnRange.x), _heightOffsetForGroup,
                                 engine::Random::Range(-_spawnRange.y, _spawnRange.y));
    return group.Instantiate(at, engine::math::Euler(0, 180, 0), transform());
}

engine::GameObject* Tile::SpawnPortal(const engine::Prefab& portal,
                                      const std::weak_ptr<LevelGenerator>& generator) {
    const engine::Vector3 centre = _centerPoint ? _centerPoint->position() : transform()->position();
    engine::GameObject* go = portal.Instantiate(centre + transform()->up() * _heightOffsetForGroup,
                                                engine::Quaternion(1, 0, 0, 0), transform());
    // This is the far portal, hence the true: it sends the player to the origin as well as
    // removing the run.
    if (go)
        if (auto* p = go->GetComponent<Portal>()) p->Initialize(generator, true);
    return go;
}

// ---- portal -------------------------------------------------------------------

void Portal::Initialize(const std::weak_ptr<LevelGenerator>& generator, bool shouldTeleport) {
    _levelGenerator = generator;
    _shouldTeleport = shouldTeleport;
}

void Portal::Enter(engine::Transform* actor) {
    // The actor is moved before the level is torn down, so it has already left the tiles when they
    // go. If the generator no longer exists, the teleport still happens and the teardown is
    // skipped.
    if (_shouldTeleport && actor) actor->SetPosition({0, 0, 0});
    if (auto generator = _levelGenerator.lock()) generator->DestroyLevel();
}

void Portal::OnTriggerEnter(engine::Collider& other) {
    if (engine::Transform* player = PlayerOf(other)) Enter(player);
}

// ---- definition ---------------------------------------------------------------

const engine::Prefab* LevelGeneratorDefinition::GetGroup(int difficulty) const {
    if (difficulty < 0 || difficulty >= static_cast<int>(_spawnableGroups.size())) return nullptr;
    return Pick(_spawnableGroups[static_cast<std::size_t>(difficulty)]);
}

const engine::Prefab* LevelGeneratorDefinition::GetRandomGroup(int& randomizedValue) const {
    // With no groups the reported value is 0, and GetGroup(0) then fails its range check and
    // returns null.
    randomizedValue =
        _spawnableGroups.empty() ? 0 : engine::Random::Range(0, static_cast<int>(_spawnableGroups.size()));
    return GetGroup(randomizedValue);
}

const engine::Prefab* LevelGeneratorDefinition::GetLevelEndGroup() const {
    return Pick(levelEndGroup);
}

// ---- generator ----------------------------------------------------------------

Tile* LevelGenerator::PlaceTile(const LevelGeneratorDefinition& d, engine::Vector3 at) {
    engine::GameObject* go = d.GetTile().Instantiate(at, engine::Quaternion(1, 0, 0, 0));
    if (!go) return nullptr;
    // Recorded before the Tile component is looked up, so an object lacking one is still removed
    // by DestroyLevel.
    _instantiatedLevel.push_back(engine::Ref<engine::GameObject>(go));
    return go->GetComponent<Tile>();
}

bool LevelGenerator::Generate(int level, int difficulty, int tileLength, engine::Vector3 tileStartingPoint,
                              engine::Vector3 backPortalPoint, engine::GameObject* levelEntrance) {
    const LevelGeneratorDefinition* d = level >= 0 && level < static_cast<int>(_data.size())
                                            ? _data[static_cast<std::size_t>(level)].get()
                                            : nullptr;
    if (!d || !d->GetTile()) {
        engine::Log::Error("LevelGenerator: no tiles for level " + std::to_string(level), this);
        return false;
    }
    // A run is built once: a second entrance press while one stands adds nothing.
    if (!_instantiatedLevel.empty()) DestroyLevel();
    // Must follow the teardown above, because DestroyLevel reactivates whichever entrance is
    // stored. Overwriting it earlier would leave the previous run's entrance hidden.
    _levelEntrance = levelEntrance;
    if (levelEntrance) levelEntrance->SetActive(false);
    if (engine::GameObject* back =
            _townPortal.Instantiate(tileStartingPoint + backPortalPoint, engine::Quaternion(1, 0, 0, 0))) {
        // weak_from_this needs the generator to be owned by a shared_ptr; otherwise the portal
        // gets an empty reference and cannot remove the run.
        if (auto* p = back->GetComponent<Portal>()) p->Initialize(weak_from_this(), false);
        _instantiatedLevel.push_back(engine::Ref<engine::GameObject>(back));
    }
    groupLevels_.clear();
    const int m = std::max(0, d->MaxLevel());
    int budget = difficulty;
    // The first tile stays without a group. A tileLength of 3 thus gives six tiles: this one,
    // three with groups, one for the end group and one for the portal.
    Tile* tile = PlaceTile(*d, tileStartingPoint);
    for (int left = tileLength; left > 0 && tile; --left) {
        tile = PlaceTile(*d, tile->GetEndPoint());
        if (!tile) break;
        // Below budget for hard groups on every tile left: an easier one (one
        // difficulty level only: that one).
        const int r = budget < left * m ? engine::Random::Range(0, std::max(1, m)) : m;
        budget -= r;
        groupLevels_.push_back(r);
        if (const engine::Prefab* g = d->GetGroup(r)) tile->SpawnGroup(*g);
    }
    // A tile that could not be placed leaves the pointer null, which skips all later steps.
    if (tile && (tile = PlaceTile(*d, tile->GetEndPoint())))
        if (const engine::Prefab* end = d->GetLevelEndGroup()) tile->SpawnGroup(*end);
    if (tile && (tile = PlaceTile(*d, tile->GetEndPoint()))) tile->SpawnPortal(_townPortal, weak_from_this());
    return true;
}

void LevelGenerator::DestroyLevel() {
    if (_levelEntrance) _levelEntrance->SetActive(true);
    // Groups and the far portal are children of their tiles and go with them. A reference may
    // already be null if its object was destroyed elsewhere. The recorded group levels stay
    // readable until the next Generate.
    for (auto& go : _instantiatedLevel)
        if (go) engine::Destroy(go.get());
    _instantiatedLevel.clear();
}

// ---- trigger ------------------------------------------------------------------

void LevelGenerationTrigger::Enter() {
    if (!_levelGenerator) return;
    const engine::Vector3 start =
        _levelStartingPoint ? _levelStartingPoint->position() : transform()->position();
    // Passes its own object as the entrance, so the trigger is hidden while the run stands and
    // returns with DestroyLevel. When Generate fails its level check, the trigger stays active.
    _levelGenerator->Generate(_level, _difficulty, _tileLength, start, _backPortalSpawnPoint, gameObject());
}

void LevelGenerationTrigger::OnTriggerEnter(engine::Collider& other) {
    if (PlayerOf(other)) Enter();
}

} // namespace Hopper::LevelGeneration
