/*
 * Runs the state machine described by a read-only controller. The controller holds the
 * definitions, while each animator keeps its own parameter values, current state and normalized
 * time. Setters only store values; transitions are tested when AnimatorSystem calls Step, which
 * advances time and may enter another state. Play and SetController switch state directly. Indices
 * in values_ match the controller's parameter list, so the two must be replaced together.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Earlier values and progress are dropped, and the defaults are copied in parameter order. A null
// controller leaves state_ at -1, which makes Step return early and the getters fall back to false
// or 0.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    state_ = -1;
    normalizedTime_ = 0;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters())
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    Enter(controller_->defaultState(), 0);
}

void Animator::Report(int id, std::string_view name, const char* what) const {
    const std::string controllerName = controller_ ? controller_->name() : std::string("no controller");
    const std::string label = name.empty() ? "#" + std::to_string(id) : std::string(name);
    // The key joins controller, id and problem, so two animators on the same controller share a
    // single warning.
    Log::WarningOnce("Animator." + controllerName + "." + std::to_string(id) + what,
                     "Animator (" + controllerName + "): " + what + " '" + label + "' ignored", this);
}

// The setters and getters go through here, so a returned index is valid in both parameters() and
// values_ and has the right type.
int Animator::Param(int id, AnimatorParameterType type, std::string_view name) const {
    const int index = controller_ ? controller_->FindParameter(id) : -1;
    if (index < 0) {
        Report(id, name, "unknown parameter");
        return -1;
    }
    if (controller_->parameters()[static_cast<std::size_t>(index)].type != type) {
        Report(id, name, "parameter of another type");
        return -1;
    }
    return index;
}

bool Animator::HasParameter(int id) const {
    return controller_ && controller_->FindParameter(id) >= 0;
}

void Animator::SetBool(int id, bool v, std::string_view name) {
    if (int i = Param(id, AnimatorParameterType::Bool, name); i >= 0)
        values_[static_cast<std::size_t>(i)].b = v;
}

void Animator::SetInteger(int id, int v, std::string_view name) {
    if (int i = Param(id, AnimatorParameterType::Int, name); i >= 0)
        values_[static_cast<std::size_t>(i)].i = v;
}

void Animator::SetFloat(int id, float v, std::string_view name) {
    if (int i = Param(id, AnimatorParameterType::Float, name); i >= 0)
        values_[static_cast<std::size_t>(i)].f = v;
}

// A trigger lives in the same b slot as a Bool and stays set across frames until a firing
// transition tests it or ResetTrigger clears it.
void Animator::SetTrigger(int id, std::string_view name) {
    if (int i = Param(id, AnimatorParameterType::Trigger, name); i >= 0)
        values_[static_cast<std::size_t>(i)].b = true;
}

void Animator::ResetTrigger(int id, std::string_view name) {
    if (int i = Param(id, AnimatorParameterType::Trigger, name); i >= 0)
        values_[static_cast<std::size_t>(i)].b = false;
}

bool Animator::GetBool(int id, std::string_view name) const {
    const int i = Param(id, AnimatorParameterType::Bool, name);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

int Animator::GetInteger(int id, std::string_view name) const {
    const int i = Param(id, AnimatorParameterType::Int, name);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}

float Animator::GetFloat(int id, std::string_view name) const {
    const int i = Param(id, AnimatorParameterType::Float, name);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}

bool Animator::GetTrigger(int id, std::string_view name) const {
    const int i = Param(id, AnimatorParameterType::Trigger, name);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

// Skips exit times and conditions and leaves set triggers alone. Negative times become 0, but
// there is no upper limit.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int state = controller_ ? controller_->FindState(StringToHash(stateName)) : -1;
    if (state < 0) {
        Report(StringToHash(stateName), stateName, "unknown state");
        return;
    }
    Enter(state, std::max(normalizedTime, 0.0f));
}

void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    normalizedTime_ = normalizedTime;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return state_ >= 0 ? controller_->states()[static_cast<std::size_t>(state_)].name : none;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    AnimatorStateInfo info;
    if (state_ < 0) return info;
    const AnimatorStateDef& s = controller_->states()[static_cast<std::size_t>(state_)];
    info.nameHash = info.shortNameHash = s.nameHash;
    info.normalizedTime = normalizedTime_;
    info.length = s.length;
    info.speed = s.speed * speed_;
    info.loop = s.loop;
    return info;
}

// Every condition must hold, so an empty list passes and the exit time alone decides.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter& p = controller_->parameters()[static_cast<std::size_t>(c.parameter)];
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        const float number = p.type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = v.b;
            break;
        case AnimatorConditionMode::IfNot:
            ok = !v.b;
            break;
        case AnimatorConditionMode::Greater:
            ok = number > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = number < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = number == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = number != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitReached(const AnimatorTransition& t, float previous) const {
    if (!t.hasExitTime) return true;
    const AnimatorStateDef& s = controller_->states()[static_cast<std::size_t>(state_)];
    if (s.loop && t.exitTime < 1.0f) {
        // A looping state passes the exit point once per loop.
        const float crossings = std::floor(normalizedTime_ - t.exitTime) - std::floor(previous - t.exitTime);
        // With exitTime 0.9, a step from 1.85 to 1.95 gives floor(1.05) - floor(0.95) = 1 and
        // passes; one from 1.95 to 2.05 gives 0.
        return crossings > 0;
    }
    // Here the transition stays eligible once past the point, so a condition met later can still
    // fire it.
    return normalizedTime_ >= t.exitTime;
}

void Animator::Step(float dt) {
    if (!controller_ || state_ < 0) return;
    const AnimatorStateDef& s = controller_->states()[static_cast<std::size_t>(state_)];
    const float previous = normalizedTime_;
    // A dt of 0.1 at animator speed 1, state speed 2 and length 0.5 adds 0.4. FromJson rejects
    // lengths of 0 or less, so this never divides by zero.
    normalizedTime_ += dt * speed_ * s.speed / s.length;
    // A negative speed can't run a one-shot state back past its start.
    if (!s.loop) normalizedTime_ = std::max(normalizedTime_, 0.0f);

    auto tryFire = [&](int index) {
        const AnimatorTransition& t = controller_->transitions()[static_cast<std::size_t>(index)];
        // Without this, an any-state transition whose Bool stays true would restart its own target
        // every frame.
        if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) return false;
        if (!ExitReached(t, previous) || !ConditionsHold(t)) return false;
        // Cleared only once all checks pass, so a trigger tested by a transition that fails stays
        // set for a later one.
        for (const AnimatorCondition& c : t.conditions)
            if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type ==
                AnimatorParameterType::Trigger)
                values_[static_cast<std::size_t>(c.parameter)].b = false;
        // Time past the exit point isn't carried over into the new state.
        Enter(t.to, 0);
        return true;
    };
    for (int index : controller_->AnyStateTransitions())
        if (tryFire(index)) return;
    for (int index : controller_->TransitionsFrom(state_))
        if (tryFire(index)) return;
}

void Animator::OnEnable() {
    Runtime::Current().GetSystem<AnimatorSystem>().Add(this);
    registered_ = true;
}

void Animator::OnDisable() {
    // The system keeps raw pointers, so a disabled animator has to be taken off its list.
    if (registered_) Runtime::Current().GetSystem<AnimatorSystem>().Remove(this);
    registered_ = false;
}

void AnimatorSystem::AfterRoutines() {
    const float dt = Time::deltaTime();
    for (std::size_t i = 0; i < animators_.size(); ++i)
        animators_[i]->Step(dt);
}

void AnimatorSystem::Add(Animator* a) {
    animators_.push_back(a);
}

// Fills the gap with the last entry instead of shifting the rest: removing a from a, b, c leaves
// c, b. Stepping order isn't kept, and an animator not in the list is ignored.
void AnimatorSystem::Remove(Animator* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    *it = animators_.back();
    animators_.pop_back();
}

} // namespace engine
