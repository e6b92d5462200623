/*
 * Picks student model templates at random without repeats and builds the models for a level's
 * slots. Next takes indices from a pool that it fills on first use and refills once it runs dry.
 * DrawDistinct and SpawnModels each run it on a draw object of their own, so nothing carries over
 * between calls. SpawnModels returns its models in slot order, with null where none could be
 * built.
 */
#include "game/levels/students/StudentModelDraw.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/levels/students/StudentModel.h"

#include <numeric>

StudentModelDraw::StudentModelDraw(int templateCount)
    : templateCount_(templateCount > 0 ? templateCount : 0) {
}

int StudentModelDraw::Next() {
    if (templateCount_ == 0) {
        engine::Log::Error("No student model templates to draw from.");
        return -1;
    }
    if (remaining_.empty()) {
        // The first round fills the pool; a refill means the level has more
        // pupils than there are models, which the content must not do.
        if (drawn_ > 0)
            engine::Log::Error("More pupils than student model templates (" + std::to_string(templateCount_) +
                               "): models repeat from here.");
        // The first fill and a refill both restore the full range: with 3 templates the pool is 0,
        // 1, 2 again and the fourth draw repeats a model.
        remaining_.resize(static_cast<std::size_t>(templateCount_));
        std::iota(remaining_.begin(), remaining_.end(), 0);
    }
    // Without replacement: a uniform pick among the templates not yet used.
    const int pick = engine::Random::Range(0, static_cast<int>(remaining_.size()));
    const int index = remaining_[static_cast<std::size_t>(pick)];
    // The last entry fills the gap, which avoids shifting the rest: taking position 1 of 0, 1, 2,
    // 3 leaves 0, 3, 2. The changed order is harmless because the pick is random.
    remaining_[static_cast<std::size_t>(pick)] = remaining_.back();
    remaining_.pop_back();
    ++drawn_;
    return index;
}

std::vector<int> StudentModelDraw::DrawDistinct(int count, int templateCount) {
    StudentModelDraw draw(templateCount);
    std::vector<int> out;
    if (templateCount <= 0) {
        if (count > 0) engine::Log::Error("No student model templates to draw from.");
        return out;
    }
    out.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        out.push_back(draw.Next());
    return out;
}

std::vector<StudentModel*>
StudentModelDraw::SpawnModels(const std::vector<engine::Prefab>& templates,
                              const std::vector<StudentSlotPlacement>& slots,
                              std::shared_ptr<const engine::AnimatorController> controller) {
    std::vector<StudentModel*> models;
    models.reserve(slots.size());
    // Leaving here keeps Next from returning -1, which would index outside the template list
    // below; the nulls keep the result as long as the slots.
    if (templates.empty()) {
        if (!slots.empty()) engine::Log::Error("No student model templates: pupils get no models.");
        models.assign(slots.size(), nullptr);
        return models;
    }
    StudentModelDraw draw(static_cast<int>(templates.size()));
    for (const StudentSlotPlacement& placement : slots) {
        const engine::Prefab& tpl = templates[static_cast<std::size_t>(draw.Next())];
        engine::Transform* at = placement.modelPos ? placement.modelPos : placement.slot;
        StudentModel* model = nullptr;
        // An empty template has still used up its draw, so its slot gets a null entry and no
        // second try.
        if (!tpl) {
            engine::Log::Error("Student model template '" + tpl.name() + "' is empty.");
        } else if (engine::GameObject* go =
                       at ? tpl.Instantiate(at->position(), at->rotation(), placement.slot)
                          : tpl.Instantiate(placement.slot)) {
            model = go->GetComponent<StudentModel>();
            if (!model)
                engine::Log::Error("Student model template '" + tpl.name() + "' has no StudentModel.");
        }
        if (model && controller && model->animator) model->animator->SetController(controller);
        models.push_back(model);
    }
    return models;
}
