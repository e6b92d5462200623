/*
 * Plays clips through the current back end while keeping its own clock of what is still sounding.
 * Play and PlayOneShot start voices and register the source with AudioSystem, which calls Tick on
 * registered sources each frame. Tick moves the main clip's position and counts down one-shots,
 * stops voices whose time is up, and unregisters the source once nothing is left. Without a back
 * end the voice ids are 0 but the clock runs the same. Listener volume and pause are globals
 * shared by every source.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float g_listenerVolume = 1.0f;
bool g_listenerPaused = false;

// Frame times are sums of doubles; a clip "has played" within this margin.
constexpr double kTimeEpsilon = 1e-6;

// Divides in double, since the clip's own length() is rounded to float and would blur the
// comparison in Tick.
double ClipSeconds(const AudioClip& c) {
    return static_cast<double>(c.samples()) / static_cast<double>(c.frequency());
}

} // namespace

float AudioListener::volume() {
    return g_listenerVolume;
}

void AudioListener::SetVolume(float v) {
    g_listenerVolume = std::clamp(v, 0.0f, 1.0f);
    if (AudioBackend* b = AudioBackend::current()) b->SetMasterVolume(g_listenerVolume);
}

bool AudioListener::pause() {
    return g_listenerPaused;
}

void AudioListener::SetPause(bool paused) {
    if (paused == g_listenerPaused) return;
    g_listenerPaused = paused;
    if (AudioBackend* b = AudioBackend::current()) b->SetPaused(paused);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (AudioBackend* b = AudioBackend::current()) {
        if (voice_) b->SetVoiceVolume(voice_, EffectiveVolume(1.0f));
        for (const OneShot& o : oneShots_)
            b->SetVoiceVolume(o.voice, EffectiveVolume(o.volumeScale));
    }
}

void AudioSource::SetPitch(float p) {
    // The floor also keeps the division by pitch_ in PlayOneShot finite.
    pitch_ = std::max(p, 0.01f);
    // Only the main voice is changed: one-shots keep the pitch they started with, because their
    // remaining time was worked out from it.
    if (AudioBackend* b = AudioBackend::current(); b && voice_) b->SetVoicePitch(voice_, pitch_);
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    // Goes through SetVolume to resend the level of every voice. volume_ itself is unchanged, so
    // unmuting brings the old level back.
    SetVolume(volume_);
}

float AudioSource::EffectiveVolume(float scale) const {
    return mute_ ? 0.0f : volume_ * scale;
}

// tracked_ mirrors membership in the system's list, so repeated plays add the source only once.
void AudioSource::Track(bool on) {
    if (on == tracked_) return;
    tracked_ = on;
    AudioSystem& sys = Runtime::Current().GetSystem<AudioSystem>();
    if (on)
        sys.Add(this);
    else
        sys.Remove(this);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::WarningOnce("AudioSource.inactive." + name(), "AudioSource: cannot play a disabled source",
                         this);
        return;
    }
    if (!clip) {
        Log::WarningOnce("AudioSource.noclip." + name(), "AudioSource: Play with no clip", this);
        return;
    }
    AudioBackend* b = AudioBackend::current();
    // Playing again restarts the main clip: the old voice is stopped first, or both would sound
    // and the old id would be lost.
    if (b && voice_) b->StopVoice(voice_);
    voice_ = b ? b->PlayVoice(clip, {EffectiveVolume(1.0f), pitch_, loop_}) : 0;
    playing_ = true;
    paused_ = false;
    position_ = 0;
    // paused_ covers the one-shots as well, so clearing it must also resume those an earlier Pause
    // held.
    for (const OneShot& o : oneShots_)
        if (b) b->PauseVoice(o.voice, false);
    Track(true);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::WarningOnce("AudioSource.inactive." + name(), "AudioSource: cannot play a disabled source",
                         this);
        return;
    }
    if (!oneShot) {
        Log::WarningOnce("AudioSource.noclip." + name(), "AudioSource: PlayOneShot with no clip", this);
        return;
    }
    AudioBackend* b = AudioBackend::current();
    const VoiceId v = b ? b->PlayVoice(oneShot, {EffectiveVolume(volumeScale), pitch_, false}) : 0;
    // Remaining time is in real seconds, so pitch is divided out once here: a 1 s clip at pitch 2
    // has 0.5 s left.
    oneShots_.push_back({v, ClipSeconds(*oneShot) / pitch_, volumeScale});
    Track(true);
}

void AudioSource::Pause() {
    if (!sounding() || paused_) return;
    paused_ = true;
    if (AudioBackend* b = AudioBackend::current()) {
        if (voice_) b->PauseVoice(voice_, true);
        for (const OneShot& o : oneShots_)
            b->PauseVoice(o.voice, true);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioBackend* b = AudioBackend::current()) {
        if (voice_) b->PauseVoice(voice_, false);
        for (const OneShot& o : oneShots_)
            b->PauseVoice(o.voice, false);
    }
}

void AudioSource::Stop() {
    if (AudioBackend* b = AudioBackend::current()) {
        if (voice_) b->StopVoice(voice_);
        for (const OneShot& o : oneShots_)
            b->StopVoice(o.voice);
    }
    voice_ = 0;
    oneShots_.clear();
    playing_ = false;
    paused_ = false;
    position_ = 0;
    // Track looks up AudioSystem through the current Runtime, so it is skipped when there is none,
    // as a disable can come that late.
    if (Runtime::HasCurrent()) Track(false);
}

void AudioSource::Tick(double seconds) {
    if (paused_) return;
    AudioBackend* b = AudioBackend::current();
    if (playing_ && clip) {
        // The position is in clip seconds: a 0.1 s frame at pitch 2 moves it by 0.2.
        position_ += seconds * pitch_;
        const double length = ClipSeconds(*clip);
        if (loop_) {
            // Wraps with the remainder kept, so 2.1 in a 2 s clip becomes 0.1. The length test
            // avoids fmod by zero.
            if (length > 0 && position_ >= length) position_ = std::fmod(position_, length);
        } else if (position_ >= length - kTimeEpsilon) {
            // Tell the back end too, so what it reports as sounding matches isPlaying.
            if (b && voice_) b->StopVoice(voice_);
            voice_ = 0;
            playing_ = false;
            position_ = 0;
        }
    }
    // A finished one-shot is replaced by the last one and i stays put, so the one moved in is also
    // counted down this frame.
    for (std::size_t i = 0; i < oneShots_.size();) {
        oneShots_[i].remaining -= seconds;
        if (oneShots_[i].remaining <= kTimeEpsilon) {
            if (b && oneShots_[i].voice) b->StopVoice(oneShots_[i].voice);
            oneShots_[i] = oneShots_.back();
            oneShots_.pop_back();
        } else {
            ++i;
        }
    }
    if (!sounding()) Track(false);
}

void AudioSource::OnEnable() {
    // Runs each time the source is enabled, not just the first, and OnDisable's Stop has reset the
    // position, so the clip starts over.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSystem::EarlyUpdate() {
    if (playing_.empty() || AudioListener::pause()) return;
    const double dt = Time::unscaledDeltaTime();
    // The copy is a member so that its capacity is reused from frame to frame.
    iterating_.assign(playing_.begin(), playing_.end()); // Tick may drop sources from the list
    for (AudioSource* s : iterating_)
        s->Tick(dt);
}

void AudioSystem::Add(AudioSource* s) {
    playing_.push_back(s);
}

// Fills the gap with the last entry, so the list's order is not kept; a source that is not listed
// is ignored.
void AudioSystem::Remove(AudioSource* s) {
    auto it = std::find(playing_.begin(), playing_.end(), s);
    if (it == playing_.end()) return;
    *it = playing_.back();
    playing_.pop_back();
}

} // namespace engine
