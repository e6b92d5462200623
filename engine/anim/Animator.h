#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/System.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorStateInfo {
    int nameHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0; // whole part counts loops
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view name) const { return StringToHash(name) == nameHash; }
};

// Drives one figure's state machine. Parameters are set by name or by hash;
// an unknown parameter (or one of another type) is reported once and ignored.
// The animator steps once a frame after routines (AnimatorSystem), in game
// time times `speed`: time advances, then the first transition whose
// conditions hold fires (any-state transitions first, then the current
// state's, in authored order), consuming the triggers it tested. One
// transition per frame; a new state starts at normalized time 0.
class Animator : public Component {
public:
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    void SetController(std::shared_ptr<const AnimatorController> controller);

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v, name); }
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v, name); }
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v, name); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
    bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name), name); }

    void SetBool(int id, bool v, std::string_view name = {});
    void SetInteger(int id, int v, std::string_view name = {});
    void SetFloat(int id, float v, std::string_view name = {});
    void SetTrigger(int id, std::string_view name = {});
    void ResetTrigger(int id, std::string_view name = {});
    bool GetBool(int id, std::string_view name = {}) const;
    int GetInteger(int id, std::string_view name = {}) const;
    float GetFloat(int id, std::string_view name = {}) const;
    bool GetTrigger(int id, std::string_view name = {}) const;
    bool HasParameter(int id) const;

    // Switches to the state at once (normalized time from 0..1); unknown names are reported once.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // For the renderer: the state it poses and how far into it.
    const std::string& currentStateName() const;
    float normalizedTime() const { return normalizedTime_; }

    // One step of dt seconds (already scaled by game time; speed applies here).
    void Step(float dt);

    bool wantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    int Param(int id, AnimatorParameterType type, std::string_view name) const;
    void Report(int id, std::string_view name, const char* what) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitReached(const AnimatorTransition& t, float previous) const;
    void Enter(int state, float normalizedTime);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    int state_ = -1;
    float normalizedTime_ = 0;
    float speed_ = 1.0f;
    bool registered_ = false;
};

// Steps every enabled animator once a frame, after routines.
class AnimatorSystem : public System {
public:
    void AfterRoutines() override;
    void Add(Animator* a);
    void Remove(Animator* a);

private:
    std::vector<Animator*> animators_;
};

} // namespace engine
