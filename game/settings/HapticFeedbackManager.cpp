/*
 * Passes vibration requests on to the engine's haptics after reading the stored switch for each
 * one, so a changed setting acts from the next request. Awake makes the first copy the shared
 * Instance and keeps it across scene loads.
 */
#include "game/settings/HapticFeedbackManager.h"

#include "game/settings/Settings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/Haptics.h"

engine::Ref<HapticFeedbackManager> HapticFeedbackManager::Instance;

void HapticFeedbackManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    owner_ = true;
    engine::DontDestroyOnLoad(gameObject());
    // The engine gate follows the player's switch; each call reads the switch too.
    engine::Haptics::SetEnabled(Settings::isVibration());
}

void HapticFeedbackManager::TapPopVibrate() {
    if (Settings::isVibration()) engine::Haptics::Pop();
}

void HapticFeedbackManager::TapPeekVibrate() {
    if (Settings::isVibration()) engine::Haptics::Peek();
}

void HapticFeedbackManager::TapNopeVibrate() {
    if (Settings::isVibration()) engine::Haptics::Nope();
}

void HapticFeedbackManager::VibrateForTime(int time) {
    if (Settings::isVibration()) engine::Haptics::Vibrate(time);
}

// Ignores the switch, so a vibration begun before the player turned it off can still be stopped.
void HapticFeedbackManager::CancelVibrate() {
    engine::Haptics::Cancel();
}
