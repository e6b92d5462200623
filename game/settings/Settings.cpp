/*
 * Keeps the player's sound, vibration and language choices in the preference store and runs the
 * two panels that change them. The slider handlers write their switch first and click afterwards,
 * so the feedback already obeys the new value. The localization manager holds the current
 * language, and the marks, the analytics event and the saved name are taken from it. The panel
 * methods do nothing until Awake has claimed instance, while the switch accessors work without it.
 */
#include "game/settings/Settings.h"

#include "game/progress/PrefKeys.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "services/FBAnalytics.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/Haptics.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"

engine::Ref<Settings> Settings::instance;

namespace {

constexpr const char* kMusicKey = PrefKeys::Music;
constexpr const char* kSfxKey = PrefKeys::Sfx;
constexpr const char* kVibrationKey = PrefKeys::Vibration;
constexpr const char* kLanguageSetKey = PrefKeys::Language;
// The chosen language's name, so the next run starts in it.
constexpr const char* kLanguageNameKey = "LanguageName";

// Only a stored 1 counts as on. A key never written gives defaultValue, so music, effects and
// vibration start on and LanguageSet starts false.
bool ReadSwitch(const char* key, int defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue) == 1;
}
void WriteSwitch(const char* key, bool value) {
    engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}
bool Shown(const engine::Ref<engine::Canvas>& c) {
    return c && c->enabled();
}
void SetShown(const engine::Ref<engine::Canvas>& c, bool shown) {
    if (c) c->SetEnabled(shown);
}

} // namespace

bool Settings::isMusic() {
    return ReadSwitch(kMusicKey, 1);
}
void Settings::SetIsMusic(bool value) {
    WriteSwitch(kMusicKey, value);
}
bool Settings::isSfx() {
    return ReadSwitch(kSfxKey, 1);
}
void Settings::SetIsSfx(bool value) {
    WriteSwitch(kSfxKey, value);
}
bool Settings::isVibration() {
    return ReadSwitch(kVibrationKey, 1);
}
void Settings::SetIsVibration(bool value) {
    WriteSwitch(kVibrationKey, value);
    // The engine's own gate is separate from the stored switch and has to be moved with it.
    engine::Haptics::SetEnabled(value);
}
bool Settings::LanguageSet() {
    return ReadSwitch(kLanguageSetKey, 0);
}
void Settings::SetLanguageSet(bool value) {
    WriteSwitch(kLanguageSetKey, value);
}

// Built on the first call and shared from then on, so listeners can subscribe before a Settings
// object exists.
engine::Event<>& Settings::firstLanguageConfirmed() {
    static engine::Event<> event;
    return event;
}

void Settings::Awake() {
    if (instance && instance.get() != this) {
        // The first panel keeps serving; this copy goes.
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    owner_ = true;
    engine::DontDestroyOnLoad(gameObject());
    const std::string saved = engine::PlayerPrefs::GetString(kLanguageNameKey);
    // With no saved name the current language stays as it is; a name the manager refuses is only
    // logged.
    if (!saved.empty() && !engine::LocalizationManager::SetCurrentLanguage(saved))
        engine::Log::Warning("Saved language '" + saved + "' is not offered; keeping " +
                             engine::LocalizationManager::CurrentLanguage() + ".");
}

void Settings::OnDestroy() {
    // A duplicate destroyed in Awake never became owner, so its end leaves the first panel's
    // instance in place.
    if (owner_ && instance == this) instance.Reset();
}

void Settings::Start() {
    // Without notifications: setting the sliders must not click or restart music.
    if (musicSlider) musicSlider->SetValueWithoutNotify(isMusic() ? 1.0f : 0.0f);
    if (sfxSlider) sfxSlider->SetValueWithoutNotify(isSfx() ? 1.0f : 0.0f);
    if (vibrationSlider) vibrationSlider->SetValueWithoutNotify(isVibration() ? 1.0f : 0.0f);
    RefreshLanguageMarks();
}

void Settings::RefreshLanguageMarks() {
    const std::string current = engine::LocalizationManager::CurrentLanguage();
    for (LangBtn& entry : langBtns)
        if (entry.btn) entry.btn->SetActive(entry.lang == current);
}

void Settings::ClickFeedback() {
    SoundManager::PlayButtonClick();
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
}

void Settings::OpenPanel() {
    Settings* s = instance.get();
    if (!s) return;
    s->ClickFeedback();
    SetShown(s->canvas, true);
}

void Settings::ClosePanel() {
    Settings* s = instance.get();
    if (!s) return;
    s->ClickFeedback();
    SetShown(s->canvas, false);
}

void Settings::OpenLanguagePanel() {
    Settings* s = instance.get();
    if (!s) return;
    s->ClickFeedback();
    // UseLanguage changes the language without touching the marks, so they are brought up to date
    // before the panel shows.
    s->RefreshLanguageMarks();
    SetShown(s->languageCanvas, true);
}

void Settings::CloseLanguagePanel() {
    Settings* s = instance.get();
    if (!s) return;
    s->ClickFeedback();
    SetShown(s->languageCanvas, false);
    const std::string current = engine::LocalizationManager::CurrentLanguage();
    for (const LangBtn& entry : s->langBtns)
        if (entry.lang == current) FBAnalytics::CustomEvent(entry.eventMsg);
    // SelectLanguage does not store its choice; closing the panel does, and that is what the next
    // run starts with.
    engine::PlayerPrefs::SetString(kLanguageNameKey, current);
    if (!LanguageSet()) {
        // Listeners run while LanguageSet() is still false; setting it afterwards keeps later
        // closings from raising the event again.
        firstLanguageConfirmed().Invoke();
        SetLanguageSet(true);
    }
}

bool Settings::UseLanguage(const std::string& nameOrCode) {
    if (!engine::LocalizationManager::HasLanguage(nameOrCode)) return false;
    engine::LocalizationManager::SetCurrentLanguage(nameOrCode);
    // Stores the name the manager reports, not the argument, which may be a code.
    engine::PlayerPrefs::SetString(kLanguageNameKey, engine::LocalizationManager::CurrentLanguage());
    return true;
}

void Settings::SelectLanguage(const std::string& lang) {
    // The language changes even without a panel; only the click and the marks need one.
    if (!engine::LocalizationManager::SetCurrentLanguage(lang)) return;
    Settings* s = instance.get();
    if (!s) return;
    s->ClickFeedback();
    s->RefreshLanguageMarks();
}

void Settings::OnMusicUpdate(float val) {
    // Only exactly 1 means on, so a slider value of 0.5 switches music off.
    const bool on = val == 1.0f;
    SetIsMusic(on);
    if (!on) {
        SoundManager::StopMusic();
    } else if (SoundManager::instance) {
        // PlayMusic reads the switch itself, so this works only because SetIsMusic has already
        // run.
        SoundManager::PlayMusic(SoundManager::instance->musicAudioClip);
    }
    if (Settings* s = instance.get()) s->ClickFeedback();
}

void Settings::OnSfxUpdate(float val) {
    SetIsSfx(val == 1.0f);
    Settings* s = instance.get();
    // Clicks only while the panel is showing, so a value changed behind a closed panel stays
    // silent.
    if (s && Shown(s->canvas)) s->ClickFeedback();
}

void Settings::OnVibrationUpdate(float val) {
    SetIsVibration(val == 1.0f);
    Settings* s = instance.get();
    if (s && Shown(s->canvas)) s->ClickFeedback();
}

void Settings::PrivacyPolicyButton() {
    Settings* s = instance.get();
    if (!s) return;
    s->ClickFeedback();
    engine::Application::OpenURL(s->privacyLink);
}

void SettingsButton::SettingButtonClick() {
    Settings::OpenPanel();
}
