#pragma once

namespace engine {
class Scene;
class GameObject;
} // namespace engine

// The classroom scene (build index 1) and its templates, laid out for the
// portrait 540x960 window: the room, the teacher's desk, the level panels
// (completion panel, day bar, bell bar), the next-level panel, the start
// menu, the end-of-day menu and the ad countdown.
namespace content::classroom {

// Registers the stand-in class (and, as they land, nothing else here: each
// mini-game's content registers its own template). Idempotent.
void RegisterLevelTemplates();

// Builds the scene: room, camera, GameManager with the day catalogue, panels.
void BuildClassroomScene(engine::Scene& scene);

// Names of the buttons a player taps; the automatic player looks them up.
namespace names {
inline constexpr const char* ClaimButton = "ClaimButton";
inline constexpr const char* StopButton = "StopButton";
inline constexpr const char* NextMidDay = "NextLevelButtonMidDay";
inline constexpr const char* NextEndDay = "NextLevelButtonEndDay";
inline constexpr const char* TapToContinue = "TapToContinueButton";
inline constexpr const char* StartMenuContinue = "StartMenuContinueButton";
inline constexpr const char* RightButton = "RightButton";
inline constexpr const char* WrongButton = "WrongButton";
inline constexpr const char* SettingsButton = "SettingsButton";
inline constexpr const char* MenuMedals = "MedalsButton";
inline constexpr const char* MenuLeaderboard = "LeaderboardButton";
} // namespace names

} // namespace content::classroom
