#pragma once

#include "game/levels/sorting/GeometryItem.h"
#include "game/levels/sorting/SortingLevel.h"

#include <vector>

namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
} // namespace engine

// A geometry set: the lid opens, the instruments are thrown onto the table
// and fall, the first three jump back into their slots by themselves and the
// player drags the rest home, each into its own slot. When every instrument
// is home the lid closes and the level ends.
class SortTheGeometryBox : public SortingLevel {
public:
    SortTheGeometryBox();

    engine::Ref<engine::TweenAnimation> lid; // tweens "Open" and "Close"
    std::vector<engine::Ref<GeometryItem>> geometryItems;
    engine::Ref<engine::Collider> dragCollider;   // the plane the drag ray hits
    engine::Ref<engine::Transform> pickedItemPos; // height (y) of an item in the hand
    engine::Ref<GeometryItem> currentItemInHand;
    engine::Ref<engine::MeshRenderer> spawnAreaBounds;
    int itemMask = 0;
    int geometryMask = 0;
    int dragMask = 0;
    engine::Ref<engine::ParticleSystem> placeParticle;
    int currentItemIndex = 0;            // placements so far, capped at the last index
    engine::AudioClipPtr clickAudioClip; // not played
    engine::AudioClipPtr pencilPlacedAudioClip;
    engine::AudioClipPtr bookPlacedWrongAudioClip;
    engine::AudioClipPtr shelfFullAudioClip;
    engine::AudioClipPtr bookAppearAudioClip; // not played
    engine::AudioClipPtr pencilGrabAudioClip;

    static constexpr int kAutomaticItems = 3;
    // Timeline, seconds.
    static constexpr float kJumpGap = 0.1f;
    static constexpr float kJumpSeconds = 0.7f;
    static constexpr float kJumpPower = 0.4f;
    static constexpr float kLidCloseDelay = 1.0f;

    // The start button: opens the lid and throws the instruments, once.
    void SortTheGeometryButton();

    bool started() const { return started_; }
    int placedCount() const;

protected:
    bool Handling() const override { return started_; }
    bool Holding() const override { return bool(currentItemInHand); }
    void Press() override;
    void Drag() override;
    void Release() override;

private:
    void ScatterItems();
    void Settle(GeometryItem* item);
    void JumpPlace(GeometryItem* item);
    void Place(GeometryItem* item);
    void ReturnItem();
    void Placed(GeometryItem* item);
    // On arrival home: the slot's particle, and back under the level.
    void Land(GeometryItem* item);

    bool started_ = false;
};
