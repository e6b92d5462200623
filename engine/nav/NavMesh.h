#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45; // degrees
    // Horizontal voxel size (m). 0.3 m resolves school furniture and doors and
    // bakes a 60 x 40 m floor in a few ms; cost grows with 1 / cellSize^2.
    float cellSize = 0.3f;
    float cellHeight = 0.1f; // vertical voxel size (m)
    float minRegionArea = 1; // m^2; smaller islands are dropped
};

enum class NavMeshSourceKind {
    Walkable, // its top is ground to walk on (floors)
    Obstacle, // solid, never walkable (walls, furniture)
};

// One oriented box of bake input, in world space.
struct NavMeshBox {
    Vector3 center{0};
    Vector3 size{1};
    Quaternion rotation{1, 0, 0, 0};
    NavMeshSourceKind kind = NavMeshSourceKind::Walkable;
};

// Bake input gathered by hand (tests, tools) or from NavMeshSource components.
class NavMeshBuilder {
public:
    void AddBox(const NavMeshBox& box) { boxes_.push_back(box); }
    void AddFloor(const Vector3& center, const Vector3& size) {
        boxes_.push_back({center, size, {1, 0, 0, 0}, NavMeshSourceKind::Walkable});
    }
    void AddObstacle(const Vector3& center, const Vector3& size) {
        boxes_.push_back({center, size, {1, 0, 0, 0}, NavMeshSourceKind::Obstacle});
    }
    const std::vector<NavMeshBox>& boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

private:
    std::vector<NavMeshBox> boxes_;
};

struct NavMeshHit {
    Vector3 position{0};
    Vector3 normal{0, 1, 0};
    float distance = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// Static facade over the current Runtime's navigation mesh (NavigationSystem).
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // Bakes from the builder's boxes and replaces the current mesh; agents
    // already enabled are placed on it. False (with a log message) when the
    // input gives no walkable surface.
    static bool Bake(const NavMeshBuilder& input, const NavMeshBuildSettings& settings = {});
    // Bakes from every active NavMeshSource in the loaded scenes (done
    // automatically after a scene with sources is built).
    static bool BakeFromScene(const NavMeshBuildSettings& settings = {});
    static void Clear();
    static bool hasNavMesh();

    // Nearest point of the mesh within maxDistance of sourcePosition.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask = AllAreas);
    // Straight-line corners of the shortest path; PathPartial ends at the
    // reachable point nearest to target.
    static NavMeshPathStatus CalculatePath(const Vector3& source, const Vector3& target,
                                           std::vector<Vector3>& corners);
};

} // namespace engine
