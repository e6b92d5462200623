#pragma once

#include "engine/core/Prefab.h"

#include <memory>
#include <vector>

namespace engine {
class AnimatorController;
class Transform;
} // namespace engine

class StudentModel;

// One pupil slot of a level: the slot object (the model's parent) and where
// its model stands.
struct StudentSlotPlacement {
    engine::Transform* slot = nullptr;
    engine::Transform* modelPos = nullptr; // the slot itself when null
};

// Draws the model templates for a level's pupils without repetition. A level
// with more pupils than templates is a content error: it is logged each time
// the pool runs out, and the pool starts over, so every pupil still gets a model.
class StudentModelDraw {
public:
    explicit StudentModelDraw(int templateCount);

    // A template index not yet drawn; -1 when there are no templates.
    int Next();
    int templateCount() const { return templateCount_; }

    // `count` distinct indices while the pool lasts.
    static std::vector<int> DrawDistinct(int count, int templateCount);

    // Instantiates a distinct template for each slot at its model position and
    // rotation as a child of the slot, and gives its animator the level's
    // state machine (kept when null). Entries are null where a template built
    // no StudentModel (logged).
    static std::vector<StudentModel*>
    SpawnModels(const std::vector<engine::Prefab>& templates, const std::vector<StudentSlotPlacement>& slots,
                std::shared_ptr<const engine::AnimatorController> controller);

private:
    int templateCount_ = 0;
    std::vector<int> remaining_;
    int drawn_ = 0;
};
