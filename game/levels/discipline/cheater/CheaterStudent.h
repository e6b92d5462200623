#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <string>

class FindTheCheaterLevel;
class StudentModel;

// A desk in the exam room and the pupil writing at it. Now and then the
// level makes it cheat: it leans to a neighbour's paper and, from 0.3 s into
// the cheat, its detect collider is on the cheating layer, where the
// teacher's aim can find it. A cheat that runs its time out unnoticed tells
// the level; the timer stands still while the teacher's aim holds it.
class CheaterStudent : public engine::Component {
public:
    static constexpr int kCheatingLayer = 8;
    static constexpr const char* kCheatingLayerName = "Cheating";
    static constexpr float kLeanDelay = 0.5f;
    static constexpr float kLeanSeconds = 0.5f;
    static constexpr float kBubbleSeconds = 0.8f;
    static constexpr float kDetectableAfter = 0.3f;
    static constexpr float kLean = 0.2f;
    static constexpr float kBubbleLean = -0.5f;

    engine::Ref<engine::Transform> modelPos;
    engine::Ref<StudentModel> model;
    engine::Tween cheatingDurationTween;
    engine::Ref<FindTheCheaterLevel> level;
    bool isCheating = false;
    engine::Ref<engine::GameObject> detectCollider;
    std::string cheatingLayer = kCheatingLayerName;
    bool Left = false;
    bool Right = false;
    engine::Ref<engine::GameObject> talkingBubble;

    void StartWriting();
    void StartCheating(float duration);
    // The aim holds the cheater: its cheat timer stands still.
    void GettingCaught();
    // The aim left it: the cheat timer runs on.
    void ContinueCheeting();
    void GotCaught();

    // The side it leans to: -1 left, 1 right.
    int side() const { return side_; }
    bool caught() const { return caught_; }

    bool wantsUpdate() const override { return false; }

private:
    void Lean(int direction, float delay);
    int side_ = -1;
    bool caught_ = false;
};
