#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <memory>
#include <queue>
#include <set>
#include <string>
#include <vector>

namespace engine {
class AnimatorController;
class GameObject;
class Transform;
} // namespace engine
class AIWander;

// Builds every student container of the visit once, when the school is
// built, and hands them out one by one; a student who leaves is not queued
// again, so at most studentCount students arrive per visit. It also dresses
// the ambient wanderers.
class StudentPool : public engine::Component {
public:
    static engine::Ref<StudentPool> Instance;

    engine::Prefab studentContainerTemplate;
    std::vector<engine::Prefab> studentTemplates; // each builds a StudentModel
    engine::Ref<engine::Transform> activeParent, inactiveParent, waitingParent, admisionParent;
    int studentCount = 40;
    // Our figures are built at world size; the container scales its model by this.
    float modelScale = 1.5f;
    std::shared_ptr<const engine::AnimatorController> studentAnim;
    std::shared_ptr<const engine::AnimatorController> AiWanderAnim;
    std::vector<engine::Ref<AIWander>> aIWanderStudent;

    engine::GameObject* GetStudent(engine::Transform* startingPosition);
    void MoveStudentToActive(engine::GameObject* student);
    void InitializePool();
    void CreateAiWander();

    std::size_t pooled() const { return pool.size(); }
    const std::set<std::string>& usedStudentNames() const { return usedStudentNames_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool wantsUpdate() const override { return false; }

private:
    std::queue<engine::Ref<engine::GameObject>> pool;
    std::set<std::string> usedStudentNames_;
};
