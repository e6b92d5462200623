#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/System.h"

#include <vector>

namespace engine {

// Global listener settings: volume and pause apply to every source.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume); // clamped to 0..1
    static bool pause();
    static void SetPause(bool paused);
};

// Plays clips through the current AudioBackend.
//
// isPlaying is kept on the game side in real (unscaled) frame time, scaled
// by pitch: the device plays in real time whatever the game's time scale, and
// headless runs stay exact. It holds for the main clip (until its length has
// played; for ever when looping) and for any one-shot still sounding, and is
// false while paused (isPaused tells a paused source from a stopped one).
// Pause and AudioListener::pause freeze the clock.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool playOnAwake = true;

    float volume() const { return volume_; }
    void SetVolume(float v); // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p); // > 0
    bool loop() const { return loop_; }
    void SetLoop(bool v) { loop_ = v; }
    bool mute() const { return mute_; }
    void SetMute(bool m);

    void Play();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const { return sounding() && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds into the main clip.
    float time() const { return static_cast<float>(position_); }

    bool wantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // Advances the source by real seconds (called by AudioSystem).
    void Tick(double seconds);

private:
    struct OneShot {
        VoiceId voice;
        double remaining; // seconds of real time
        float volumeScale;
    };
    // Main clip or a one-shot still to be heard, paused or not.
    bool sounding() const { return playing_ || !oneShots_.empty(); }
    float EffectiveVolume(float scale) const;
    void Track(bool on);

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool tracked_ = false;
    bool everEnabled_ = false;
    double position_ = 0;
    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
};

// Advances the playing sources at the start of each frame by that frame's
// real time, so a source started in one frame counts from the next; only the
// sources that play are visited.
class AudioSystem : public System {
public:
    void EarlyUpdate() override;
    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    std::size_t playingCount() const { return playing_.size(); }

private:
    std::vector<AudioSource*> playing_;
    std::vector<AudioSource*> iterating_;
};

} // namespace engine
