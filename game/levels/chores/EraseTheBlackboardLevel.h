#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "game/level/Level.h"
#include "game/levels/chores/BoardWriting.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class Camera;
class MeshRenderer;
class PaintCoverageCounter;
class PaintableMesh;
class Text;
class Transform;
class TweenAnimation;
} // namespace engine

// The teacher wipes the chalk off the blackboard with a duster: after the
// start button the duster follows the finger over the board, erasing where
// it passes; when under 1 % of the writing is left the ready-for-class
// banner plays and the day goes on. No score, no pay, no completion panel.
class EraseTheBlackboardLevel : public Level {
public:
    EraseTheBlackboardLevel();

    // Below this share of writing left the board counts as clean.
    static constexpr float kCleanBelow = 0.01f;
    static constexpr float kCleanDelay = 0.5f;
    static constexpr float kFinishDelay = 1.5f;
    static constexpr float kFollowRate = 20; // per second, position
    static constexpr float kTurnRate = 5;    // per second, rotation

    engine::Ref<engine::Transform> duster;
    engine::Ref<engine::GameObject> boardCam;
    engine::Ref<engine::Text> counter;
    engine::Ref<engine::Camera> cam;
    int targetLayerMask = 0;
    int dusterLayerMask = 0;
    bool isDragging = false;
    bool canClean = false;
    engine::Ref<engine::GameObject> cleanItTag;
    // The start button, which goes once pressed.
    engine::Ref<engine::GameObject> cleanButton;
    engine::Ref<engine::TweenAnimation> readyForClass;
    engine::Ref<engine::PaintableMesh> paintableMesh;
    bool erasingDone = false;
    engine::Ref<engine::MeshRenderer> boardMeshRenderer;
    engine::Ref<engine::AudioSource> dusterLoopAudioSource;
    engine::AudioClipPtr readyAudioClip;
    // The painting kit's counter of what is left; the level reads its number.
    engine::Ref<engine::PaintCoverageCounter> coverage;
    // The writings a slot without its own is given, one per day in turn.
    std::vector<std::shared_ptr<const BoardWriting>> writings;

    void StartLevel() override;
    void CleanTheBoardButton();
    void LevelFinish();
    void Update() override;

    // The writing on the board this level (null before StartLevel).
    const BoardWriting* writing() const { return writing_.get(); }
    bool cleaned() const { return cleaned_; }
    bool wantsUpdate() const override { return true; }

private:
    void Follow(float dt);
    void EndStroke();
    // The counter text shows the kit's number as it formats it.
    void ShowCounter();
    void Clean();

    std::shared_ptr<const BoardWriting> writing_;
    bool buttonPressed_ = false;
    bool cleaned_ = false;
    float shownValue_ = -2;
};
