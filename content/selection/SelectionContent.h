#pragma once

class GameManager;
class CharacterSelection;
class ClassSelection;
class NewGamePanel;

// The classroom's choice screens (portrait 540x960): the first-run teacher
// choice with its two figures, the class table and the new-game panel, plus
// the outfit UI of content/skins, all joined to the GameManager.
namespace content::selection {

struct Installed {
    CharacterSelection* characterSelection = nullptr;
    ClassSelection* classSelection = nullptr;
    NewGamePanel* newGamePanel = nullptr;
};

// Call from the classroom scene's builder once the GameManager and its
// panels exist (inside its build scope).
Installed InstallInto(GameManager* gm);

namespace names {
inline constexpr const char* MaleButton = "MaleTeacherButton";
inline constexpr const char* FemaleButton = "FemaleTeacherButton";
inline constexpr const char* ConfirmTeacher = "ConfirmTeacherButton";
inline constexpr const char* ClassPrev = "ClassPrevButton";
inline constexpr const char* ClassNext = "ClassNextButton";
inline constexpr const char* TakeClass = "TakeClassButton";
inline constexpr const char* TakeClassAd = "TakeClassAdButton";
inline constexpr const char* NewGame = "NewGameButton";
inline constexpr const char* UnlockNewGame = "UnlockNewGameButton";
inline constexpr const char* NewGameContinue = "NewGameContinueButton";
} // namespace names

} // namespace content::selection
