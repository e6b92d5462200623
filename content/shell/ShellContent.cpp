#include "content/shell/ShellContent.h"

#include "content/shell/ShellUi.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/Settings.h"
#include "game/settings/SoundManager.h"
#include "game/shell/Splash.h"
#include "game/shell/Transition.h"
#include "services/AdsManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content::shell {

using engine::Vector2;
namespace pal = engine::palette;
namespace sprites = engine::sprites;

const OfferedLanguage kOfferedLanguages[3] = {
    {"English", "Language_English"},
    {"Español", "Language_Spanish"},
    {"Français", "Language_French"},
};

namespace {
constexpr const char* kPrivacyLink = "https://schoolday.example.org/privacy";
} // namespace

engine::GameObject* BuildTransition() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("Transition");
    auto* canvas = ui::AddCanvas(root, kTransitionSortingOrder);
    canvas->SetEnabled(false); // on only while a fade runs
    auto* black = ui::FullScreenImage(root, "Black", engine::Color(0, 0, 0, 0));
    auto* t = root->AddComponent<Transition>();
    t->canvas = canvas;
    t->blackImg = black;
    return root;
}

engine::GameObject* BuildAdsManager() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("AdsManager");
    auto* ads = root->AddComponent<AdsManager>();

    // The ad-break notice: a dimmed screen with a card saying an ad follows.
    auto* panel = engine::GameObject::Create("AdBreakPanel", root->transform());
    ui::AddCanvas(panel, kAdBreakSortingOrder);
    ui::FullScreenImage(panel, "Dim", engine::palette::Get(pal::kNavy, 0.75f));
    auto* card = ui::Panel(panel, "Card", {0, 0}, {420, 260}, engine::palette::Get(pal::kCream));
    ui::Icon(card, "Badge", sprites::kAdBadge, {0, 60}, {84, 84}, engine::palette::Get(pal::kPurple));
    ui::Label(card, "Title", "AdBreak", {0, -30}, {380, 60}, 40, engine::palette::Get(pal::kNavy), true);
    ui::Label(card, "Note", "AdBreakNote", {0, -90}, {380, 44}, 26, engine::palette::Get(pal::kNavy));
    panel->SetActive(false);
    ads->adBreakPanel = panel;
    return root;
}

engine::GameObject* BuildSoundManager() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("SoundManager");
    auto* sound = root->AddComponent<SoundManager>();
    auto* music = engine::GameObject::Create("Music", root->transform())->AddComponent<engine::AudioSource>();
    auto* sfx = engine::GameObject::Create("Sfx", root->transform())->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;
    sfx->playOnAwake = false;
    music->SetVolume(0.5f);
    sound->musicAudioSource = music;
    sound->sfxAudioSource = sfx;
    sound->menuMusic = engine::ClipSynth::MusicLoop();
    sound->bellAudioClip = engine::ClipSynth::Bell();
    sound->buttonclick = engine::ClipSynth::Click();
    return root;
}

engine::GameObject* BuildHapticFeedbackManager() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("HapticFeedbackManager");
    root->AddComponent<HapticFeedbackManager>();
    return root;
}

namespace {

// One switch row of the settings panel: icon, label and a two-position slider.
engine::Slider* SwitchRow(engine::GameObject* parent, const char* name, std::string_view icon,
                          const char* term, float y, void (*handler)(float)) {
    auto* row = ui::Node(parent, name, {0, y}, {440, 90});
    ui::Icon(row, "Icon", icon, {-180, 0}, {64, 64}, engine::palette::Get(pal::kBlue));
    ui::Label(row, "Label", term, {-40, 0}, {200, 60}, 32, engine::palette::Get(pal::kNavy), false,
              engine::TextAnchor::MiddleLeft);
    auto* slider = ui::Switch(row, "Switch", {150, 0}, {120, 56});
    slider->onValueChanged.Add([handler](float v) { handler(v); });
    return slider;
}

void BuildSettingsPanel(engine::GameObject* root, Settings* settings) {
    auto* panelRoot = engine::GameObject::Create("SettingsCanvas", root->transform());
    auto* canvas = ui::AddCanvas(panelRoot, kSettingsSortingOrder);
    ui::FullScreenImage(panelRoot, "Dim", engine::palette::Get(pal::kNavy, 0.6f));
    auto* card = ui::Panel(panelRoot, "Card", {0, 0}, {480, 640}, engine::palette::Get(pal::kCream));
    ui::Label(card, "Title", "Settings", {0, 260}, {400, 70}, 48, engine::palette::Get(pal::kNavy), true);
    settings->musicSlider =
        SwitchRow(card, "MusicRow", sprites::kMusic, "Music", 150, &Settings::OnMusicUpdate);
    settings->sfxSlider = SwitchRow(card, "SfxRow", sprites::kSoundOn, "Sound", 50, &Settings::OnSfxUpdate);
    settings->vibrationSlider =
        SwitchRow(card, "VibrationRow", sprites::kVibrate, "Vibration", -50, &Settings::OnVibrationUpdate);
    ui::TextButton(card, "LanguageButton", "Language", {0, -150}, {300, 70}, engine::palette::Get(pal::kBlue),
                   [] { Settings::OpenLanguagePanel(); });
    ui::TextButton(
        card, "PrivacyButton", "PrivacyPolicy", {0, -235}, {300, 56}, engine::palette::Get(pal::kGrey),
        [] { Settings::PrivacyPolicyButton(); }, 26);
    auto* close = ui::IconButton(card, "CloseButton", sprites::kCross, {205, 285}, {64, 64},
                                 engine::palette::Get(pal::kCoral), [] { Settings::ClosePanel(); });
    (void)close;
    canvas->SetEnabled(false);
    settings->canvas = canvas;
}

void BuildLanguagePanel(engine::GameObject* root, Settings* settings) {
    auto* panelRoot = engine::GameObject::Create("LanguageCanvas", root->transform());
    auto* canvas = ui::AddCanvas(panelRoot, kLanguageSortingOrder);
    ui::FullScreenImage(panelRoot, "Dim", engine::palette::Get(pal::kSky));
    auto* card = ui::Panel(panelRoot, "Card", {0, 0}, {480, 620}, engine::palette::Get(pal::kCream));
    ui::Label(card, "Title", "ChooseLanguage", {0, 240}, {420, 70}, 42, engine::palette::Get(pal::kNavy),
              true);
    float y = 120;
    for (const OfferedLanguage& offered : kOfferedLanguages) {
        const std::string lang = offered.lang;
        auto* button =
            ui::PlainButton(card, std::string("Lang_") + offered.eventMsg, {0, y}, {380, 84},
                            engine::palette::Get(pal::kChalk), [lang] { Settings::SelectLanguage(lang); });
        // The language's own name, never translated.
        ui::RawLabel(button, "Name", lang, {-20, 0}, {280, 60}, 34, engine::palette::Get(pal::kNavy));
        auto* mark = ui::Icon(button, "Selected", sprites::kTick, {150, 0}, {52, 52},
                              engine::palette::Get(pal::kGreen));
        mark->gameObject()->SetActive(false);
        settings->langBtns.push_back({lang, mark->gameObject(), offered.eventMsg});
        y -= 100;
    }
    ui::TextButton(card, "ConfirmButton", "Confirm", {0, -230}, {300, 80}, engine::palette::Get(pal::kGreen),
                   [] { Settings::CloseLanguagePanel(); });
    canvas->SetEnabled(false);
    settings->languageCanvas = canvas;
}

} // namespace

engine::GameObject* BuildSettings() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("Settings");
    auto* settings = root->AddComponent<Settings>();
    settings->privacyLink = kPrivacyLink;
    BuildSettingsPanel(root, settings);
    BuildLanguagePanel(root, settings);
    return root;
}

void BuildPersistentObjects() {
    // Built once per process. A later AdsManager would survive beside the
    // first without registering, so later scenes must not make copies.
    if (!Transition::instance) BuildTransition();
    if (!AdsManager::instance) BuildAdsManager();
    if (!Settings::instance) BuildSettings();
    if (!SoundManager::instance) BuildSoundManager();
    if (!HapticFeedbackManager::Instance) BuildHapticFeedbackManager();
}

void BuildSplashScene(engine::Scene& /*scene*/) {
    BuildPersistentObjects();
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("Splash");
    ui::AddCanvas(root, 0);
    ui::FullScreenImage(root, "Background", engine::palette::Get(pal::kSky));
    ui::Icon(root, "Bell", sprites::kBell, {0, 170}, {180, 180}, engine::palette::Get(pal::kYellow));
    ui::Label(root, "Title", "GameTitle", {0, 20}, {500, 100}, 64, engine::palette::Get(pal::kNavy), true);
    auto* track = ui::Panel(root, "BarTrack", {0, -260}, {400, 36}, engine::palette::Get(pal::kCream));
    auto* fill =
        ui::Icon(track, "BarFill", sprites::kRounded, {0, 0}, {392, 28}, engine::palette::Get(pal::kGreen));
    fill->SetPreserveAspect(false); // a bar stretches; Icon keeps glyph proportions
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0);
    fill->SetRaycastTarget(false);
    ui::Label(root, "Loading", "Loading", {0, -320}, {400, 50}, 30, engine::palette::Get(pal::kNavy));
    auto* splash = root->AddComponent<Splash>();
    splash->fillBar = fill;
}

} // namespace content::shell
