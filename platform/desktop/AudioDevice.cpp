/*
 * Connects an engine mixer to an SDL output device, which asks for samples through Callback on its
 * own thread. Open always closes any earlier device first, and a failed Open leaves no device and
 * no mixer held. Volume and mute are applied to the mixed result.
 */
#include "platform/desktop/AudioDevice.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open(std::shared_ptr<engine::AudioMixer> mixer) {
    Close();
    if (!mixer) return false;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("Audio: no audio subsystem (") + SDL_GetError() +
                             "); playing silently");
        return false;
    }
    mixer_ = std::move(mixer);
    SDL_AudioSpec want{}, have{};
    want.freq = mixer_->sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(mixer_->channels());
    want.samples = 1024;
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    // No changes allowed: the mixer already produces exactly this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        engine::Log::Warning(std::string("Audio: cannot open a device (") + SDL_GetError() +
                             "); playing silently");
        mixer_.reset();
        return false;
    }
    // Set while the device is still paused, as SDL opens it, because the callback divides by it
    // once unpaused.
    channels_ = have.channels;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// SDL_CloseAudioDevice returns only once the callback has finished, so the mixer must be released
// after it, not before.
void AudioDevice::Close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    mixer_.reset();
}

void AudioDevice::SetVolume(float volume) {
    volume_.store(std::clamp(volume, 0.0f, 1.0f));
}

void AudioDevice::SetPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::Callback(void* self, unsigned char* stream, int len) {
    auto* dev = static_cast<AudioDevice*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int samples = len / static_cast<int>(sizeof(float));
    // For example, 8192 bytes are 2048 floats, which in stereo make 1024 frames.
    const int frames = samples / std::max(1, dev->channels_);
    if (!dev->mixer_ || dev->muted_.load()) {
        // SDL does not clear the buffer beforehand, so silence has to be written; zero bytes are
        // 0.0 in float samples.
        std::memset(stream, 0, static_cast<std::size_t>(len));
        return;
    }
    dev->mixer_->Mix(out, frames);
    const float v = dev->volume_.load();
    if (v != 1.0f)
        for (int i = 0; i < samples; ++i)
            out[i] *= v;
}

} // namespace platform
