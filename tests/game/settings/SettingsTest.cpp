/*
 * Checks sound, vibration, the settings panel and the language choice against recording back ends,
 * so that clicks, pops and events can be counted. PlayerPrefs holds the switches, and a test that
 * cares about start-up writes them before it calls BuildManagers. Static calls reach the managers
 * through one shared instance each, while the fixture's own pointers refer to the objects built
 * last. A frame has to run after building before start-up effects such as the menu music are
 * visible.
 */
#include "game/settings/Settings.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "game/settings/TextHelpers.h"
#include "services/ServiceBackends.h"
#include "services/doubles/ScriptedServices.h"

#include "tests/support/EngineTest.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/i18n/Localize.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::PlayerPrefs;

// The three managers as the boot scene makes them, with recording back ends.
class SettingsTest : public sdtest::EngineTest {
protected:
    // Back ends, services and languages are global, so they are cleared and set here for each
    // test. Just one term is defined, in two languages. The managers are left out on purpose:
    // tests build them when their preferences are ready.
    SettingsTest() {
        audio = std::make_shared<engine::RecordingAudioBackend>();
        engine::AudioBackend::SetCurrent(audio);
        haptics = std::make_shared<engine::RecordingHapticsBackend>();
        engine::Haptics::SetBackend(haptics);
        ServiceBackends::ClearAll();
        ServiceBackends::Analytics().Register(&analytics);
        auto& loc = engine::LocalizationManager::State();
        loc.Clear();
        loc.AddLanguage("en", "English", {{"Settings", "Settings"}});
        loc.AddLanguage("es", "Español", {{"Settings", "Ajustes"}});
        engine::LocalizationManager::SetCurrentLanguage("English");
    }
    // The body runs before the members are destroyed, so the registered pointer to analytics is
    // dropped while the object still exists.
    ~SettingsTest() override {
        ServiceBackends::ClearAll();
        engine::AudioBackend::SetCurrent(nullptr);
        engine::Haptics::SetBackend(nullptr);
        engine::LocalizationManager::State().Clear();
    }

    // Can be called again in one test. The sound and settings pointers then move to the new
    // copies, even when those copies destroy themselves as duplicates, so such a test must hold
    // its own references to the first set.
    void BuildManagers() {
        // The components get their fields only after AddComponent. The scope holds back their
        // waking until everything is assigned.
        engine::Runtime::BuildScope scope(rt);
        auto* soundGo = engine::GameObject::Create("SoundManager");
        sound = soundGo->AddComponent<SoundManager>();
        auto* music = soundGo->AddComponent<engine::AudioSource>();
        auto* sfx = soundGo->AddComponent<engine::AudioSource>();
        // The sources must not play by themselves; any clip recorded then comes from a
        // SoundManager call.
        music->playOnAwake = sfx->playOnAwake = false;
        sound->musicAudioSource = music;
        sound->sfxAudioSource = sfx;
        sound->menuMusic = engine::ClipSynth::MusicLoop();
        sound->bellAudioClip = engine::ClipSynth::Bell();
        sound->buttonclick = engine::ClipSynth::Click();

        engine::GameObject::Create("Haptics")->AddComponent<HapticFeedbackManager>();

        auto* settingsGo = engine::GameObject::Create("Settings");
        settings = settingsGo->AddComponent<Settings>();
        auto* panel = engine::GameObject::Create("SettingsCanvas", settingsGo->transform());
        settings->canvas = panel->AddComponent<engine::Canvas>();
        settings->canvas->SetEnabled(false);
        auto* langPanel = engine::GameObject::Create("LanguageCanvas", settingsGo->transform());
        settings->languageCanvas = langPanel->AddComponent<engine::Canvas>();
        settings->languageCanvas->SetEnabled(false);
        for (const char* name : {"Music", "Sfx", "Vibration"}) {
            auto* slider =
                engine::GameObject::Create(name, panel->transform())->AddComponent<engine::Slider>();
            slider->SetWholeNumbers(true);
            // Set without notifying, so wiring the sliders does not itself write a preference or
            // make a click.
            slider->SetValueWithoutNotify(0.5f);
            (std::string(name) == "Music" ? settings->musicSlider
             : std::string(name) == "Sfx" ? settings->sfxSlider
                                          : settings->vibrationSlider) = slider;
        }
        // The order fixes the indexes the tests use: langBtns[0] is English and langBtns[1] is
        // Español.
        for (auto [lang, event] :
             {std::pair{"English", "Lang_English"}, std::pair{"Español", "Lang_Spanish"}}) {
            auto* mark = engine::GameObject::Create(std::string("Mark") + lang, langPanel->transform());
            settings->langBtns.push_back({lang, mark, event});
        }
        settings->privacyLink = "https://example.org/privacy";
    }

    std::vector<std::string> Played() const { return audio->played(); }
    int CountPlayed(const std::string& clip) const {
        // Taken once into a local, so begin and end belong to the same list.
        auto p = audio->played();
        return static_cast<int>(std::count(p.begin(), p.end(), clip));
    }

    std::shared_ptr<engine::RecordingAudioBackend> audio;
    std::shared_ptr<engine::RecordingHapticsBackend> haptics;
    RecordingAnalytics analytics;
    SoundManager* sound = nullptr;
    Settings* settings = nullptr;
};

// ---------------------------------------------------------------- sound

TEST_F(SettingsTest, MenuMusicStartsWithTheManager) {
    BuildManagers();
    Frames(1);
    // Exactly one play: the manager starts the music once and nothing else has been heard.
    ASSERT_EQ(CountPlayed(engine::ClipSynth::MusicLoop()->name()), 1);
    EXPECT_TRUE(sound->musicAudioSource->isPlaying());
    EXPECT_TRUE(sound->musicAudioSource->loop());
    EXPECT_EQ(sound->musicAudioClip, sound->menuMusic);
}

TEST_F(SettingsTest, NoMusicAtStartWhenSwitchedOff) {
    // Written before the managers exist, because the start decides from it whether to play.
    PlayerPrefs::SetInt("Music", 0);
    BuildManagers();
    Frames(1);
    EXPECT_FALSE(sound->musicAudioSource->isPlaying());
    EXPECT_TRUE(Played().empty());
}

TEST_F(SettingsTest, EffectsOffSilencesEveryEffectButNotTheMusic) {
    BuildManagers();
    Frames(1);
    // Drops the menu music from the record, so an empty list below means that no effect was
    // played.
    audio->Clear();
    Settings::OnSfxUpdate(0);
    SoundManager::PlayButtonClick();
    SoundManager::PlayBell();
    SoundManager::PlaySfx(engine::ClipSynth::Coin());
    // Opening the panel normally clicks, so this also covers a sound made indirectly by another
    // manager.
    Settings::OpenPanel();
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(sound->musicAudioSource->isPlaying());

    Settings::OnSfxUpdate(1);
    SoundManager::PlayBell();
    SoundManager::PlayBell(); // overlapping is fine
    EXPECT_EQ(CountPlayed(engine::ClipSynth::Bell()->name()), 2);
}

TEST_F(SettingsTest, MusicSwitchStopsAtOnceAndRestartsFromTheStart) {
    BuildManagers();
    Advance(2);
    // Shows that playback has moved on, so the time of 0 after the restart is a real reset.
    EXPECT_GT(sound->musicAudioSource->time(), 1.5f);
    Settings::OnMusicUpdate(0);
    EXPECT_FALSE(sound->musicAudioSource->isPlaying());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
    Settings::OnMusicUpdate(1);
    EXPECT_TRUE(sound->musicAudioSource->isPlaying());
    EXPECT_EQ(sound->musicAudioSource->time(), 0.0f);
    // Two plays: the one at start and the one from switching back on. A resumed clip would have
    // left the count at 1.
    EXPECT_EQ(CountPlayed(engine::ClipSynth::MusicLoop()->name()), 2);
}

TEST_F(SettingsTest, SoundCallsWithoutManagerDoNothing) {
    // BuildManagers is not called in this test, so the static calls find no instance and must
    // return quietly.
    SoundManager::PlayMusic(engine::ClipSynth::MusicLoop());
    SoundManager::StopMusic();
    SoundManager::PlaySfx(engine::ClipSynth::Bell());
    SoundManager::PlayButtonClick();
    SoundManager::PlayBell();
    Settings::OpenPanel();
    Settings::CloseLanguagePanel();
    Settings::OnMusicUpdate(1);
    EXPECT_TRUE(Played().empty());
}

// ---------------------------------------------------------------- haptics

TEST_F(SettingsTest, VibrationSwitchGatesEveryPattern) {
    BuildManagers();
    Frames(1);
    auto& h = *HapticFeedbackManager::Instance;
    // Clears the record first, so the returned names belong to one pass and stand in call order.
    // The second pass can therefore expect an empty list.
    auto runAll = [&] {
        haptics->Clear();
        h.TapPopVibrate();
        h.TapPeekVibrate();
        h.TapNopeVibrate();
        h.VibrateForTime(120);
        return haptics->names();
    };
    EXPECT_EQ(runAll(), (std::vector<std::string>{"pop", "peek", "nope", "vibrate"}));
    // VibrateForTime is called last, so its entry is the last one and carries the 120 ms given to
    // it.
    EXPECT_EQ(haptics->entries().back().milliseconds, 120);
    PlayerPrefs::SetInt("Vibration", 0); // read on every call, however it was written
    EXPECT_TRUE(runAll().empty());
}

// ---------------------------------------------------------------- settings panel

TEST_F(SettingsTest, SlidersFollowTheStoredSwitchesWithoutSound) {
    PlayerPrefs::SetInt("Sfx", 0);
    PlayerPrefs::SetInt("Vibration", 0);
    BuildManagers();
    Frames(1);
    // No Music value was stored, so this also fixes the default: a switch without a preference
    // counts as on.
    EXPECT_EQ(settings->musicSlider->value(), 1.0f);
    EXPECT_EQ(settings->sfxSlider->value(), 0.0f);
    EXPECT_EQ(settings->vibrationSlider->value(), 0.0f);
    // Moving the sliders to the stored values at start must not sound like a player's touch.
    EXPECT_EQ(CountPlayed(engine::ClipSynth::Click()->name()), 0);
}

TEST_F(SettingsTest, EffectAndVibrationSlidersClickOnlyWhileThePanelIsShown) {
    BuildManagers();
    Frames(1);
    struct Case {
        bool panelShown;
        int clicks;
        int pops;
    };
    // Both switches are set to 1 in both cases, so the silence of the first comes from the hidden
    // panel alone. When it is shown, each of the two updates gives one click and one pop, hence 2
    // and 2.
    for (const Case& c : {Case{false, 0, 0}, Case{true, 2, 2}}) {
        SCOPED_TRACE(c.panelShown);
        settings->canvas->SetEnabled(c.panelShown);
        audio->Clear();
        haptics->Clear();
        Settings::OnVibrationUpdate(1);
        Settings::OnSfxUpdate(1);
        EXPECT_EQ(CountPlayed(engine::ClipSynth::Click()->name()), c.clicks);
        EXPECT_EQ(static_cast<int>(haptics->names().size()), c.pops);
    }
}

TEST_F(SettingsTest, PanelButtonsClickVibrateAndToggleTheirCanvas) {
    BuildManagers();
    Frames(1);
    audio->Clear();
    Settings::OpenPanel();
    EXPECT_TRUE(settings->canvas->enabled());
    Settings::ClosePanel();
    EXPECT_FALSE(settings->canvas->enabled());
    Settings::OpenLanguagePanel();
    EXPECT_TRUE(settings->languageCanvas->enabled());
    // Opening, closing and opening the language panel are three presses; closing clicks as well.
    EXPECT_EQ(CountPlayed(engine::ClipSynth::Click()->name()), 3);
    EXPECT_EQ(haptics->names(), (std::vector<std::string>{"pop", "pop", "pop"}));

    Settings::PrivacyPolicyButton();
    EXPECT_EQ(engine::Application::lastOpenedUrl(), "https://example.org/privacy");
}

// ---------------------------------------------------------------- language

TEST_F(SettingsTest, FirstLanguageCloseRevealsTheSelectionLaterClosesOnlySendTheEvent) {
    BuildManagers();
    Frames(1);
    int reveals = 0;
    engine::Subscription sub(Settings::firstLanguageConfirmed(), [&] {
        ++reveals;
        // Listeners run inside the first close, ahead of the store, so they can still tell a first
        // run from a later one.
        EXPECT_FALSE(Settings::LanguageSet()) << "the reveal runs before the flag is stored";
    });
    Settings::OpenLanguagePanel();
    Settings::SelectLanguage("Español");
    EXPECT_TRUE(settings->langBtns[1].btn->activeSelf());
    EXPECT_FALSE(settings->langBtns[0].btn->activeSelf());
    // Selecting only moves the mark and changes the language. Closing is the confirmation: it
    // sends the chosen language's event and, the first time, reveals the selection.
    Settings::CloseLanguagePanel();
    EXPECT_FALSE(settings->languageCanvas->enabled());
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"Lang_Spanish"}));
    EXPECT_EQ(reveals, 1);
    EXPECT_TRUE(Settings::LanguageSet());
    EXPECT_EQ(PlayerPrefs::GetInt("Language", 0), 1);

    // Opened and closed with no new choice: the event for the current language goes out again, but
    // the reveal count stays at 1.
    Settings::OpenLanguagePanel();
    Settings::CloseLanguagePanel();
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"Lang_Spanish", "Lang_Spanish"}));
    EXPECT_EQ(reveals, 1);
}

TEST_F(SettingsTest, ChosenLanguageComesBackOnTheNextStart) {
    BuildManagers();
    Frames(1);
    Settings::SelectLanguage("Español");
    Settings::CloseLanguagePanel();
    // Put back to English by hand, so only the stored choice can bring Español back.
    engine::LocalizationManager::SetCurrentLanguage("English");
    // The old Settings must be gone, and the frame below run, before the rebuild; otherwise the
    // new one would count as a later copy and destroy itself.
    engine::Destroy(settings->gameObject());
    Frames(1);
    BuildManagers();
    Frames(1);
    EXPECT_EQ(engine::LocalizationManager::CurrentLanguage(), "Español");
    EXPECT_TRUE(settings->langBtns[1].btn->activeSelf());
}

// The command line's language is the player's choice for this and later runs.
TEST_F(SettingsTest, LanguageFromTheCommandLineIsKeptForTheNextStart) {
    // Takes a language code, unlike SelectLanguage, which takes the name. An unknown code returns
    // false and leaves the language as it was.
    EXPECT_FALSE(Settings::UseLanguage("xx"));
    EXPECT_EQ(engine::LocalizationManager::CurrentLanguage(), "English");
    ASSERT_TRUE(Settings::UseLanguage("es"));
    // Undoes the running language only. The managers built next must find "es" in what was stored.
    engine::LocalizationManager::SetCurrentLanguage("English");
    BuildManagers();
    Frames(1);
    EXPECT_EQ(engine::LocalizationManager::CurrentLanguageCode(), "es");
}

TEST_F(SettingsTest, UnknownLanguageIsRefusedAndTheMarksStay) {
    BuildManagers();
    Frames(1);
    // An unknown name must neither change the language nor clear the mark, so English stays
    // marked.
    Settings::SelectLanguage("Klingon");
    EXPECT_EQ(engine::LocalizationManager::CurrentLanguage(), "English");
    EXPECT_TRUE(settings->langBtns[0].btn->activeSelf());
}

// ---------------------------------------------------------------- singletons

TEST_F(SettingsTest, LaterCopiesDestroyThemselvesAndTheFirstSurvivesSceneChanges) {
    // Both scenes are empty, so managers found after the load can only be those that outlived it.
    rt.RegisterScene(0, "A", [](engine::Scene&) {});
    rt.RegisterScene(1, "B", [](engine::Scene&) {});
    BuildManagers();
    Frames(1);
    // Taken before the second build, since the fixture's pointers lead to the copies afterwards.
    engine::Ref<SoundManager> first = SoundManager::instance;
    engine::Ref<Settings> firstSettings = Settings::instance;
    engine::Ref<HapticFeedbackManager> firstHaptics = HapticFeedbackManager::Instance;
    BuildManagers();
    rt.LoadScene(1);
    // Gives the copies time to remove themselves and the scene change time to finish before
    // counting.
    Frames(2);
    EXPECT_TRUE(first);
    EXPECT_EQ(SoundManager::instance, first);
    EXPECT_EQ(Settings::instance, firstSettings);
    EXPECT_EQ(HapticFeedbackManager::Instance, firstHaptics);
    EXPECT_EQ(rt.FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<Settings>().size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<HapticFeedbackManager>().size(), 1u);
    EXPECT_EQ(CountPlayed(engine::ClipSynth::MusicLoop()->name()), 1) << "the copy never restarts the music";
    // The surviving manager must still work: one call gives one bell, not silence and not two.
    SoundManager::PlayBell();
    EXPECT_EQ(CountPlayed(engine::ClipSynth::Bell()->name()), 1);
}

// ---------------------------------------------------------------- text helpers

TEST_F(SettingsTest, TextHelpersSwitchOffHitTesting) {
    auto* go = engine::GameObject::Create("Label");
    auto* text = go->AddComponent<engine::Text>();
    // Added after the Text, because it acts on the Text of its own object as soon as it is added;
    // no frame is run before the check.
    go->AddComponent<RaycastTargetOff>();
    EXPECT_FALSE(text->raycastTarget());

    auto* bannerGo = engine::GameObject::Create("Banner");
    auto* banner = bannerGo->AddComponent<engine::Text>();
    engine::GameObject* holder = nullptr;
    {
        // LocalizationTest needs its three fields when it wakes. They are assigned inside the
        // scope, and its effects are expected as soon as the scope closes.
        engine::Runtime::BuildScope scope(rt);
        holder = engine::GameObject::Create("LocTest");
        auto* t = holder->AddComponent<LocalizationTest>();
        t->questionBannerText = banner;
        t->str1 = "Settings";
        t->str2 = "Title";
    }
    EXPECT_FALSE(banner->raycastTarget());
    // The two strings are joined with a space into a single term, "Settings" + " " + "Title". The
    // term is set even though no language here defines it.
    EXPECT_EQ(bannerGo->GetComponent<engine::Localize>()->Term(), "Settings Title");
    EXPECT_TRUE(log->Contains("Raycast Target is: False"));
}

} // namespace
