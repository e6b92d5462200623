/*
 * Holds one agent's settings and path state and passes changes to the NavigationSystem. Enabling
 * registers the agent and disabling removes it. The system, a friend class, writes the path flags,
 * crowd index and transform during its frame update, and the getters here read them back. Setters
 * store their value even when no system is reachable, and it is read when the agent is next
 * placed.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include "engine/nav/NavigationSystem.h"
#include <limits>

namespace engine {

namespace {
// Null for a disabled agent or without a runtime, so callers can skip the crowd. It looks the
// system up with FindSystem and every caller checks for null.
NavigationSystem* SystemOf(const NavMeshAgent* a) {
    if (!a->isActiveAndEnabled() || !Runtime::HasCurrent()) return nullptr;
    return Runtime::Current().FindSystem<NavigationSystem>();
}
} // namespace

void NavMeshAgent::OnEnable() {
    Runtime::Current().GetSystem<NavigationSystem>().AddAgent(this);
}
void NavMeshAgent::OnDisable() {
    // The system may already be gone at this point, hence the null check.
    if (auto* sys = Runtime::Current().FindSystem<NavigationSystem>()) sys->RemoveAgent(this);
}

void NavMeshAgent::SetSpeed(float v) {
    speed_ = std::max(0.0f, v);
    if (auto* sys = SystemOf(this)) sys->AgentParamsChanged(this);
}
void NavMeshAgent::SetAcceleration(float v) {
    acceleration_ = std::max(0.0f, v);
    if (auto* sys = SystemOf(this)) sys->AgentParamsChanged(this);
}
void NavMeshAgent::SetRadius(float v) {
    // The lower bound keeps the radius above zero; the crowd's query ranges are multiples of it.
    radius_ = std::max(0.01f, v);
    if (auto* sys = SystemOf(this)) sys->AgentParamsChanged(this);
}
void NavMeshAgent::SetHeight(float v) {
    height_ = std::max(0.01f, v);
    if (auto* sys = SystemOf(this)) sys->AgentParamsChanged(this);
}
// Stopping keeps the path: the crowd gets a maximum speed of 0 until the agent is released again.
void NavMeshAgent::SetIsStopped(bool value) {
    isStopped_ = value;
    if (auto* sys = SystemOf(this)) sys->AgentParamsChanged(this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    auto* sys = SystemOf(this);
    if (!sys || crowdIndex_ < 0) {
        Log::Warning("SetDestination needs an active agent placed on a navigation mesh", this);
        return false;
    }
    return sys->RequestDestination(this, target);
}
void NavMeshAgent::ResetPath() {
    if (auto* sys = SystemOf(this)) sys->ResetPath(this);
    // The system's ResetPath drops just the crowd's target, so the flags are cleared here.
    hasPath_ = pending_ = arrived_ = false;
}
bool NavMeshAgent::Warp(const Vector3& position) {
    auto* sys = SystemOf(this);
    return sys && sys->Warp(this, position);
}

bool NavMeshAgent::pathPending() const {
    return pending_;
}
bool NavMeshAgent::hasPath() const {
    // Stays true after arrival; a reset, a warp, a failed plan or disabling clears it.
    return hasPath_ && !pending_;
}
NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return status_;
}
Vector3 NavMeshAgent::pathEndPosition() const {
    return pathEnd_;
}
float NavMeshAgent::remainingDistance() const {
    // Infinity keeps a test such as remainingDistance() < 1 from passing before the path is
    // planned.
    if (pending_) return std::numeric_limits<float>::infinity();
    if (!hasPath_) return 0;
    auto* sys = SystemOf(this);
    return sys ? sys->RemainingDistance(this) : 0.0f;
}
bool NavMeshAgent::isOnNavMesh() const {
    return crowdIndex_ >= 0 && isActiveAndEnabled();
}
Vector3 NavMeshAgent::velocity() const {
    Vector3 p(0), v(0);
    if (auto* sys = SystemOf(this)) sys->AgentState(this, p, v);
    return v;
}
Vector3 NavMeshAgent::nextPosition() const {
    // The transform's position is the answer when AgentState leaves p untouched, as it does for an
    // agent off the mesh.
    Vector3 p = transform()->position(), v(0);
    if (auto* sys = SystemOf(this)) sys->AgentState(this, p, v);
    return p;
}

} // namespace engine
