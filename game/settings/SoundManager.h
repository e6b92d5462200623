#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}

using SoundClip = engine::AudioClipPtr;

// Looping music and one-shot effects, gated by the player's switches (read
// from the preference store on every call). Survives scene changes; a second
// copy destroys itself.
class SoundManager : public engine::Component {
public:
    static engine::Ref<SoundManager> instance;

    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::AudioSource> sfxAudioSource;
    SoundClip menuMusic;
    SoundClip musicAudioClip;
    SoundClip bellAudioClip;
    SoundClip buttonclick;

    static void PlayMusic(const SoundClip& clip);
    static void StopMusic();
    static void PlaySfx(const SoundClip& clip);
    static void PlayButtonClick();
    static void PlayBell();

    void Awake() override;
    void Start() override;
    bool wantsUpdate() const override { return false; }
};
