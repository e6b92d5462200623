/*
 * Forwards static navigation calls to the NavigationSystem of the current Runtime. No state is
 * kept here, so switching the current Runtime also switches the mesh that these calls see. Baking,
 * clearing and queries all need a current Runtime, because the system is looked up anew on each
 * call.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavigationSystem.h"

namespace engine {

bool NavMesh::Bake(const NavMeshBuilder& input, const NavMeshBuildSettings& settings) {
    return NavigationSystem::Current().Bake(input, settings);
}
bool NavMesh::BakeFromScene(const NavMeshBuildSettings& settings) {
    return NavigationSystem::Current().BakeFromScene(settings);
}
void NavMesh::Clear() {
    NavigationSystem::Current().Clear();
}
bool NavMesh::hasNavMesh() {
    return NavigationSystem::Current().hasNavMesh();
}
bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int) {
    return NavigationSystem::Current().SamplePosition(sourcePosition, hit, maxDistance);
}
NavMeshPathStatus NavMesh::CalculatePath(const Vector3& source, const Vector3& target,
                                         std::vector<Vector3>& corners) {
    return NavigationSystem::Current().CalculatePath(source, target, corners);
}

} // namespace engine
