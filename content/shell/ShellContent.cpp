/*
 * Builds the splash scene and the objects that stay alive for the whole run: fade overlay, ads
 * facade, settings with its two panels, sound and haptics. BuildPersistentObjects creates
 * whichever are missing and then hands over to the service builders, which rely on the ads facade
 * being there. The builders wire widgets into component fields, while the buttons and switches
 * call static functions of Settings instead of holding a pointer to it. Panels are created hidden,
 * and their owners receive the pointer needed to show them.
 */
#include "content/shell/ShellContent.h"

#include "content/kit/builders/UiBuilders.h"
#include "content/services/ServicesContent.h"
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
using namespace content::kit;
namespace pal = engine::palette;
namespace sprites = engine::sprites;

// The first string is both the caption on the button and the value given to
// Settings::SelectLanguage, so changing its spelling changes which language is requested. The
// second also forms the button's object name, such as Lang_Language_English.
const OfferedLanguage kOfferedLanguages[3] = {
    {"English", "Language_English"},
    {"Español", "Language_Spanish"},
    {"Français", "Language_French"},
};

namespace {
constexpr const char* kPrivacyLink = "https://schoolday.example.org/privacy";

// Chalk-white bold captions on the shell's buttons.
ButtonStyle ShellButton(int fontSize = 32) {
    return {TextStyle(fontSize).Bold().Colour(pal::Get(pal::kChalk)), {24, 12}};
}
} // namespace

// The overlay begins with a disabled canvas and a fully transparent image, so switching the canvas
// on does not flash black before a fade has raised the alpha.
engine::GameObject* BuildTransition() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* canvas = MakeCanvas("Transition", kTransitionSortingOrder);
    auto* root = canvas->gameObject();
    canvas->SetEnabled(false); // on only while a fade runs
    auto* black = FullScreenImage("Black", root->transform(), engine::Color(0, 0, 0, 0));
    auto* t = root->AddComponent<Transition>();
    t->canvas = canvas;
    t->blackImg = black;
    return root;
}

// The AdsManager component sits on the root and the notice on a child, so hiding the notice does
// not deactivate the component.
engine::GameObject* BuildAdsManager() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("AdsManager");
    auto* ads = root->AddComponent<AdsManager>();

    // The ad-break notice: a dimmed screen with a card saying an ad follows.
    auto* panel = MakeCanvas("AdBreakPanel", kAdBreakSortingOrder, root->transform())->gameObject();
    FullScreenImage("Dim", panel->transform(), pal::Get(pal::kNavy, 0.75f));
    auto* card =
        UiBox("Card", panel->transform(), kCentre, {0, 0}, {420, 260}, pal::Get(pal::kCream))->transform();
    Icon("Badge", card, kCentre, {0, 60}, {84, 84}, sprites::kAdBadge, pal::Get(pal::kPurple));
    const engine::Color navy = pal::Get(pal::kNavy);
    Term("Title", card, kCentre, {0, -30}, {380, 60}, "AdBreak", TextStyle(40).Colour(navy).Bold());
    Term("Note", card, kCentre, {0, -90}, {380, 44}, "AdBreakNote", TextStyle(26).Colour(navy));
    panel->SetActive(false);
    ads->adBreakPanel = panel;
    return root;
}

engine::GameObject* BuildSoundManager() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("SoundManager");
    auto* sound = root->AddComponent<SoundManager>();
    // Music and effects have separate sources, so each can be muted or given its own volume. Only
    // the music is lowered, to half.
    auto* music = engine::GameObject::Create("Music", root->transform())->AddComponent<engine::AudioSource>();
    auto* sfx = engine::GameObject::Create("Sfx", root->transform())->AddComponent<engine::AudioSource>();
    // Both sources stay silent at creation, so no sound starts before SoundManager asks for it.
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
engine::Slider* SwitchRow(engine::Transform* parent, const char* name, std::string_view icon,
                          const char* term, float y, void (*handler)(float)) {
    auto* row = Node(name, parent, kCentre, {0, y}, {440, 90})->transform();
    Icon("Icon", row, kCentre, {-180, 0}, {64, 64}, icon, pal::Get(pal::kBlue));
    Term("Label", row, kCentre, {-40, 0}, {200, 60}, term,
         TextStyle(32).Colour(pal::Get(pal::kNavy)).Align(engine::TextAnchor::MiddleLeft));
    auto* slider = Switch("Switch", row, kCentre, {150, 0}, {120, 56});
    // The handler is a plain function pointer, which is why the Settings callbacks passed in have
    // to be static. The lambda copies that pointer and keeps no link to the Settings object.
    slider->onValueChanged.Add([handler](float v) { handler(v); });
    return slider;
}

void BuildSettingsPanel(engine::GameObject* root, Settings* settings) {
    auto* canvas = MakeCanvas("SettingsCanvas", kSettingsSortingOrder, root->transform());
    FullScreenImage("Dim", canvas->transform(), pal::Get(pal::kNavy, 0.6f));
    auto* card =
        UiBox("Card", canvas->transform(), kCentre, {0, 0}, {480, 640}, pal::Get(pal::kCream))->transform();
    // Narrow enough to leave the corner to the close button.
    Term("Title", card, kCentre, {0, 260}, {330, 70}, "Settings",
         TextStyle(48).Colour(pal::Get(pal::kNavy)).Bold().OneLine());
    // Rows stand 100 units apart, at 150, 50 and -50. Each is 90 high, which leaves 10 units
    // between neighbours.
    settings->musicSlider =
        SwitchRow(card, "MusicRow", sprites::kMusic, "Music", 150, &Settings::OnMusicUpdate);
    settings->sfxSlider = SwitchRow(card, "SfxRow", sprites::kSoundOn, "Sound", 50, &Settings::OnSfxUpdate);
    settings->vibrationSlider =
        SwitchRow(card, "VibrationRow", sprites::kVibrate, "Vibration", -50, &Settings::OnVibrationUpdate);
    MakeButton(
        "LanguageButton", card, kCentre, {0, -150}, {300, 70}, "Language", pal::Get(pal::kBlue),
        [] { Settings::OpenLanguagePanel(); }, ShellButton());
    MakeButton(
        "PrivacyButton", card, kCentre, {0, -235}, {300, 56}, "PrivacyPolicy", pal::Get(pal::kGrey),
        [] { Settings::PrivacyPolicyButton(); }, ShellButton(26));
    // The 64-unit button covers x from 173 to 237 and y from 253 to 317, just inside the card's
    // corner at 240 and 320. The title ends at x = 165, so the two do not touch.
    IconButton("CloseButton", card, kCentre, {205, 285}, {64, 64}, sprites::kCross, pal::Get(pal::kCoral),
               [] { Settings::ClosePanel(); });
    // Only the canvas is disabled and its object stays active, so the sliders stored above remain
    // usable while the panel is hidden.
    canvas->SetEnabled(false);
    settings->canvas = canvas;
}

// Opened from the settings panel and sorted above it (910 over 900), so it covers that panel
// without the panel having to close first.
void BuildLanguagePanel(engine::GameObject* root, Settings* settings) {
    auto* canvas = MakeCanvas("LanguageCanvas", kLanguageSortingOrder, root->transform());
    FullScreenImage("Dim", canvas->transform(), pal::Get(pal::kSky));
    auto* card =
        UiBox("Card", canvas->transform(), kCentre, {0, 0}, {480, 620}, pal::Get(pal::kCream))->transform();
    Term("Title", card, kCentre, {0, 240}, {420, 70}, "ChooseLanguage",
         TextStyle(42).Colour(pal::Get(pal::kNavy)).Bold());
    // The rows land at y = 120, 20 and -80. A fourth would sit at -180 and reach down to -222,
    // into the confirm button, which begins at -190, so a longer language list needs a new layout.
    float y = 120;
    for (const OfferedLanguage& offered : kOfferedLanguages) {
        // The click handler outlives the loop, so it captures its own copy of the name.
        const std::string lang = offered.lang;
        auto* button = MakeButton(std::string("Lang_") + offered.eventMsg, card, kCentre, {0, y}, {380, 84},
                                  {}, pal::Get(pal::kChalk), [lang] { Settings::SelectLanguage(lang); })
                           ->transform();
        // The language's own name, never translated.
        Label("Name", button, kCentre, {-20, 0}, {280, 60}, lang, TextStyle(34).Colour(pal::Get(pal::kNavy)));
        auto* mark =
            Icon("Selected", button, kCentre, {150, 0}, {52, 52}, sprites::kTick, pal::Get(pal::kGreen));
        // Every tick starts hidden; the builder does not know the current language. Settings gets
        // each tick through langBtns, paired with its language and event.
        mark->gameObject()->SetActive(false);
        settings->langBtns.push_back({lang, mark->gameObject(), offered.eventMsg});
        y -= 100;
    }
    // Tapping a row already calls SelectLanguage; this button only closes the panel through
    // Settings.
    MakeButton(
        "ConfirmButton", card, kCentre, {0, -230}, {300, 80}, "Confirm", pal::Get(pal::kGreen),
        [] { Settings::CloseLanguagePanel(); }, ShellButton());
    canvas->SetEnabled(false);
    settings->languageCanvas = canvas;
}

} // namespace

// The component is added before the panels are built, because both panel functions write their
// sliders, ticks and canvases straight into it.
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
    // Kept last: the ad side registers its collapsible banner with the AdsManager object, which
    // therefore has to exist by now.
    content::services::BuildServiceObjects();
}

// Persistent objects come first, each builder with its own scope, and only then does the splash
// open a scope for its own canvas. That canvas has order 0, so the persistent overlays are drawn
// above it.
void BuildSplashScene(engine::Scene& /*scene*/) {
    BuildPersistentObjects();
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = MakeCanvas("Splash", 0)->gameObject();
    auto* rt = root->transform();
    const engine::Color navy = pal::Get(pal::kNavy);
    FullScreenImage("Background", rt, pal::Get(pal::kSky));
    Icon("Bell", rt, kCentre, {0, 170}, {180, 180}, sprites::kBell, pal::Get(pal::kYellow));
    Term("Title", rt, kCentre, {0, 20}, {500, 100}, "GameTitle", TextStyle(64).Colour(navy).Bold());
    auto* track = UiBox("BarTrack", rt, kCentre, {0, -260}, {400, 36}, pal::Get(pal::kCream))->transform();
    // The fill is 392x28 inside a 400x36 track, which leaves a border of 4 units all round.
    auto* fill = Icon("BarFill", track, kCentre, {0, 0}, {392, 28}, sprites::kRounded, pal::Get(pal::kGreen));
    // A filled image reveals itself by its amount, from 0 to 1, so progress needs no resizing. It
    // starts at 0, an empty bar.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0);
    Term("Loading", rt, kCentre, {0, -320}, {400, 50}, "Loading", TextStyle(30).Colour(navy));
    auto* splash = root->AddComponent<Splash>();
    splash->fillBar = fill;
}

} // namespace content::shell
