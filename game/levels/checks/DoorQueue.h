#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"
#include "game/level/Level.h"
#include "game/levels/students/StudentModel.h"
#include "game/levels/students/StudentModelDraw.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AnimatorController;
} // namespace engine

// What every door check does with its queue: slots spawned one behind the
// other, a pupil walking up to the checking spot and out to an exit, the
// pupil's faces after the decision and the break panel after the second
// pupil. The levels keep their own timings, fines and decisions.
class DoorQueue {
public:
    static void PopVibrate();
    static void NopeVibrate();
    static void SetWalking(engine::Animator* anim, bool walking);

    // Builds `count` slots from `slotTemplate`, slot i `gap * i` along the
    // level's forward direction from `spawnPos`, and draws a pupil into each;
    // `dress` then readies pupil i after its first look is set. `owner` names
    // the level in the log.
    template <class Slot>
    static void Spawn(Level& level, const std::string& owner, const std::string& slotName,
                      const engine::Prefab& slotTemplate, engine::Transform* spawnPos,
                      engine::Transform* parent, int count, float gap, std::vector<engine::Ref<Slot>>& slots,
                      const std::shared_ptr<const engine::AnimatorController>& animController,
                      const std::function<void(std::size_t, StudentModel&)>& dress);

    // Walks the slot to `spot` at `speed`, then `arrived`.
    static void WalkUp(engine::Transform* slot, engine::Transform* spot, engine::Animator* anim, float speed,
                       std::function<void()> arrived);

    // Turns the slot to the exit's rotation, walks it there, hides the pupil,
    // then `done`; with no slot or exit, `done` at once.
    static void WalkOut(const std::string& owner, engine::Transform* slot, engine::Transform* exit,
                        engine::Ref<StudentModel> model, engine::Ref<engine::Animator> anim,
                        float turnSeconds, float walkSeconds, std::function<void()> done);

    // Counts a decision: a right one is a correct choice; the pupil's face
    // goes on the result panel, marked right or wrong.
    static void Judge(Level& level, const std::string& face, bool right);
    // A fine charged at once: shown, and added to the day's fines.
    static void ChargeFine(Level& level, int amount);

    // A pupil let in grins, then smiles.
    static void Cheer(engine::Ref<StudentModel> model, engine::Object* owner);
    // A pupil turned away bares its teeth, then sulks.
    static void Sulk(engine::Ref<StudentModel> model, engine::Object* owner);

    // The break comes once the second of more than two pupils is done.
    static bool BreakDue(std::size_t queueSize, int nextIndex) { return queueSize > 2 && nextIndex == 2; }
};

template <class Slot>
void DoorQueue::Spawn(Level& level, const std::string& owner, const std::string& slotName,
                      const engine::Prefab& slotTemplate, engine::Transform* spawnPos,
                      engine::Transform* parent, int count, float gap, std::vector<engine::Ref<Slot>>& slots,
                      const std::shared_ptr<const engine::AnimatorController>& animController,
                      const std::function<void(std::size_t, StudentModel&)>& dress) {
    if (!spawnPos || !slotTemplate) {
        engine::Log::Error(owner + ": no queue spot or slot template", &level);
        return;
    }
    const engine::Vector3 head = spawnPos->position();
    const engine::Quaternion rotation = spawnPos->rotation();
    const engine::Vector3 forward = level.transform()->forward();
    std::vector<StudentSlotPlacement> placements;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go =
            slotTemplate.Instantiate(head + forward * (gap * static_cast<float>(i)), rotation, parent);
        auto* slot = go ? go->GetComponent<Slot>() : nullptr;
        if (!slot) {
            engine::Log::Error(owner + ": the slot template built no " + slotName, &level);
            if (go) engine::Runtime::Current().Destroy(go);
            continue;
        }
        slots.emplace_back(slot);
        placements.push_back({slot->transform(), slot->modelPos.get()});
    }

    GameManager* gm = GameManager::Instance.get();
    if (!gm) {
        engine::Log::Error(owner + ": no GameManager to draw pupils from", &level);
        return;
    }
    const std::vector<StudentModel*> models =
        StudentModelDraw::SpawnModels(gm->studentModelTemplates, placements, animController);
    for (std::size_t i = 0; i < models.size() && i < slots.size(); ++i) {
        StudentModel* model = models[i];
        if (!model) continue;
        slots[i]->model = model;
        model->SetExpression(engine::Random::Range(0, 3) == 1 ? Expression::Nerd : Expression::Idle);
        if (dress) dress(i, *model);
    }
}
