/*
 * Plays looping music on one audio source and one-shot effects on another, reading the matching
 * settings switch before each start. The static calls go through instance, which the first copy
 * claims in Awake, and do nothing without it.
 */
#include "game/settings/SoundManager.h"

#include "game/settings/Settings.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

engine::Ref<SoundManager> SoundManager::instance;

void SoundManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
    if (instance != this) return;
    // Remembered even when music is off, so switching it on later has a clip to play.
    musicAudioClip = menuMusic;
    PlayMusic(menuMusic);
}

void SoundManager::PlayMusic(const SoundClip& clip) {
    SoundManager* m = instance.get();
    if (!m || !Settings::isMusic() || !clip || !m->musicAudioSource) return;
    engine::AudioSource& source = *m->musicAudioSource;
    // Reached only after the checks above, so a refused call leaves the current track running.
    source.Stop();
    source.clip = clip;
    source.SetLoop(true);
    source.Play();
}

void SoundManager::StopMusic() {
    SoundManager* m = instance.get();
    if (m && m->musicAudioSource) m->musicAudioSource->Stop();
}

void SoundManager::PlaySfx(const SoundClip& clip) {
    SoundManager* m = instance.get();
    if (!m || !Settings::isSfx() || !clip || !m->sfxAudioSource) return;
    m->sfxAudioSource->PlayOneShot(clip);
}

void SoundManager::PlayButtonClick() {
    SoundManager* m = instance.get();
    if (m && m->buttonclick) PlaySfx(m->buttonclick);
}

void SoundManager::PlayBell() {
    if (SoundManager* m = instance.get()) PlaySfx(m->bellAudioClip);
}
