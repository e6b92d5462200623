#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tween.h"
#include "hopper/Interactables/IInteractor.h"

#include <vector>

namespace engine {
class NavMeshAgent;
class Transform;
} // namespace engine

namespace Hopper::Workers {

// A hired helper shuttling on the navigation mesh between a load point and
// an unload point, waiting a fixed time at each. It counts as standing still
// (Interactable) exactly while it waits or is paused, so trading areas fill
// or empty the inventory it carries during those waits.
class WorkerMover : public engine::Component, public Interactables::IInteractor {
public:
    engine::Ref<engine::NavMeshAgent> _navigationAgent;
    engine::Vector3 _loadPoint{0};
    engine::Vector3 _unloadPoint{0};
    float _loadTime = 2;
    float _unloadTime = 2;
    bool _isCurrentDestinationLoad = true;

    bool Interactable() const override { return !enabled(); }
    void Initialize(engine::Vector3 loadPoint, engine::Vector3 unloadPoint, float loadTime, float unloadTime);
    // Stops where it is until resumed; a wait under way is called off, so it
    // never starts again by itself.
    void Pause();
    void Resume();

    void Awake() override;
    void Update() override;

private:
    engine::Tween resume_;
};

// Hires workers from a template and can pause or resume them all.
class WorkerManager : public engine::Object {
public:
    engine::Prefab workerMoverTemplate;

    WorkerMover* AssignEmployee(engine::Transform* instantiatingPoint, engine::Vector3 loadPoint,
                                engine::Vector3 unloadPoint, float loadTime, float unloadTime);
    void PauseAll();
    void ResumeAll();
    // The hired workers still alive.
    std::vector<WorkerMover*> activeEmployees() const;

private:
    std::vector<engine::Ref<WorkerMover>> _activeEmployees;
};

// Hires one worker for its own pair of points.
class WorkerAssigner : public engine::Component {
public:
    std::shared_ptr<WorkerManager> _workerManager;
    engine::Ref<engine::Transform> _instantiatingPoint;
    engine::Vector3 _loadPoint{0};
    engine::Vector3 _unloadTarget{0};
    float _loadTime = 2;
    float _unloadTime = 2;

    WorkerMover* Assign();
    bool wantsUpdate() const override { return false; }
};

} // namespace Hopper::Workers
