#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
} // namespace engine
class SpotTheFightingLevel;
class StudentModel;

// One pupil of a chatting pair in the playground.
class SpotTheFightStudent : public engine::Component {
public:
    engine::Ref<engine::Transform> modelPos;
    engine::Ref<StudentModel> model;

    bool wantsUpdate() const override { return false; }
};

// Two pupils who chat and, when the level says so, fight. While they fight
// the pair's trigger is on: the spotlight (tagged "Player") entering it
// catches the fight. A fight that runs its time out stops by itself and
// tells the level.
class FightStudentPair : public engine::Component {
public:
    static constexpr const char* kSpotlightTag = "Player";

    engine::Ref<SpotTheFightingLevel> level;
    engine::Ref<SpotTheFightStudent> spotTheFightStudent1;
    engine::Ref<SpotTheFightStudent> spotTheFightStudent2;
    engine::Ref<engine::Collider> collider;
    engine::Tween fightingDurationTween;
    bool isFighting = false;

    void StartFighting(float duration);
    void StopFighting();

    void OnTriggerEnter(engine::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};
