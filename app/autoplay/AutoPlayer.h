#pragma once

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "game/progress/ProgressEnums.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class Level;
class ScriptedMediationAds;
namespace engine {
class Button;
}

namespace autoplay {

class AutoPlayer;

// How the automatic player plays one mini-game: called while the level is
// current and no panel asks for a tap; returns true when it tapped something.
// Levels register theirs as they land (by LevelType); the stand-in class has its own.
using LevelPolicy = std::function<bool(Level& level, AutoPlayer& player)>;

// How the automatic player plays a whole scene that is not a classroom level
// (the school): asked first at every decision; returns true when it acted.
using ScenePolicy = std::function<bool(AutoPlayer& player)>;

// What a scene policy reads off the game every frame, driving or only
// watching a replay, so the summary holds the last frame's figures (a sale
// made just before the run ended), not those of the last decision.
using SceneWatch = std::function<void(AutoPlayer& player)>;

class Policies {
public:
    static void Register(LevelType type, LevelPolicy policy);
    // One policy per name; registering a name again replaces it.
    static void RegisterScene(const std::string& name, ScenePolicy policy);
    // One watch per name; registering a name again replaces it.
    static void RegisterWatch(const std::string& name, SceneWatch watch);
    static const LevelPolicy* Find(LevelType type);
    static void Clear();
};

struct Summary {
    int daysPlayed = 0;
    std::map<std::string, int> levelsPlayed; // by LevelType name ("(stand-in)" marked)
    int cash = 0;
    int stars = 0;
    int medals = 0;
    int miniGamesBought = 0; // on the new-game panel (those owned from the start not counted)
    int eventsSent = 0;
    int adsRequested = 0;
    int adsShown = 0;
    int rewardsGranted = 0;
    int warnings = 0;
    std::string deviceTier; // the tier that fired at ad start-up
    double gameSeconds = 0;
    std::string saveProblem;            // empty while the progress is being kept
    std::string stall;                  // what was on screen when play stopped moving, if it did
    std::map<std::string, int> tallies; // what scene policies counted ("school visits", ...)
    std::string Text() const;
};

// Plays the game through the same input a player uses: it finds the button a
// player would press (on screen, not covered) and feeds a pointer press and
// release over it. Decisions use their own seeded generator, so a seed
// repeats a run.
class AutoPlayer : public engine::System {
public:
    AutoPlayer();
    ~AutoPlayer() override;

    // daysToPlay 0: play on for ever (the window, until it closes).
    void Configure(std::uint64_t seed, int daysToPlay);
    // Plays against an ad double whose ads are always there and reward at
    // once, when the game has no ad side of its own (tests). Without it the
    // player meets the game's ads as they are: the stand-in ones, or none at
    // all (then rewards come at once from the facade and count as granted).
    void UseInstantAds();
    bool Done() const;
    Summary summary() const;

    // Seconds of real time between decisions (a player's pace).
    double thinkInterval = 0.3;
    // Chance of stopping the multiplier arrow instead of the plain claim.
    double multiplyChance = 0.35;
    // Chance of marking a stand-in sum correctly.
    double accuracy = 0.85;
    // Seconds of game time without progress (a new level, a finished one,
    // cash, stars or the day) after which the run is reported stalled.
    double stallSeconds = 240.0;

    // Set once play stopped moving: what was on screen then.
    bool stalled() const;
    // False while a replay feeds the taps: the player then only watches and counts.
    bool driving = true;

    // Presses the button if it is on screen and nothing covers it (the
    // release follows next frame). A tap counts only when the button reacts:
    // one that did not (covered in between, gone) is tried again at once.
    bool Tap(engine::Button* button);
    // Taps whose button did not react, so far.
    int missedTaps() const;
    // Taps the active, interactable button of that name, if any.
    bool TapNamed(const std::string& name);
    // Taps the button of that name inside the active object of that name.
    bool TapNamedIn(const std::string& parent, const std::string& name);
    double Chance(); // uniform in [0, 1)
    // Counts something for the summary ("students admitted").
    void Tally(const std::string& what, int n = 1);
    // Sets a figure of the summary to a value ("workshop cash").
    void Note(const std::string& what, int value);
    // Seconds of game time to play, for a scene without days (0: play by days).
    double secondsToPlay = 0;
    // Holds the pointer down (pressed at `from` if it is not down yet) and
    // moves it to `to`: a drag on the joystick that lasts until ReleaseHold.
    void Hold(engine::Vector2 from, engine::Vector2 to);
    void ReleaseHold();
    bool holding() const;
    // Bumped by every Configure: policies that keep state across scenes start afresh with it.
    std::uint64_t run() const;

    void EarlyUpdate() override;
    void AfterLateUpdate() override;

private:
    void Think();
    bool CloseShellPanels();
    bool VisitMenuScreens();
    bool CloseServiceScreens();
    void Observe();
    void WatchForStall();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// What a headless run adds around each frame: a recorder, or a replay that
// feeds recorded taps (then the automatic player only watches and counts).
struct HeadlessHooks {
    std::function<void()> beforeFrame;
    std::function<void(double dt)> afterFrame;
    std::function<double()> nextStep; // a replay's own time steps; 0 ends the run
    bool replaying = false;
};

// Runs the game headless until N days are played (or the time limit), then
// prints the summary. Returns the process exit code.
int PlayHeadless(std::uint64_t seed, int days, double maxGameSeconds = 0, const HeadlessHooks& hooks = {});
// Runs the game headless for that many seconds of game time (the workshop
// has no days), then prints the summary.
int PlayHeadlessFor(std::uint64_t seed, double seconds, const HeadlessHooks& hooks = {});

} // namespace autoplay
