#pragma once

#include "engine/core/Prefab.h"
#include "game/levels/sorting/PencilHolder.h"
#include "game/levels/sorting/SortingLevel.h"

#include <vector>

namespace engine {
class Collider;
class MeshRenderer;
} // namespace engine

// Coloured pencils lie on the table and go into the holder of their own
// colour. The holders start partly filled; the arrange button throws the
// missing pencils onto the table (they really fall), 1.5 s later they can be
// dragged. A full holder sparkles and fills a bell bar segment; the drop of
// the last loose pencil ends the level. The crayon tins are the same level
// with other content.
class SortThePencils : public SortingLevel {
public:
    SortThePencils();

    std::vector<engine::Ref<PencilHolder>> pencilHolders;
    std::vector<engine::Prefab> pencilsToPlace; // one template per loose pencil
    int currentPencilIndex = 0;
    engine::Ref<engine::Collider> dragCollider;     // the plane the drag ray hits
    engine::Ref<engine::Transform> pickedPencilPos; // depth (z) and rotation in the hand
    engine::Ref<SortingPencil> currentPencilInHand;
    engine::Ref<engine::MeshRenderer> spawnAreaBounds;
    int pencilMask = 0;
    int pencilHolderMask = 0;
    int dragMask = 0;
    engine::Ref<PencilHolder> previousOutlinePencilHolder;
    engine::AudioClipPtr clickAudioClip;
    engine::AudioClipPtr pencilPlacedAudioClip;
    engine::AudioClipPtr bookPlacedWrongAudioClip;
    engine::AudioClipPtr shelfFullAudioClip;
    engine::AudioClipPtr bookAppearAudioClip; // not played
    engine::AudioClipPtr pencilGrabAudioClip;

    void StartLevel() override;
    // The arrange button: throws the loose pencils onto the table, once.
    void ArrangeThePencilsButton();

    // The loose pencils thrown onto the table, placed or not.
    const std::vector<engine::Ref<SortingPencil>>& spawnedPencils() const { return spawned_; }
    bool arranged() const { return arranged_; }
    // The holder that takes pencils of `type`; null when there is none.
    PencilHolder* HolderFor(PencilType type) const;

protected:
    bool Handling() const override { return arranged_; }
    bool Holding() const override { return bool(currentPencilInHand); }
    void Press() override;
    void Drag() override;
    void Release() override;

private:
    void SpawnPencils();
    void ReturnBook(SortingPencil* pencil);
    void LightOutline(PencilHolder* holder);

    std::vector<engine::Ref<SortingPencil>> spawned_;
    bool arranged_ = false;
};
