#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "game/levels/students/StudentModelDraw.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class AnimatorController;
class GameObject;
} // namespace engine

// Steps the discipline levels share: the hunts' banner and the teacher's end
// reaction, the draw of the pupils' models and the rewarded-ad gate of the
// punishments and the spray.
class DisciplineStage {
public:
    // Gives every pupil slot of `slots` (each with a `modelPos` and a `model`) a model template this
    // level has not used yet, from GameManager's templates, at its model position under the slot,
    // with `controller`; a slot's `model` is null where no model could be made. Null slots are skipped.
    template <class Slot>
    static void DrawModels(const std::vector<engine::Ref<Slot>>& slots,
                           const std::shared_ptr<const engine::AnimatorController>& controller) {
        std::vector<StudentSlotPlacement> places;
        for (const auto& s : slots)
            if (s) places.push_back({s->transform(), s->modelPos.get()});
        const std::vector<StudentModel*> models = SpawnModels(places, controller);
        std::size_t next = 0;
        for (const auto& s : slots) {
            if (!s) continue;
            s->model = next < models.size() ? models[next] : nullptr;
            ++next;
        }
    }

    // Runs `act` at once, or, when `guarded`, after the rewarded ad of `placement` grants its reward
    // (a declined or failed ad runs nothing, so the choice stays open).
    static void AfterRewardIf(bool guarded, const char* placement, std::function<void()> act);

    // The task banner pops from nothing over 0.5 s (OutBack), 0.2 s later runs
    // a 0.5 s InBack that keeps it whole, and goes (about 1.2 s in all).
    static void PopBanner(engine::GameObject* banner, engine::Object* owner);

    // The teacher shown at the end: "Happy" (or "Sad" with no catch) at once;
    // with a catch, 0.8 s later the shocked face, 0.5 s after that the cheer,
    // then the happy face.
    static void TeacherReacts(engine::GameObject* teacher, int correct, engine::AudioClipPtr hurray,
                              engine::Object* owner);

private:
    static std::vector<StudentModel*>
    SpawnModels(const std::vector<StudentSlotPlacement>& places,
                const std::shared_ptr<const engine::AnimatorController>& controller);
};
