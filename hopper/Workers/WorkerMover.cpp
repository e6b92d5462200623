/*
 * Moves workers to and fro, with the component's enabled flag as the state: enabled while walking,
 * disabled while waiting or paused. Update notices the arrival, flips the destination and disables
 * the component; a delayed call then runs Resume, which enables it again and sets the next path.
 * The manager creates workers, starts them through Initialize and skips those destroyed since.
 */
#include "hopper/Workers/WorkerMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tweens.h"

namespace Hopper::Workers {

void WorkerMover::Awake() {
    if (!_navigationAgent) _navigationAgent = GetComponent<engine::NavMeshAgent>();
}

void WorkerMover::Initialize(engine::Vector3 loadPoint, engine::Vector3 unloadPoint, float loadTime,
                             float unloadTime) {
    _loadPoint = loadPoint;
    _unloadPoint = unloadPoint;
    _loadTime = loadTime;
    _unloadTime = unloadTime;
    // Set before Resume, which reads the flag and the points to choose the first path, here to the
    // load point.
    _isCurrentDestinationLoad = true;
    Resume();
}

void WorkerMover::Pause() {
    if (resume_.IsActive()) resume_.Kill();
    // The destination flag is left alone, so Resume heads for the same point. A worker paused
    // during a wait has already flipped it, so it leaves for the next point without serving the
    // rest of the wait.
    if (_navigationAgent) _navigationAgent->ResetPath();
    SetEnabled(false);
}

void WorkerMover::Resume() {
    // Resuming early must cancel the pending wait, or that call would fire later and restart the
    // path.
    if (resume_.IsActive()) resume_.Kill();
    SetEnabled(true);
    if (_navigationAgent)
        _navigationAgent->SetDestination(_isCurrentDestinationLoad ? _loadPoint : _unloadPoint);
}

void WorkerMover::Update() {
    engine::NavMeshAgent* agent = _navigationAgent.get();
    // While a path is still being computed the remaining distance cannot be relied on. The negated
    // comparison also treats a NaN distance as not arrived.
    if (!agent || agent->pathPending() || !(agent->remainingDistance() < 0.1f)) return;
    // Read before the flip, because the wait belongs to the point just reached: at the load point
    // it is _loadTime, and the flag then names the unload point for Resume.
    const float wait = _isCurrentDestinationLoad ? _loadTime : _unloadTime;
    _isCurrentDestinationLoad = !_isCurrentDestinationLoad;
    SetEnabled(false); // waiting: Interactable
    resume_ = engine::Tweens::DelayedCall(
                  wait,
                  [self = engine::Ref<WorkerMover>(this)] {
                      if (self) self->Resume();
                  },
                  false)
                  .SetTarget(this);
}

WorkerMover* WorkerManager::AssignEmployee(engine::Transform* instantiatingPoint, engine::Vector3 loadPoint,
                                           engine::Vector3 unloadPoint, float loadTime, float unloadTime) {
    const engine::Vector3 at = instantiatingPoint ? instantiatingPoint->position() : engine::Vector3(0);
    engine::GameObject* go = workerMoverTemplate.Instantiate(at, engine::Quaternion(1, 0, 0, 0));
    WorkerMover* worker = go ? go->GetComponent<WorkerMover>() : nullptr;
    // Null when the template yields no object or one without a WorkerMover; such a result is not
    // listed.
    if (!worker) return nullptr;
    worker->Initialize(loadPoint, unloadPoint, loadTime, unloadTime);
    _activeEmployees.push_back(engine::Ref<WorkerMover>(worker));
    return worker;
}

void WorkerManager::PauseAll() {
    for (auto& w : _activeEmployees)
        if (w) w->Pause();
}

void WorkerManager::ResumeAll() {
    for (auto& w : _activeEmployees)
        if (w) w->Resume();
}

std::vector<WorkerMover*> WorkerManager::activeEmployees() const {
    std::vector<WorkerMover*> out;
    for (auto& w : _activeEmployees)
        if (w) out.push_back(w.get());
    return out;
}

WorkerMover* WorkerAssigner::Assign() {
    if (!_workerManager) return nullptr;
    return _workerManager->AssignEmployee(_instantiatingPoint.get(), _loadPoint, _unloadTarget, _loadTime,
                                          _unloadTime);
}

} // namespace Hopper::Workers
