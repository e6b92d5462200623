#include "engine/tween/TweenCore.h"

#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {
// Number of UTF-8 code points and the byte offset of the n-th one.
std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}
std::size_t ByteOffset(const std::string& s, std::size_t codePoint) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (seen == codePoint) return i;
            ++seen;
        }
    }
    return s.size();
}
} // namespace

std::string TweenTraits<std::string>::Lerp(const std::string& a, const std::string& b, float t) {
    const std::size_t total = CodePoints(b);
    const auto shown = static_cast<std::size_t>(std::clamp(std::floor(t * total + 1e-4), 0.0, double(total)));
    std::string out = b.substr(0, ByteOffset(b, shown));
    // The rest of the start text stays in place until it is typed over.
    if (CodePoints(a) > shown) out += a.substr(ByteOffset(a, shown));
    return out;
}

// ---------------------------------------------------------------- TweenCore

void TweenCore::AdvanceAny(double dt) {
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    MoveTo(elapsed + dt, false, true);
}

bool TweenCore::FireStart(bool quiet) {
    started = true;
    Startup();
    if (!killed && !quiet && onStart) onStart();
    return !killed;
}

inline void TweenCore::LoopAt(double to, double total, int& loop, double& t) const {
    t = 1.0;
    if (duration <= 0) {
        loop = infinite() ? 0 : std::max(0, loops - 1);
    } else if (to >= total) {
        loop = loops - 1;
    } else {
        // `to` is not negative here, so truncation is the floor (and no libm call).
        loop = static_cast<int>(to / duration);
        t = (to - loop * duration) / duration;
    }
}

void TweenCore::MoveTo(double to, bool quiet, bool fireComplete) {
    if (killed) return;
    if (TargetDead()) {
        // Its target is gone: nothing of it may run any more, not even OnKill.
        system->Kill(this, true);
        return;
    }
    const double total = TotalDuration();
    to = std::clamp(to, 0.0, total);
    const bool starting = !started;
    if (starting && !FireStart(quiet)) return;
    const double from = elapsed;
    if (complete && from >= total && to >= total) return;
    elapsed = to;
    if (to < total) complete = false;

    // The pose reads the length as it is now (OnStart may have changed it).
    const double poseTotal = starting ? TotalDuration() : total;
    int loop = 0;
    double t = 1.0;
    LoopAt(to, poseTotal, loop, t);
    if (kind == Kind::Tweener)
        ApplyLoop(loop, t);
    else if (kind == Kind::Sequence)
        MoveContent(from, to, quiet);
    if (killed) return;

    // Loops finished so far: a tween at its end (or of no length) has done
    // them all (one for an endless one); else the loop it is in.
    int loopsDone = 0;
    if (duration <= 0 || to >= total)
        loopsDone = infinite() ? 1 : loops;
    else
        loopsDone = poseTotal == total ? loop : static_cast<int>(to / duration);
    const int before = completedLoops;
    completedLoops = loopsDone;
    if (!quiet && onStepComplete)
        for (int i = before; i < loopsDone && !killed; ++i)
            onStepComplete();
    if (!killed && !quiet && onUpdate) onUpdate();
    if (!killed && fireComplete) FinishIfDone();
}

void TweenCore::Finish() {
    complete = true;
    if (payload) payload();
    if (!killed && onComplete) onComplete();
    if (!killed && autoKill && !parent) system->Kill(this);
}

void TweenCore::Rewind() {
    delayElapsed = 0;
    completedLoops = 0;
    complete = false;
    if (!started) {
        elapsed = 0;
        return;
    }
    const double from = elapsed;
    elapsed = 0;
    MoveContent(from, 0, true);
}

bool TweenCore::AdvanceSequenceSteady(double dt) {
    // A plain sequence (one loop, linear, no per-move callbacks) in the middle
    // of its run: MoveTo and MoveContent come down to one span of its own
    // time, so this is the same move without their general cases.
    auto* self = static_cast<SequenceCore*>(this);
    const double from = elapsed;
    const double to = from + dt;
    if (loops != 1 || curve || ease != Ease::Linear || self->freshLoop_ || complete || onUpdate ||
        onStepComplete || !(dt >= 0 && to < duration) || TargetDead())
        return false;
    elapsed = to;
    self->RenderSpan(from, to, false, false);
    if (!killed) completedLoops = 0;
    return true;
}

void TweenCore::SetNestedPosition(double position, bool quiet) {
    const double local = position - delay;
    if (local < 0) {
        // Before its slot: shows its start pose once it has one.
        if (started && elapsed > 0) MoveTo(0, true, false);
        return;
    }
    if (!quiet && kind == Kind::Tweener && started && !killed && duration > 0 && PoseSteady(local)) return;
    MoveTo(local, quiet, !quiet);
}

void TweenCore::MoveContent(double /*from*/, double to, bool /*quiet*/) {
    if (kind != Kind::Tweener) return;
    int loop = 0;
    double t = 1.0;
    LoopAt(to, TotalDuration(), loop, t);
    ApplyLoop(loop, t);
}

// ---------------------------------------------------------------- SequenceCore

SequenceCore::~SequenceCore() = default;

void SequenceCore::Startup() {
    freshLoop_ = true;
}

void SequenceCore::AddChild(TweenCore* child, double start) {
    child->parent = this;
    // Kept in start order (stable), so posing forward lets later tweens win.
    auto it = std::upper_bound(children.begin(), children.end(), start,
                               [](double s, const Child& c) { return s < c.start; });
    children.insert(it, Child{child, start});
    RecomputeDuration();
}

void SequenceCore::AddCallback(double time, std::function<void()> fn) {
    auto it = std::upper_bound(callbacks.begin(), callbacks.end(), time,
                               [](double t, const Callback& c) { return t < c.time; });
    callbacks.insert(it, Callback{time, std::move(fn)});
    RecomputeDuration();
}

void SequenceCore::ShiftAll(double by) {
    for (Child& c : children)
        c.start += by;
    for (Callback& c : callbacks)
        c.time += by;
    extent += by;
    lastStart += by;
    RecomputeDuration();
}

void SequenceCore::RecomputeDuration() {
    double d = extent;
    for (const Child& c : children)
        d = std::max(d, c.start + c.core->TotalWithDelay());
    for (const Callback& c : callbacks)
        d = std::max(d, c.time);
    duration = d;
}

void SequenceCore::PoseChildren(double time, bool forward, bool quiet) {
    const std::size_t n = children.size();
    for (std::size_t k = 0; k < n && !killed; ++k) {
        TweenCore* c = children[forward ? k : n - 1 - k].core;
        if (c->killed) continue;
        const double start = children[forward ? k : n - 1 - k].start;
        if (time < start && !c->started) continue;
        c->SetNestedPosition(std::min(time - start, c->TotalWithDelay()), quiet);
    }
}

void SequenceCore::RenderSpan(double from, double to, bool includeFrom, bool quiet) {
    const bool forward = to >= from;
    if (!quiet) {
        const std::size_t n = callbacks.size();
        for (std::size_t k = 0; k < n && !killed; ++k) {
            const Callback& cb = callbacks[forward ? k : n - 1 - k];
            const bool crossed = forward
                                     ? (cb.time > from || (includeFrom && cb.time == from)) && cb.time <= to
                                     : (cb.time < from || (includeFrom && cb.time == from)) && cb.time >= to;
            if (!crossed) continue;
            // Everything nested stands exactly at the callback's time when it runs.
            PoseChildren(cb.time, forward, quiet);
            if (killed) return;
            auto fn = cb.fn; // the callback may grow the list
            if (fn) fn();
        }
    }
    if (!killed) PoseChildren(to, forward, quiet);
}

double SequenceCore::LocalTime(double elapsedTime, int& loop) const {
    const double total = TotalDuration();
    double local = 0;
    if (elapsedTime >= total) {
        loop = loops - 1;
        local = duration;
    } else {
        loop = static_cast<int>(std::floor(elapsedTime / duration));
        local = elapsedTime - loop * duration;
    }
    const double t = SequenceTime(local);
    return loopType == LoopType::Yoyo && (loop % 2) == 1 ? duration - t : t;
}

double SequenceCore::SequenceTime(double local) const {
    // Linear keeps double precision, so nested tweens land exactly on their slots.
    if (!curve && ease == Ease::Linear) return local;
    return EasedProgress(static_cast<float>(local / duration)) * duration;
}

void SequenceCore::MoveContent(double from, double to, bool quiet) {
    if (duration <= 0) {
        if (freshLoop_) RenderSpan(0, 0, true, quiet);
        freshLoop_ = false;
        return;
    }
    if (to < from) {
        // Going back (Goto, Rewind): pose only, no callbacks.
        int loop = 0;
        PoseChildren(LocalTime(to, loop), false, true);
        freshLoop_ = to <= 0;
        return;
    }
    double cur = from;
    for (;;) {
        int loop = 0;
        double localFrom = 0;
        if (freshLoop_) {
            loop = static_cast<int>(std::llround(cur / duration));
        } else {
            loop = std::max(0, static_cast<int>(std::ceil(cur / duration)) - 1);
            localFrom = cur - loop * duration;
        }
        const double loopEnd = (loop + 1) * duration;
        const double localTo = std::min(to, loopEnd) - loop * duration;
        const bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
        auto seqTime = [&](double local) {
            const double t = SequenceTime(local);
            return backwards ? duration - t : t;
        };
        const bool fresh = freshLoop_;
        freshLoop_ = false;
        RenderSpan(seqTime(localFrom), seqTime(localTo), fresh, quiet);
        if (killed) return;
        const bool lastLoop = !infinite() && loop + 1 >= loops;
        if (to <= loopEnd || lastLoop) break;
        cur = loopEnd;
        if (loopType != LoopType::Yoyo) PoseChildren(0, false, true);
        freshLoop_ = true;
    }
}

} // namespace engine::detail
