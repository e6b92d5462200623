#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/level/Level.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class TweenAnimation;
} // namespace engine

// What the three tidy-up levels (pencils, books, geometry box) share: the
// pointer ray, the haptic pulses, the shuffle, and the ending — an optional
// interstitial, the perfect badge for 2.5 s, the teacher's reaction and the
// next level 2 s later, or the hand-back to the school idle mode when the
// level runs inside it. No completion panel and no pay.
class SortingLevel : public Level {
public:
    engine::Ref<engine::TweenAnimation> perfectAnim; // the badge, with a tween "Open"
    engine::AudioClipPtr maleHurrayAudioClip;
    engine::AudioClipPtr femaleHurrayAudioClip;
    engine::AudioClipPtr levelCompleteAudioClip; // not played
    engine::AudioClipPtr perfectAudioClip;
    std::string placeHolder; // placement of the interstitial before the badge

    // Timeline, seconds of real time.
    static constexpr float kAdDelay = 1.35f;
    static constexpr float kPerfectSeconds = 2.5f;
    static constexpr float kNextLevelDelay = 2.0f;
    static constexpr float kHurrayDelay = 1.3f;
    static constexpr float kFaceStep = 0.8f;
    // Thrown pieces land from this high and can be taken this long after.
    static constexpr float kDropHeight = 1.0f;
    static constexpr float kSettleSeconds = 1.5f;
    // A piece in the hand closes this fraction per second of the gap to the finger.
    static constexpr float kFollowRate = 10.0f;
    static constexpr float kFullSoundDelay = 0.5f;
    // A piece flying back (or home): its turn and its move.
    static constexpr float kFlyTurnSeconds = 0.48f;
    static constexpr float kFlyMoveSeconds = 0.5f;
    static constexpr float kGrabAgainAfter = 0.2f;

    // After a visit to the school: the teacher, no bell bar, the shop menu.
    void CheckThatGameComeBackFromSchoolIdle();

    // Fisher-Yates with a fresh generator: for n from the count down to 2,
    // swap entry n - 1 with a drawn entry in [0, n).
    template <class T> static void ShuffleList(std::vector<T>& list) {
        for (int n = static_cast<int>(list.size()); n >= 2; --n)
            std::swap(list[engine::Random::Range(0, n)], list[n - 1]);
    }

    // Starts the ending once; later calls do nothing.
    void ShowAdsPanelAndFinishLevel();
    void LevelFinished();

    // True once the ending has started / once LevelFinished ran.
    bool ending() const { return ending_; }
    bool finished() const { return finished_; }

    // The camera the rays start from: the classroom's main camera, else the
    // scene's main camera (the idle mode has no GameManager).
    static engine::Camera* RayCamera();
    // The ray from that camera through the pointer; false without a camera.
    static bool PointerRay(engine::Ray& ray);
    // A press that lands on a button or panel is the UI's, not the level's.
    static bool PointerOverUi();

    // The pieces follow the finger every frame: press, drag, release, in that order.
    bool wantsUpdate() const override { return true; }
    void Update() override;
    // Shows a holder's or shelf's sparkle and plays it.
    static void ShowSparkle(engine::GameObject* particle);

    static void PopPulse();
    static void PeekPulse();
    static void FailurePulse();

protected:
    // Whether the pieces can be handled now (started, not ending).
    virtual bool Handling() const = 0;
    virtual bool Holding() const = 0;
    virtual void Press() = 0;
    virtual void Drag() = 0;
    virtual void Release() = 0;
    // The step of this frame towards the finger.
    static float FollowStep();
    static void PlaySfx(const engine::AudioClipPtr& clip);
    // `clip` played `seconds` of real time from now while the level lives.
    void PlaySfxLater(const engine::AudioClipPtr& clip, float seconds);

private:
    engine::Routine EndSequence();

    bool ending_ = false;
    bool finished_ = false;
};
