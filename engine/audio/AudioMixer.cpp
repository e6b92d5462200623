/*
 * Mixes playing clips in software into one interleaved output buffer. PlayVoice adds a voice and
 * hands back its id, the setters find it again by that id, and Mix advances every unpaused voice
 * by a fractional step through its clip, dropping one-shots that reach their end. MixInt16 runs
 * Mix into a float scratch buffer and converts the result. One non-recursive mutex guards the
 * voice list and the master settings, so no method may call another locking one while holding it.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The rate is at least 1 because Mix divides by it.
AudioMixer::AudioMixer(int sampleRate, int channels, int maxVoices)
    : sampleRate_(std::max(sampleRate, 1)), channels_(std::clamp(channels, 1, 8)),
      maxVoices_(std::max(maxVoices, 1)) {
    // PlayVoice evicts before adding once the limit is reached, so the list never outgrows this
    // reservation.
    voices_.reserve(static_cast<std::size_t>(maxVoices_));
}

// The caller must hold mutex_, and the pointer is good only until voices_ next changes.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

VoiceId AudioMixer::PlayVoice(const AudioClipPtr& clip, const VoiceParams& params) {
    // Empty clips are refused here because Mix wraps a loop with fmod by the sample count, which
    // must not be zero.
    if (!clip || clip->samples() == 0) return 0;
    clip->data(); // a deferred clip's samples are made here, not in the device's callback
    std::lock_guard lock(mutex_);
    if (static_cast<int>(voices_.size()) >= maxVoices_) {
        // Out of voices: the oldest non-looping one makes room.
        auto victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        if (victim == voices_.end()) {
            Log::WarningOnce("AudioMixer.full",
                             "AudioMixer: all voices are looping; '" + clip->name() + "' dropped");
            return 0;
        }
        voices_.erase(victim);
    }
    const VoiceId id = ++lastVoice_;
    // The pitch floor keeps the step positive, so a one-shot always moves towards its end.
    voices_.push_back({id, clip, 0.0, params.volume, std::max(params.pitch, 0.01f), params.loop, false});
    return id;
}

void AudioMixer::StopVoice(VoiceId voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::SetVoiceVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->volume = volume;
}

void AudioMixer::SetVoicePitch(VoiceId voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->pitch = std::max(pitch, 0.01f);
}

void AudioMixer::PauseVoice(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->paused = paused;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = volume;
}

void AudioMixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const std::size_t total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    // Silence is written before the pause check, so a paused mixer still fills the whole buffer.
    std::fill(out, out + total, 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (std::size_t vi = 0; vi < voices_.size();) {
        Voice& v = voices_[vi];
        if (v.paused) {
            ++vi;
            continue;
        }
        const std::vector<float>& data = v.clip->data();
        const double count = static_cast<double>(data.size());
        // Clip samples per output frame: a 44100 Hz clip on a 48000 Hz output at pitch 1 steps
        // 0.91875, at pitch 2 1.8375.
        const double step = static_cast<double>(v.clip->frequency()) / sampleRate_ * v.pitch;
        const float gain = v.volume * master_;
        bool ended = false;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= count) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                // Keeps the overshoot so the loop stays in time: with 100 samples, position 100.4
                // becomes 0.4 rather than 0.
                v.position = std::fmod(v.position, count);
            }
            const std::size_t i = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            // Linear interpolation; past the last sample a loop wraps and a one-shot fades to its end value.
            const float next = i + 1 < data.size() ? data[i + 1] : (v.loop ? data[0] : data[i]);
            const float sample = (data[i] + (next - data[i]) * frac) * gain;
            float* frame = out + static_cast<std::size_t>(f) * static_cast<std::size_t>(channels_);
            for (int c = 0; c < channels_; ++c)
                frame[c] += sample;
            v.position += step;
        }
        // The second test catches a one-shot that used up its samples on the buffer's last frame,
        // so it is not counted as active until the next call. The last voice moves into the gap
        // and vi stays put, so that voice is mixed next.
        if (ended || (!v.loop && v.position >= count)) {
            voices_[vi] = std::move(voices_.back());
            voices_.pop_back();
        } else {
            ++vi;
        }
    }
    // Clamped only after all voices are summed: two at 0.8 give 1.6, which becomes 1.
    for (std::size_t i = 0; i < total; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::MixInt16(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    const std::size_t total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    // The scratch buffer only grows, so steady callbacks allocate nothing.
    {
        // The lock ends with this block because Mix takes the same mutex.
        std::lock_guard lock(mutex_);
        if (scratch_.size() < total) scratch_.resize(total);
    }
    Mix(scratch_.data(), frames);
    // Mix has limited samples to -1..1, so the scaled values span -32767..32767 and fit in 16
    // bits.
    for (std::size_t i = 0; i < total; ++i)
        out[i] = static_cast<std::int16_t>(std::lround(scratch_[i] * 32767.0f));
}

std::size_t AudioMixer::activeVoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

bool AudioMixer::IsVoicePlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

} // namespace engine
