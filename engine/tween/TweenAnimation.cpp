/*
 * Turns a list of authored descriptions into live tweens and steers them by id or all together.
 * CreateTweens builds one handle for each description at the same index, and ApplyLocal walks both
 * lists to apply an operation. Calls by id go through ApplyShared to all components of this type
 * on the object, while calls without an id stay within this one. Handles go stale when a tween is
 * killed, so Restart and Play build such a tween again from its description and the values found
 * at that moment.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {

void TweenAnimation::Awake() {
    CreateTweens();
}

void TweenAnimation::OnDestroy() {
    DOKill();
}

void TweenAnimation::CreateTweens() {
    if (created_) return;
    // Set before building, because Build can run a user's setColor; a call back into this
    // component then finds the work marked as done instead of starting it again.
    created_ = true;
    tweens_.assign(animations.size(), Tween{});
    for (std::size_t i = 0; i < animations.size(); ++i) {
        tweens_[i] = Build(i);
        // Pausing stops only the motion: a tween with isFrom has already put its object at the
        // start value inside Build.
        if (!animations[i].autoPlay) tweens_[i].Pause();
    }
}

// Returns an empty handle when there is no transform or a colour accessor is missing. ApplyLocal
// treats that like a killed tween and tries again on the next Restart or Play.
Tween TweenAnimation::Build(std::size_t index) {
    const TweenAnimationDesc& d = animations[index];
    Transform* tr = d.target ? d.target.get() : transform();
    if (!tr) return {};
    Tween t;
    using T = TweenAnimationType;
    switch (d.type) {
    case T::Move:
        // A from-tween ends at the value found now, so that is read before the object jumps to its
        // start. At x = 5 with endValue x = 2 it runs from 2 to 5, or from 7 to 5 when relative.
        // The offset is already in the start, so SetRelative is not called.
        if (d.isFrom) {
            const Vector3 to = tr->position();
            tr->SetPosition(d.relative ? to + d.endValue : d.endValue);
            t = DOMove(tr, to, d.duration);
        } else {
            t = DOMove(tr, d.endValue, d.duration).SetRelative(d.relative);
        }
        break;
    case T::LocalMove:
        if (d.isFrom) {
            const Vector3 to = tr->localPosition();
            tr->SetLocalPosition(d.relative ? to + d.endValue : d.endValue);
            t = DOLocalMove(tr, to, d.duration);
        } else {
            t = DOLocalMove(tr, d.endValue, d.duration).SetRelative(d.relative);
        }
        break;
    case T::Rotate:
    case T::LocalRotate: {
        const bool local = d.type == T::LocalRotate;
        // The rotation to return to is read as a quaternion and tweened as one, without a trip
        // through Euler angles; rotateMode therefore matters only in the other branch.
        if (d.isFrom) {
            const Quaternion to = local ? tr->localRotation() : tr->rotation();
            const Quaternion from = math::Euler(d.endValue);
            if (local)
                tr->SetLocalRotation(from);
            else
                tr->SetRotation(from);
            t = local ? DOLocalRotateQuaternion(tr, to, d.duration) : DORotateQuaternion(tr, to, d.duration);
        } else {
            t = local ? DOLocalRotate(tr, d.endValue, d.duration, d.rotateMode)
                      : DORotate(tr, d.endValue, d.duration, d.rotateMode);
            t.SetRelative(d.relative);
        }
        break;
    }
    case T::Scale: {
        // With uniformScale and endFloat 2 the end is 2 on each axis and endValue is not used.
        const Vector3 end = d.uniformScale ? Vector3(d.endFloat) : d.endValue;
        if (d.isFrom) {
            const Vector3 to = tr->localScale();
            tr->SetLocalScale(d.relative ? to + end : end);
            t = DOScale(tr, to, d.duration);
        } else {
            t = DOScale(tr, end, d.duration).SetRelative(d.relative);
        }
        break;
    }
    // Punches and shakes read endValue as strength and ignore isFrom and relative. Mind the
    // argument order: punches take strength before duration, shakes the reverse.
    case T::PunchPosition:
        t = DOPunchPosition(tr, d.endValue, d.duration, d.vibrato, d.elasticity);
        break;
    case T::PunchRotation:
        t = DOPunchRotation(tr, d.endValue, d.duration, d.vibrato, d.elasticity);
        break;
    case T::PunchScale:
        t = DOPunchScale(tr, d.endValue, d.duration, d.vibrato, d.elasticity);
        break;
    case T::ShakePosition:
        t = DOShakePosition(tr, d.duration, d.endValue, d.vibrato, d.randomness, d.fadeOut);
        break;
    case T::ShakeRotation:
        t = DOShakeRotation(tr, d.duration, d.endValue, d.vibrato, d.randomness, d.fadeOut);
        break;
    case T::ShakeScale:
        t = DOShakeScale(tr, d.duration, d.endValue, d.vibrato, d.randomness, d.fadeOut);
        break;
    case T::Fade:
    case T::Color: {
        if (!d.getColor || !d.setColor) {
            Log::Warning("TweenAnimation: '" + d.id + "' needs a colour to act on (getColor/setColor)", this);
            return {};
        }
        // Copies for the lambdas to capture, so the running tween does not depend on the
        // description staying where it is in the vector.
        auto get = d.getColor;
        auto set = d.setColor;
        if (d.type == T::Fade) {
            // Read before the start alpha is written, since a from-tween has to end here.
            const float current = get().a;
            if (d.isFrom) {
                Color c = get();
                c.a = d.endFloat;
                set(c);
            }
            t = Tweens::To<float>([get] { return get().a; },
                                  [get, set](float a) {
                                      // Reads the whole colour again on each step and replaces
                                      // only alpha, so changes made to red, green or blue
                                      // meanwhile are kept.
                                      Color c = get();
                                      c.a = a;
                                      set(c);
                                  },
                                  d.isFrom ? current : d.endFloat, d.duration);
        } else {
            const Color current = get();
            if (d.isFrom) set(d.endColor);
            t = Tweens::To<Color>(get, set, d.isFrom ? current : d.endColor, d.duration);
        }
        // The colour's owner is this object: the tween dies with it.
        t.SetTarget(gameObject());
        break;
    }
    }
    if (!t.IsActive()) return t;
    // For punches and shakes the default OutQuad counts as no choice, and the ease their DO call
    // gave them stays. Any other ease, or a curve, replaces it; the remaining types take d.ease as
    // written.
    const bool keepsEase = d.type != T::PunchPosition && d.type != T::PunchRotation &&
                           d.type != T::PunchScale && d.type != T::ShakePosition &&
                           d.type != T::ShakeRotation && d.type != T::ShakeScale;
    if (d.curve)
        t.SetEase(*d.curve);
    else if (keepsEase || d.ease != Ease::OutQuad)
        t.SetEase(d.ease);
    t.SetDelay(d.delay).SetLoops(d.loops, d.loopType).SetUpdate(d.ignoreTimeScale).SetAutoKill(d.autoKill);
    if (!d.id.empty()) t.SetId(d.id);
    if (d.onStart) t.OnStart(d.onStart);
    if (d.onComplete) t.OnComplete(d.onComplete);
    return t;
}

// With any set the id is ignored; otherwise each description with that id is handled, duplicates
// included. Building first lets this work before Awake.
void TweenAnimation::ApplyLocal(std::string_view id, bool any, Op op) {
    CreateTweens();
    for (std::size_t i = 0; i < animations.size(); ++i) {
        if (!any && animations[i].id != id) continue;
        Tween& t = tweens_[i];
        switch (op) {
        case Op::Restart:
            // A finished tween with autoKill on is gone by now, so it is built anew; one kept
            // alive is rewound instead, delay included.
            if (!t.IsActive()) {
                t = Build(i);
                t.Play();
            } else {
                t.Restart();
            }
            break;
        case Op::Play:
            // A finished tween kept by autoKill = false is still active, so Play only sets its
            // playing flag; Restart is what rewinds it.
            if (!t.IsActive()) t = Build(i);
            t.Play();
            break;
        // Pause, Complete and Kill build nothing for a dead tween; on a stale handle they do
        // nothing.
        case Op::Pause:
            t.Pause();
            break;
        case Op::Complete:
            t.Complete();
            break;
        case Op::Kill:
            t.Kill();
            break;
        }
    }
}

void TweenAnimation::ApplyShared(std::string_view id, Op op) {
    GameObject* go = gameObject();
    if (!go) {
        ApplyLocal(id, false, op);
        return;
    }
    // This component is reached through the list as well. The call must be ApplyLocal, since
    // ApplyShared would send it round the same components without end.
    for (TweenAnimation* a : go->GetComponents<TweenAnimation>())
        a->ApplyLocal(id, false, op);
}

// An id that matches nothing is passed over without a warning, here and in the other calls by id.
void TweenAnimation::DORestartById(std::string_view id) {
    ApplyShared(id, Op::Restart);
}
void TweenAnimation::DOPlayById(std::string_view id) {
    ApplyShared(id, Op::Play);
}
void TweenAnimation::DOPauseById(std::string_view id) {
    ApplyShared(id, Op::Pause);
}
void TweenAnimation::DOCompleteById(std::string_view id) {
    ApplyShared(id, Op::Complete);
}
void TweenAnimation::DOKillById(std::string_view id) {
    ApplyShared(id, Op::Kill);
}
void TweenAnimation::DORestart() {
    ApplyLocal({}, true, Op::Restart);
}
void TweenAnimation::DOPlay() {
    ApplyLocal({}, true, Op::Play);
}
void TweenAnimation::DOPause() {
    ApplyLocal({}, true, Op::Pause);
}
// Goes over the handles directly rather than through ApplyLocal, which would first build tweens
// just to kill them; OnDestroy relies on this. The descriptions remain, so a later DOPlay can
// build the tweens again.
void TweenAnimation::DOKill() {
    for (Tween& t : tweens_)
        t.Kill();
}

Tween TweenAnimation::GetTween(std::string_view id) const {
    // Dead tweens are skipped, so with a repeated id a later live one can be returned. Nothing is
    // built here, and tweens_ is empty before CreateTweens, hence the second bound.
    for (std::size_t i = 0; i < animations.size() && i < tweens_.size(); ++i)
        if (animations[i].id == id && tweens_[i].IsActive()) return tweens_[i];
    return {};
}

} // namespace engine
