/*
 * Keeps each tween core in a slot and gives out handles made of a slot index and a serial, so a
 * handle to a freed and reused slot stops resolving. The per-frame pass walks the list of active
 * slots and advances the running top-level tweens; sequences move their own children. Killing only
 * marks a core and raises a garbage flag, and the memory is released after the pass, so a callback
 * may kill the very tween that is running it. Control by id or target goes through one shared loop
 * that hands out handles.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Process-wide, so a handle from another runtime never matches a slot here.
std::uint32_t NextSerial() {
    static std::atomic<std::uint32_t> next{0};
    std::uint32_t s = ++next;
    // The counter wraps to 0 after 4294967295, and 0 is the serial of a free slot, so it is
    // skipped.
    while (s == 0)
        s = ++next;
    return s;
}

bool HasId(const detail::TweenCore& c, std::string_view id) {
    return c.hasStringId && c.stringId == id;
}
// intId is 0 by default, so the flag is what tells a tween with id 0 from one without an int id.
bool HasId(const detail::TweenCore& c, int id) {
    return c.hasIntId && c.intId == id;
}
// A null target matches nothing, rather than every tween that has no target.
bool HasTarget(const detail::TweenCore& c, const Object* target) {
    return target && c.hasTarget && c.target.get() == target;
}
} // namespace

TweenSystem::TweenSystem() = default;

TweenSystem::~TweenSystem() {
    // Children are owned by their slots like everything else; drop them all at once.
    slots_.clear();
}

Tween TweenSystem::Add(std::unique_ptr<detail::TweenCore> core) {
    std::uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        // The slot freed last is reused first; slots_ grows only when none is free.
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    const std::uint32_t serial = NextSerial();
    core->system = this;
    // The core repeats its slot and serial so that ForEachTopLevel can build a handle from the
    // core alone.
    core->slot = slot;
    core->serial = serial;
    // These defaults overwrite whatever the core held, so per-tween settings must come after Add.
    // Sequences are left out and keep the linear ease set by their constructor.
    if (core->kind == detail::TweenCore::Kind::Tweener) {
        core->ease = defaultEase;
        core->loopType = defaultLoopType;
    }
    slots_[slot].core = std::move(core);
    slots_[slot].serial = serial;
    // This may reallocate active_, and emplace_back above may reallocate slots_, while
    // AfterRoutines is looping; it therefore goes by index, and the cores stay put on the heap.
    active_.push_back(slot);
    return Tween(slot, serial);
}

Sequence TweenSystem::AddSequence() {
    Tween t = Add(std::make_unique<detail::SequenceCore>());
    return Sequence(t.slot_, t.serial_);
}

detail::TweenCore* TweenSystem::Resolve(std::uint32_t slot, std::uint32_t serial) const {
    // Free slots carry serial 0, so a handle with serial 0 must be refused before the comparison.
    if (serial == 0 || slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    if (s.serial != serial || !s.core || s.core->killed) return nullptr;
    return s.core.get();
}

void TweenSystem::Kill(detail::TweenCore* core, bool quiet) {
    if (!core || core->killed) return;
    // Marked before any callback runs, so a second Kill from inside OnKill returns at once and
    // handles to this core no longer resolve. Children are killed before the sequence's own OnKill
    // fires.
    core->killed = true;
    core->playing = false;
    garbage_ = true;
    if (core->kind == detail::TweenCore::Kind::Sequence)
        for (auto& child : static_cast<detail::SequenceCore*>(core)->children)
            Kill(child.core, quiet);
    if (!quiet && core->onKill) {
        // Called through a copy, so the running function survives if the callback replaces onKill.
        auto fn = core->onKill;
        fn();
    }
}

void TweenSystem::AfterRoutines() {
    const double dt = Time::deltaTime();
    const double udt = Time::unscaledDeltaTime();
    updating_ = true;
    // Tweens added from callbacks during this pass first move next frame.
    const std::size_t count = active_.size();
    // active_ can only grow during the pass, since entries are removed in Collect alone, so the
    // count taken at the start stays in range.
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenCore* c = slots_[active_[i]].core.get();
        if (i + 4 < count) {
            // Both hot ends of a tween a few ahead: its first lines and what its kind keeps
            // right after the base (a tweener's setter and values). Only a hint: never faults.
            const char* next = reinterpret_cast<const char*>(slots_[active_[i + 4]].core.get());
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + sizeof(detail::TweenCore));
        }
        // A completed tween that was not killed stays in the list and is passed over here. The
        // parent test covers tweens nested since the last Collect, which would otherwise move
        // twice.
        if (!c || c->killed || c->parent || !c->playing || c->complete) continue;
        c->Advance(c->ignoreTimeScale ? udt : dt);
    }
    updating_ = false;
    if (garbage_) Collect();
}

void TweenSystem::Collect() {
    garbage_ = false;
    std::erase_if(active_, [this](std::uint32_t slot) {
        detail::TweenCore* c = slots_[slot].core.get();
        // A sequence freed earlier in this same sweep has already emptied its children's slots,
        // and a child nested this frame can still be listed.
        if (!c) return true;
        // Tested before killed: a killed child is still pointed to by its parent's list, so it is
        // freed only together with the parent.
        if (c->parent) return true; // moved into a sequence
        if (c->killed) {
            Free(c);
            return true;
        }
        return false;
    });
}

// Children go first, because resetting the sequence's slot destroys the list that names them. The
// slot index is copied out before the core is gone.
void TweenSystem::Free(detail::TweenCore* core) {
    if (core->kind == detail::TweenCore::Kind::Sequence)
        for (auto& child : static_cast<detail::SequenceCore*>(core)->children)
            Free(child.core);
    const std::uint32_t slot = core->slot;
    slots_[slot].serial = 0;
    slots_[slot].core.reset();
    freeSlots_.push_back(slot);
}

template <class Pred, class Action> int TweenSystem::ForEachTopLevel(Pred pred, Action action) {
    int n = 0;
    // By index over the count at the start: callbacks may add tweens.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenCore* c = slots_[active_[i]].core.get();
        if (!c || c->killed || c->parent || !pred(*c)) continue;
        action(Tween(c->slot, c->serial));
        // Counts matches, not changes: pausing three tweens of which one is already paused gives
        // 3.
        ++n;
    }
    return n;
}

template <class Pred> bool TweenSystem::AnyPlaying(Pred pred) const {
    for (std::uint32_t slot : active_) {
        const detail::TweenCore* c = slots_[slot].core.get();
        // The playing flag is not tested, so a paused tween counts too, unlike in
        // TotalPlayingTweens.
        if (c && !c->killed && !c->parent && !c->complete && !c->TargetDead() && pred(*c)) return true;
    }
    return false;
}

int TweenSystem::KillAll(bool complete) {
    return ForEachTopLevel([](const auto&) { return true; }, [complete](Tween t) { t.Kill(complete); });
}
int TweenSystem::Kill(std::string_view id, bool complete) {
    return ForEachTopLevel([id](const auto& c) { return HasId(c, id); },
                           [complete](Tween t) { t.Kill(complete); });
}
int TweenSystem::Kill(int id, bool complete) {
    return ForEachTopLevel([id](const auto& c) { return HasId(c, id); },
                           [complete](Tween t) { t.Kill(complete); });
}
int TweenSystem::Kill(const Object* target, bool complete) {
    return ForEachTopLevel([target](const auto& c) { return HasTarget(c, target); },
                           [complete](Tween t) { t.Kill(complete); });
}
int TweenSystem::Complete(std::string_view id) {
    return ForEachTopLevel([id](const auto& c) { return HasId(c, id); }, [](Tween t) { t.Complete(); });
}
int TweenSystem::Complete(int id) {
    return ForEachTopLevel([id](const auto& c) { return HasId(c, id); }, [](Tween t) { t.Complete(); });
}
int TweenSystem::Complete(const Object* target) {
    return ForEachTopLevel([target](const auto& c) { return HasTarget(c, target); },
                           [](Tween t) { t.Complete(); });
}
int TweenSystem::Pause(std::string_view id) {
    return ForEachTopLevel([id](const auto& c) { return HasId(c, id); }, [](Tween t) { t.Pause(); });
}
int TweenSystem::Pause(int id) {
    return ForEachTopLevel([id](const auto& c) { return HasId(c, id); }, [](Tween t) { t.Pause(); });
}
int TweenSystem::Pause(const Object* target) {
    return ForEachTopLevel([target](const auto& c) { return HasTarget(c, target); },
                           [](Tween t) { t.Pause(); });
}
int TweenSystem::Play(std::string_view id) {
    return ForEachTopLevel([id](const auto& c) { return HasId(c, id); }, [](Tween t) { t.Play(); });
}
int TweenSystem::Play(int id) {
    return ForEachTopLevel([id](const auto& c) { return HasId(c, id); }, [](Tween t) { t.Play(); });
}
int TweenSystem::Play(const Object* target) {
    return ForEachTopLevel([target](const auto& c) { return HasTarget(c, target); },
                           [](Tween t) { t.Play(); });
}
int TweenSystem::Restart(std::string_view id) {
    return ForEachTopLevel([id](const auto& c) { return HasId(c, id); }, [](Tween t) { t.Restart(); });
}
// Completed tweens that were not killed still match, so they can be restarted; killed ones cannot.
int TweenSystem::Restart(int id) {
    return ForEachTopLevel([id](const auto& c) { return HasId(c, id); }, [](Tween t) { t.Restart(); });
}
int TweenSystem::Restart(const Object* target) {
    return ForEachTopLevel([target](const auto& c) { return HasTarget(c, target); },
                           [](Tween t) { t.Restart(); });
}
int TweenSystem::PauseAll() {
    return ForEachTopLevel([](const auto&) { return true; }, [](Tween t) { t.Pause(); });
}
int TweenSystem::PlayAll() {
    return ForEachTopLevel([](const auto&) { return true; }, [](Tween t) { t.Play(); });
}

bool TweenSystem::IsTweening(std::string_view id) const {
    return AnyPlaying([id](const auto& c) { return HasId(c, id); });
}
bool TweenSystem::IsTweening(int id) const {
    return AnyPlaying([id](const auto& c) { return HasId(c, id); });
}
bool TweenSystem::IsTweening(const Object* target) const {
    return AnyPlaying([target](const auto& c) { return HasTarget(c, target); });
}

int TweenSystem::TotalPlayingTweens() const {
    int n = 0;
    for (std::uint32_t slot : active_) {
        const detail::TweenCore* c = slots_[slot].core.get();
        // The whole condition adds 0 or 1. A tween whose target has died is left out even before
        // it is killed.
        n += c && !c->killed && !c->parent && c->playing && !c->complete && !c->TargetDead();
    }
    return n;
}

int TweenSystem::TotalActiveTweens() const {
    int n = 0;
    for (std::uint32_t slot : active_) {
        const detail::TweenCore* c = slots_[slot].core.get();
        // Paused and completed tweens count until they are killed; a sequence counts as one,
        // however many children it has.
        n += c && !c->killed && !c->parent;
    }
    return n;
}

} // namespace engine
