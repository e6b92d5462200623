#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/flow/FlowHooks.h"
#include "game/settings/SoundManager.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
class VirtualCamera;
} // namespace engine
class AdmisstionSheet;
class CashCase;
class ClassRoom;
class IdleClassShop;
class Level;
class LevelValues;
class Student;
class Teacher;
class UIAnimate;

// The driver of the school: the teacher's seat at the reception counter and
// the teach status students read, the hand-over from the admission card back
// to the line, mini-games played inside the school, the timed ad break, the
// cash display, the rewarded cash case, the first-run hints and the way back
// to the classroom. Every other school component reaches it as Instance.
class IdleGameController : public IdleGameHost {
public:
    enum class TeachStatus { None = 0, FirstTimeEnter = 1, AtCounter = 2, InSchool = 3 };
    enum class CurrentGame { IdleGame = 0, MiniGame = 1 };
    enum class MiniGame { BookSort = 0, PenSort = 1, GeometryBox = 2, CrayonSorting = 3 };
    static constexpr int kMiniGameCount = 4;

    static engine::Ref<IdleGameController> Instance;
    // True until the first touch of the process: the first entry shows the finger hint.
    static bool isGameStart;

    engine::Ref<Teacher> maleTeach, femaleTeach;
    engine::Ref<engine::GameObject> firstPersonHand;
    engine::Ref<UIAnimate> uiAnimate;
    engine::Ref<engine::Text> textTotalPrice; // its parent is the cash HUD
    engine::Ref<engine::GameObject> panelCash;
    engine::Ref<engine::GameObject> panelJoyStick; // its first child is the joystick
    engine::Ref<engine::GameObject> panelAdBreak45Sec;
    engine::Ref<engine::GameObject> panelCriteria;
    engine::Ref<engine::GameObject> panelCashCase;
    engine::Ref<engine::GameObject> infinityTutorial;
    engine::Ref<engine::GameObject> btnExitCounter;
    engine::Ref<engine::GameObject> handHome; // its parent is shown and hidden as a group
    engine::Ref<engine::VirtualCamera> playerCam, playerCounterCam;
    SoundClip AdmissionCardAudioClip, badMarkingAudioClip, perfectMarkingAudioClip, ConfettiClip, NewTaskClip,
        CoinsClip;
    std::vector<engine::Prefab> miniGamesObj; // indexed by MiniGame
    // The tuning each mini-game starts with (its defaults; no catalogue slot in the school).
    std::vector<std::shared_ptr<const ::LevelValues>> miniGameValues;
    std::vector<engine::Ref<engine::GameObject>> ExitFromCounterObject;
    engine::Ref<engine::GameObject> admissionSheetObject;
    engine::Ref<Level> currentLevel;
    engine::Ref<engine::GameObject> player;
    engine::Ref<Student> firstStudent;
    engine::Ref<AdmisstionSheet> admisstionSheet;
    engine::Ref<IdleClassShop> idleClassShop;
    engine::Ref<CashCase> currentCasecase;
    CurrentGame currentGame = CurrentGame::IdleGame;
    TeachStatus teacherStatus = TeachStatus::None;
    bool isTimerStartForAdsActive = true;
    engine::RoutineHandle dropRoutine;
    engine::RoutineHandle TaptoCountinueRoutine;
    engine::Ref<engine::GameObject> panelAdBreak;
    const std::array<std::string, kMiniGameCount> miniGameEventName = {"SU_GK_Class", "SU_Food_Class",
                                                                       "SU_Geography_Class", "SU_TV_Class"};
    std::string nameEventMiniGame;
    engine::Ref<engine::GameObject> mainGameObj;
    engine::Ref<ClassRoom> CurrentClassRoomOfMiniGame;

    void SetPrice();
    static void SetPrice(engine::Text* txt, int price);
    void DeductFromTotal(int amount);
    void GoToCounter();
    void ExitFromCounter();
    // The card is back: seat or send out `student` (the head of the line when
    // none is named) and stand up when the line is empty.
    void LeaveCounter(bool isAdmission, Student* student = nullptr);
    void TapToContinue();
    void ShowResetPlayer();
    void ShowHomeTutorial();
    void StartMiniGame(engine::Vector3 pos, MiniGame miniGame);
    void EndMiniGame() override;
    void OnClickAdsBreakPanel();
    void OnClickCashCase();
    void OnClickButtonSound();
    void OnClickGamePlay();
    void SeeInterStialAds(const std::string& placeHolder);

    // Seconds of walking time counted toward the next ad break.
    double adBreakElapsed() const { return adElapsed_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine AdBreakTimer();
    engine::Routine GoToCounterRoutine();
    engine::Routine ExitFromCounterRoutine();
    engine::Routine LeaveCounterRoutine(bool isAdmission, engine::Ref<Student> student);
    engine::Routine TapToContinueSteps();
    engine::Routine HomeTutorialRoutine();
    engine::Routine OpenMiniGame(engine::Vector3 pos, MiniGame miniGame);
    engine::Routine CloseMiniGame();
    engine::Routine AdNotice(std::string placement);
    engine::GameObject* CashHud() const;

    double adElapsed_ = 0;
    engine::RoutineHandle leaveCounter_;
    engine::RoutineHandle exitRoutine_;
    bool miniGameClosing_ = false;
};
