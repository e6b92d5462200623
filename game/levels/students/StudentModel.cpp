/*
 * Switches a pupil's face, bag material and stain by activating scene objects or swapping a shared
 * material; missing bag parts or an empty stain list give a warning and no change.
 */
#include "game/levels/students/StudentModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

void StudentModel::SetExpression(::Expression value) {
    expression_ = value;
    const int shown = static_cast<int>(value);
    // Each face is set on or off, so no earlier face stays visible; empty slots are skipped but
    // still count as an index.
    for (std::size_t i = 0; i < expressions.size(); ++i)
        if (engine::GameObject* face = expressions[i].get()) face->SetActive(static_cast<int>(i) == shown);
}

void StudentModel::RandomBagMaterial() {
    if (!bagRenderer || bagMaterials.empty()) {
        engine::Log::Warning("StudentModel '" + studentName + "' has no bag renderer or bag materials.",
                             this);
        return;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(bagMaterials.size()));
    bagRenderer->SetSharedMaterial(bagMaterials[static_cast<std::size_t>(pick)]);
}

void StudentModel::RandomStain() {
    if (stains.empty()) {
        engine::Log::Warning("StudentModel '" + studentName + "' has no stains to show.", this);
        return;
    }
    // Clearing first keeps repeated calls from piling up stains. The draw may hit an empty slot,
    // which shows none.
    for (auto& stain : stains)
        if (stain) stain->SetActive(false);
    const int pick = engine::Random::Range(0, static_cast<int>(stains.size()));
    if (engine::GameObject* stain = stains[static_cast<std::size_t>(pick)].get()) stain->SetActive(true);
    IsUniformDirty = true;
}
