/*
 * Resolves a slot-and-serial handle to the live tween core and carries out setup, control and
 * queries on it. The core is looked up again for each operation rather than kept; when the lookup
 * fails, setters and controls do nothing and queries return false or zero. Setters store fields
 * the core reads later, while Complete and Goto move its time at once, which can run callbacks and
 * kill it. The Sequence methods place children and callbacks on a timeline, and work only until
 * that sequence starts.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenSystem.h"

#include <cmath>

namespace engine {

namespace {
// Controls of a nested tween belong to its sequence.
bool Controllable(const detail::TweenCore* c, const char* what) {
    // A dead handle is refused silently; only a nested tween logs, because there the caller holds
    // a live tween it may not steer.
    if (!c) return false;
    if (c->parent) {
        Log::Warning("Tween: " + std::string(what) +
                     " ignored on a tween inside a sequence; control the sequence");
        return false;
    }
    return true;
}
} // namespace

// Serial 0 marks a handle that never had a tween. With no current runtime or no TweenSystem the
// result is null as well, so callers need a single null check.
detail::TweenCore* Tween::core() const {
    if (serial_ == 0 || !Runtime::HasCurrent()) return nullptr;
    TweenSystem* system = Runtime::Current().FindSystem<TweenSystem>();
    return system ? system->Resolve(slot_, serial_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* c = core()) {
        c->ease = ease;
        // Drops a curve set earlier, so the named ease is the only easing left.
        c->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto* c = core()) {
        c->ease = ease;
        c->curve.reset();
        // One argument fills both fields, so the caller need not know whether the ease works with
        // an overshoot or an amplitude.
        c->easeParams.overshoot = overshootOrAmplitude;
        c->easeParams.amplitude = overshootOrAmplitude;
        c->easeParams.period = period;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    // The tween gets its own immutable copy; later edits to the caller's curve do not reach it.
    if (auto* c = core()) c->curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* c = core()) c->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = core()) {
        // Zero becomes one play and any negative count is stored as -1, so -5 and -1 mean the
        // same.
        if (loops == 0) loops = 1;
        // Catches a count set after nesting; Nestable catches one set before.
        if (loops < 0 && c->parent) {
            Log::Warning("Tween: infinite loops inside a sequence are not allowed; playing once");
            loops = 1;
        }
        c->loops = loops < 0 ? -1 : loops;
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (auto* c = core()) {
        c->hasStringId = true;
        c->stringId = std::move(id);
    }
    return *this;
}

Tween& Tween::SetId(int id) {
    if (auto* c = core()) {
        // The flag, not the value, says that an id is set, so 0 is a usable id. String and int ids
        // are stored side by side.
        c->hasIntId = true;
        c->intId = id;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto* c = core()) c->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* c = core()) c->relative = relative;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto* c = core()) {
        // Records whether there is a target to watch at all; passing null unties the tween again.
        c->hasTarget = target != nullptr;
        c->target = Ref<Object>(target);
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* c = core()) c->autoKill = autoKill;
    return *this;
}

// Each callback setter replaces the function stored before it; callbacks do not add up.
Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto* c = core()) c->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* c = core()) c->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (auto* c = core()) c->onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* c = core()) c->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto* c = core()) c->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    auto* c = core();
    if (!Controllable(c, "Kill")) return;
    if (complete) Complete();
    // Complete can auto-kill the tween or run a callback that does, so the core is looked up again
    // instead of using the old pointer.
    if ((c = core())) c->system->Kill(c);
}

void Tween::Complete() {
    auto* c = core();
    // Controllable must come first: it rejects null before c->complete is read. A tween already
    // complete is left alone, so OnComplete does not run twice.
    if (!Controllable(c, "Complete") || c->complete) return;
    if (c->TargetDead()) {
        c->system->Kill(c, true);
        return;
    }
    // Counts the delay as served; otherwise AdvanceAny would still wait it out if the tween is
    // kept and played on.
    c->delayElapsed = c->delay;
    if (c->infinite()) {
        // Never ends by itself: finish at the end of the loop it is in.
        const double end = c->duration > 0 ? (std::floor(c->elapsed / c->duration) + 1) * c->duration : 0.0;
        // The last argument stops MoveTo from finishing the tween, so the steps of Finish follow
        // here by hand. killed is tested between them because the payload or a callback may kill
        // the tween.
        c->MoveTo(end, true, false);
        if (c->killed) return;
        c->complete = true;
        if (c->payload) c->payload();
        if (!c->killed && c->onComplete) c->onComplete();
        if (!c->killed && c->autoKill) c->system->Kill(c);
        return;
    }
    // The quiet move skips OnStart, OnStepComplete and OnUpdate, but the last argument still lets
    // the tween finish.
    c->MoveTo(c->TotalDuration(), true, true);
}

void Tween::Pause() {
    if (auto* c = core(); Controllable(c, "Pause")) c->playing = false;
}

void Tween::Play() {
    if (auto* c = core(); Controllable(c, "Play")) c->playing = true;
}

void Tween::TogglePause() {
    if (auto* c = core(); Controllable(c, "TogglePause")) c->playing = !c->playing;
}

// Rewind leaves the started flag set, so OnStart does not run a second time for a tween that had
// already started.
void Tween::Restart(bool includeDelay) {
    auto* c = core();
    if (!Controllable(c, "Restart")) return;
    c->Rewind();
    if (c->killed) return;
    // A delay already counted in full makes the next advance move the tween at once.
    c->delayElapsed = includeDelay ? 0 : c->delay;
    c->playing = true;
}

// Negative times become 0 and MoveTo limits the upper end. The move is quiet, yet landing on the
// end still finishes the tween.
void Tween::Goto(float seconds, bool andPlay) {
    auto* c = core();
    if (!Controllable(c, "Goto")) return;
    c->delayElapsed = c->delay;
    c->MoveTo(std::max(0.0f, seconds), true, true);
    // Finishing may have killed the tween, hence the second lookup.
    if ((c = core())) c->playing = andPlay;
}

bool Tween::IsActive() const {
    return core() != nullptr;
}

bool Tween::IsPlaying() const {
    const auto* c = core();
    return c && c->playing && !c->complete;
}

bool Tween::IsComplete() const {
    const auto* c = core();
    return c && c->complete;
}

float Tween::Elapsed(bool includeLoops) const {
    const auto* c = core();
    if (!c) return 0;
    // A length of zero has no loops to divide by, so fmod is avoided.
    if (includeLoops || c->duration <= 0) return static_cast<float>(c->elapsed);
    // At the end fmod would give 0: with 3 loops of 2 seconds, elapsed is 6 and the remainder 0,
    // while the last loop in fact stands at 2.
    if (c->complete) return static_cast<float>(c->duration);
    return static_cast<float>(std::fmod(c->elapsed, c->duration));
}

float Tween::Duration(bool includeLoops) const {
    const auto* c = core();
    if (!c) return 0;
    return static_cast<float>(includeLoops ? c->TotalDuration() : c->duration);
}

int Tween::CompletedLoops() const {
    const auto* c = core();
    return c ? c->completedLoops : 0;
}

wait::Until Tween::WaitForCompletion() const {
    // The condition holds a copy of the handle, so the wait outlives the caller's variable.
    // Testing for a dead tween too keeps a killed one from blocking the routine forever.
    const Tween self = *this;
    return wait::Until([self] { return !self.IsActive() || self.IsComplete(); });
}

// ---------------------------------------------------------------- Sequence

namespace {
// Gives null for a dead handle or another kind of tween, and with a warning once the sequence has
// started. The cast pointer is used only after the kind check.
detail::SequenceCore* Buildable(detail::TweenCore* c, const char* what) {
    if (!c) return nullptr;
    auto* seq = static_cast<detail::SequenceCore*>(c);
    if (c->kind != detail::TweenCore::Kind::Sequence) return nullptr;
    if (c->started) {
        Log::Warning("Tween: " + std::string(what) + " ignored: the sequence has already started");
        return nullptr;
    }
    return seq;
}

// The refusals come before any change, so a rejected child stays as it was and is not taken out of
// the top-level update.
detail::TweenCore* Nestable(detail::SequenceCore* seq, detail::TweenCore* child) {
    if (!child) {
        Log::Warning("Tween: cannot add a dead tween to a sequence");
        return nullptr;
    }
    if (child == seq || child->parent) {
        Log::Warning("Tween: a tween can be in one sequence only, once");
        return nullptr;
    }
    if (child->started) {
        Log::Warning("Tween: a tween that has already started cannot join a sequence");
        return nullptr;
    }
    if (child->infinite()) {
        Log::Warning("Tween: infinite loops inside a sequence are not allowed; playing once");
        child->loops = 1;
    }
    // It leaves the top-level update at the end of the frame's pass.
    child->system->NoteNested();
    return child;
}
} // namespace

Sequence& Sequence::Append(Tween tween) {
    auto* seq = Buildable(core(), "Append");
    if (!seq) return *this;
    if (auto* child = Nestable(seq, tween.core())) {
        // Taken before AddChild, which recomputes the duration. Appending 3 seconds to a 2-second
        // sequence starts the child at 2 and makes the length 5; a following Join also starts at
        // 2.
        seq->lastStart = seq->duration;
        seq->AddChild(child, seq->duration);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* seq = Buildable(core(), "AppendInterval")) {
        // extent is the minimum length RecomputeDuration begins with, so an empty stretch at the
        // end survives. lastStart stays, and Join still lines up with the last tween.
        seq->extent = seq->duration + std::max(0.0f, seconds);
        seq->RecomputeDuration();
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* seq = Buildable(core(), "AppendCallback")) seq->AddCallback(seq->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    auto* seq = Buildable(core(), "Join");
    if (!seq) return *this;
    // The sequence grows only if the child reaches past its end: with lastStart 2 and length 5,
    // joining 4 seconds gives 6, joining 1 second leaves 5.
    if (auto* child = Nestable(seq, tween.core())) seq->AddChild(child, seq->lastStart);
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    auto* seq = Buildable(core(), "Insert");
    if (!seq) return *this;
    if (auto* child = Nestable(seq, tween.core())) {
        // Remembered so that a following Join starts together with the inserted tween.
        seq->lastStart = std::max(0.0f, atTime);
        seq->AddChild(child, seq->lastStart);
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (auto* seq = Buildable(core(), "InsertCallback"))
        seq->AddCallback(std::max(0.0f, atTime), std::move(callback));
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    auto* seq = Buildable(core(), "Prepend");
    if (!seq) return *this;
    if (auto* child = Nestable(seq, tween.core())) {
        // Shifting must come before AddChild, or the new child would move as well. With a 1-second
        // child, entries at 0 and 2 go to 1 and 3, and the child takes 0.
        seq->ShiftAll(child->TotalWithDelay());
        seq->lastStart = 0;
        seq->AddChild(child, 0);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    // ShiftAll moves lastStart along with the entries, so a later Join still meets the same tween.
    if (auto* seq = Buildable(core(), "PrependInterval")) seq->ShiftAll(std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    // Moves nothing else. AddCallback inserts behind callbacks already at 0, so two of these run
    // in call order when playing forward.
    if (auto* seq = Buildable(core(), "PrependCallback")) seq->AddCallback(0, std::move(callback));
    return *this;
}

} // namespace engine
