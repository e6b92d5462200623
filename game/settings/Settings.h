#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class Slider;
} // namespace engine

// One offered language: its name as the localization tables name it, its
// selection mark and the analytics event sent when it is confirmed.
struct LangBtn {
    std::string lang;
    engine::Ref<engine::GameObject> btn;
    std::string eventMsg;
};

// The settings panel (music, effects, vibration, privacy link) and the
// language panel. The switches live in the preference store and are read on
// every use. Survives scene changes.
class Settings : public engine::Component {
public:
    static engine::Ref<Settings> instance;

    std::vector<LangBtn> langBtns;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Canvas> languageCanvas;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> sfxSlider;
    engine::Ref<engine::Slider> vibrationSlider;
    std::string privacyLink;

    // Preference-backed switches ("Music", "Sfx", "Vibration", "Language").
    static bool isMusic();
    static void SetIsMusic(bool value);
    static bool isSfx();
    static void SetIsSfx(bool value);
    static bool isVibration();
    static void SetIsVibration(bool value);
    static bool LanguageSet();
    static void SetLanguageSet(bool value);

    static void OpenPanel();
    static void ClosePanel();
    static void OpenLanguagePanel();
    static void CloseLanguagePanel();
    static void OnMusicUpdate(float val);
    static void OnSfxUpdate(float val);
    static void OnVibrationUpdate(float val);
    static void PrivacyPolicyButton();
    // Picks a language on the language panel (its button): switches the
    // localization and moves the selection mark.
    static void SelectLanguage(const std::string& lang);
    // The language asked for on the command line: shown at once and stored as
    // the player's choice. False (and nothing changes) when it is not offered.
    static bool UseLanguage(const std::string& nameOrCode);

    // Raised when the language panel closes for the first time ever. The
    // classroom driver listens while it exists and reveals the character
    // selection (activate now, show its camera or panel 1 s later).
    static engine::Event<>& firstLanguageConfirmed();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool wantsUpdate() const override { return false; }

    // Shows each language's mark exactly when it is the current language.
    void RefreshLanguageMarks();

private:
    void ClickFeedback();
    bool owner_ = false;
};

// Opens the settings panel from a scene's settings button.
class SettingsButton : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }
    void SettingButtonClick();
};
