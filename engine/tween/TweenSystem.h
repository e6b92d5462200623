#pragma once

#include "engine/core/System.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// Runs every tween, sequence and delayed call of the runtime in the
// AfterRoutines phase: game-time ones by Time::deltaTime (frozen at time
// scale 0), real-time ones by Time::unscaledDeltaTime. Tweens update in
// creation order; a tween created during the update (in a callback) first
// moves in the next frame. Killed tweens free their slot after the update.
// Game code normally goes through the Tweens facade.
class TweenSystem : public System {
public:
    TweenSystem();
    ~TweenSystem() override;

    void AfterRoutines() override;

    // Registers a new top-level tween and hands out its handle.
    Tween Add(std::unique_ptr<detail::TweenCore> core);
    Sequence AddSequence();
    detail::TweenCore* Resolve(std::uint32_t slot, std::uint32_t serial) const;

    // Kills: OnKill fires (unless `quiet`), the slot is freed after the update.
    void Kill(detail::TweenCore* core, bool quiet = false);
    // A top-level tween moved into a sequence; it leaves the update list.
    void NoteNested() { garbage_ = true; }

    // Static control over top-level tweens; each returns how many it touched.
    int KillAll(bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int Kill(int id, bool complete = false);
    int Kill(const Object* target, bool complete = false);
    int Complete(std::string_view id);
    int Complete(int id);
    int Complete(const Object* target);
    int Pause(std::string_view id);
    int Pause(int id);
    int Pause(const Object* target);
    int Play(std::string_view id);
    int Play(int id);
    int Play(const Object* target);
    int Restart(std::string_view id);
    int Restart(int id);
    int Restart(const Object* target);
    int PauseAll();
    int PlayAll();
    bool IsTweening(std::string_view id) const;
    bool IsTweening(int id) const;
    bool IsTweening(const Object* target) const;
    int TotalPlayingTweens() const;
    int TotalActiveTweens() const;

    Ease defaultEase = Ease::OutQuad;
    LoopType defaultLoopType = LoopType::Restart;

private:
    struct Slot {
        std::unique_ptr<detail::TweenCore> core;
        std::uint32_t serial = 0;
    };
    template <class Pred, class Action> int ForEachTopLevel(Pred pred, Action action);
    template <class Pred> bool AnyPlaying(Pred pred) const;
    void Collect();
    void Free(detail::TweenCore* core);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> active_; // top-level tweens, creation order
    bool updating_ = false;
    bool garbage_ = false;
};

} // namespace engine
