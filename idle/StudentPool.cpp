/*
 * Builds the school's student containers in Awake and keeps them switched off in a first-in,
 * first-out queue, then gives the ambient wanderers their models in Start. GetStudent takes a
 * container off the front, still switched off, and MoveStudentToActive later switches it on and
 * moves it under the active parent. Nothing here puts a container back, so each one taken shortens
 * the queue.
 */
#include "idle/StudentPool.h"

#include "idle/AIWander.h"
#include "idle/Student.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/levels/students/StudentModel.h"

engine::Ref<StudentPool> StudentPool::Instance;

void StudentPool::Awake() {
    Instance = this;
    InitializePool();
}

void StudentPool::OnDestroy() {
    // Clears the slot only if it still points here, so a pool that has since registered itself in
    // Awake stays registered.
    if (Instance.get() == this) Instance = nullptr;
}

void StudentPool::Start() {
    CreateAiWander();
}

void StudentPool::InitializePool() {
    if (studentTemplates.empty() || !studentContainerTemplate) {
        engine::Log::Error("Missing prefab references.", this);
        return;
    }
    int built = 0;
    for (int i = 0; i < studentCount; ++i) {
        // Templates are dealt in turn: with three of them, students 0, 1, 2, 3 get templates 0, 1,
        // 2, 0.
        const engine::Prefab& modelTemplate =
            studentTemplates[static_cast<std::size_t>(i) % studentTemplates.size()];
        engine::GameObject* container = studentContainerTemplate.Instantiate(inactiveParent.get());
        if (!container) continue;
        engine::GameObject* model = modelTemplate.Instantiate(container->transform());
        StudentModel* look = model ? model->GetComponent<StudentModel>() : nullptr;
        if (!look) {
            engine::Log::Warning(modelTemplate.name() + " does not have StudentModel script, skipping.",
                                 this);
            // The container already exists under inactiveParent, so it must be destroyed or an
            // empty one would stay behind.
            engine::Destroy(container);
            continue;
        }
        container->SetName("StudentContainer_" + std::to_string(built));
        model->SetName(modelTemplate.name() + "_" + std::to_string(built));
        model->transform()->SetLocalPosition(engine::Vector3(0));
        model->transform()->SetLocalScale(engine::Vector3(modelScale));
        if (auto* student = container->GetComponent<Student>()) {
            student->anim = look->animator;
            if (look->animator && studentAnim) look->animator->SetController(studentAnim);
        }
        look->SetExpression(Expression::Idle);
        container->SetActive(false);
        pool.push(container);
        // Counts successes only, so names have no gaps: if i = 1 is skipped, i = 2 becomes
        // StudentContainer_1.
        ++built;
    }
}

void StudentPool::CreateAiWander() {
    if (studentTemplates.empty()) return;
    const int children = static_cast<int>(transform()->childCount());
    // The offset comes from this object's child count, not from the template count, so the modulo
    // below is what keeps the index in range. With r = 5 and three templates, wanderers 0, 1, 2
    // get templates 2, 0, 1.
    const int r = children > 0 ? engine::Random::Range(0, children) : 0;
    for (std::size_t i = 0; i < aIWanderStudent.size(); ++i) {
        AIWander* wanderer = aIWanderStudent[i].get();
        if (!wanderer) continue;
        const engine::Prefab& t =
            studentTemplates[(static_cast<std::size_t>(r) + i) % studentTemplates.size()];
        engine::GameObject* model = t.Instantiate(wanderer->transform());
        if (!model) continue;
        if (auto* look = model->GetComponent<StudentModel>(); look && look->animator) {
            if (AiWanderAnim) look->animator->SetController(AiWanderAnim);
            wanderer->animator = look->animator;
        }
        wanderer->gameObject()->SetActive(true);
    }
}

engine::GameObject* StudentPool::GetStudent(engine::Transform* startingPosition) {
    // Containers destroyed with their scene leave dead handles behind.
    while (!pool.empty() && !pool.front())
        pool.pop();
    if (pool.empty()) {
        engine::Log::Warning("No more students in pool.", this);
        return nullptr;
    }
    engine::GameObject* go = pool.front().get();
    pool.pop();
    if (startingPosition) go->transform()->SetPosition(startingPosition->position());
    go->transform()->SetParent(admisionParent.get());
    usedStudentNames_.insert(go->name());
    return go;
}

void StudentPool::MoveStudentToActive(engine::GameObject* student) {
    if (!student) return;
    student->SetActive(true);
    student->transform()->SetParent(activeParent.get());
}
