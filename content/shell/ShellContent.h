#pragma once

namespace engine {
class Scene;
class GameObject;
} // namespace engine

// Builders of the boot scene and of the objects that live for the whole
// process, laid out for the portrait 540x960 window.
namespace content::shell {

// Canvas sorting orders: the fade overlay sits above every other canvas,
// the ad-break notice just below it.
constexpr int kSettingsSortingOrder = 900;
constexpr int kLanguageSortingOrder = 910;
constexpr int kAdBreakSortingOrder = 990;
constexpr int kTransitionSortingOrder = 1000;

// The splash scene (build index 0): bar, outfit-key migration, then scene 1.
// It also creates the process-wide objects below.
void BuildSplashScene(engine::Scene& scene);

// The objects that survive scene changes: ads facade with its ad-break
// notice, settings with its panels, sound, haptics and the fade overlay.
// Safe to call from every scene's builder: what already exists is not built
// again, so a scene started directly (tests, --scene) has them too.
void BuildPersistentObjects();

engine::GameObject* BuildTransition();
engine::GameObject* BuildAdsManager();
engine::GameObject* BuildSettings();
engine::GameObject* BuildSoundManager();
engine::GameObject* BuildHapticFeedbackManager();

// The offered languages: name as the term tables give it ("_name") and the
// analytics event sent when it is confirmed.
struct OfferedLanguage {
    const char* lang;
    const char* eventMsg;
};
extern const OfferedLanguage kOfferedLanguages[3];

} // namespace content::shell
