/*
 * Coordinates the school scene through one shared instance, with most timed sequences written as
 * coroutines. Sitting at the counter, leaving it and handing a card back are separate sequences
 * that meet in the teacher status: a delayed step reads it again after its wait and does nothing
 * if the teacher has moved on. A single flag turns the ad timer off at the counter and in
 * mini-games. Mini-games swap the school objects for a level behind a screen fade, and two more
 * markers block a second start or a second end during the swap.
 */
#include "idle/IdleGameController.h"

#include "idle/AdmisstionSheet.h"
#include "idle/CashCase.h"
#include "idle/ClassRoom.h"
#include "idle/IdleClassShop.h"
#include "idle/Student.h"
#include "idle/StudentHandler.h"
#include "idle/UIAnimate.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/level/BellBar.h"
#include "game/level/Level.h"
#include "game/progress/GameData.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/shell/Transition.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"
#include "services/FBAnalytics.h"
#include "services/ZPRemoteConfig.h"

#include <algorithm>

engine::Ref<IdleGameController> IdleGameController::Instance;
bool IdleGameController::isGameStart = true;

namespace {

constexpr const char* kHomeTutorialKey = "HomeTutorial";
// A tween id, not a stored key: it pauses the card tween when the teacher leaves or the card is
// done.
constexpr const char* kShowIdCard = "ShowIdCard";

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetPriority(const engine::Ref<engine::VirtualCamera>& cam, int priority) {
    if (cam) cam->SetPriority(priority);
}

void Pop() {
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
}

// The panel and the stick inside it are switched separately: the panel hides for counters and ad
// breaks, while the stick is first turned on by the opening touch. Returns null when the panel is
// missing or has no child.
engine::GameObject* JoystickOf(const engine::Ref<engine::GameObject>& panel) {
    if (!panel || panel->transform()->childCount() == 0) return nullptr;
    return panel->transform()->GetChild(0)->gameObject();
}

} // namespace

void IdleGameController::Awake() {
    Instance = this;
    IdleGameHost::instance = this; // the mini-games started here hand back through it
    GameData::ComeBackFromGameSchool = true;
}

void IdleGameController::OnDestroy() {
    // Cleared only if it still points here, since another controller's Awake may have replaced it
    // before this one is destroyed.
    if (Instance.get() == this) Instance = nullptr;
    if (IdleGameHost::instance.get() == this) IdleGameHost::instance = nullptr;
    // A scene change in the middle of an ad break must not leave the game frozen.
    if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(1);
}

void IdleGameController::Start() {
    const bool male = GameData::CharacterType() == CharacterType::Male;
    if (maleTeach) maleTeach->gameObject()->SetActive(male);
    if (femaleTeach) femaleTeach->gameObject()->SetActive(!male);
    SetPrice(textTotalPrice.get(), GameData::Cash());
    if (!admisstionSheet) admisstionSheet = GetComponent<AdmisstionSheet>();
    if (!idleClassShop) idleClassShop = GetComponent<IdleClassShop>();
    StartCoroutine(AdBreakTimer());
    // On the first entry the stick is left to Update, which turns it on with the first touch;
    // later entries turn it on right away.
    if (isGameStart) {
        Show(infinityTutorial, true);
    } else if (engine::GameObject* stick = JoystickOf(panelJoyStick)) {
        stick->SetActive(true);
    }
    AdsManager::HideMrec();
    FBAnalytics::CustomEvent("School_Upgrade_Entered");
}

void IdleGameController::Update() {
    if (isGameStart && engine::Input::GetMouseButton(0)) {
        Show(infinityTutorial, false);
        if (engine::GameObject* stick = JoystickOf(panelJoyStick)) stick->SetActive(true);
        isGameStart = false;
    }
}

// ---- cash ---------------------------------------------------------------------

void IdleGameController::SetPrice() {
    SetPrice(textTotalPrice.get(), GameData::Cash());
}

void IdleGameController::SetPrice(engine::Text* txt, int price) {
    if (txt) txt->SetText(std::to_string(price));
}

void IdleGameController::DeductFromTotal(int amount) {
    // At most what the player has: the balance ends at 0 at the lowest, and a
    // balance already below 0 (after a fine) is never raised to 0.
    const int cash = GameData::Cash();
    // Example: with 30 cash, an amount of 50 takes 30 and leaves 0. With -20 cash the upper limit
    // is 0, so the balance stays at -20. A negative amount also counts as 0 and can't add cash.
    GameData::SetCash(cash - std::clamp(amount, 0, std::max(cash, 0)));
    SetPrice();
}

engine::GameObject* IdleGameController::CashHud() const {
    if (!textTotalPrice) return nullptr;
    engine::Transform* parent = textTotalPrice->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

// ---- the ad break ---------------------------------------------------------------

engine::Routine IdleGameController::AdBreakTimer() {
    adElapsed_ = 0;
    for (;;) {
        while (!isTimerStartForAdsActive)
            co_await engine::wait::NextFrame();
        // Turning the flag off leaves this loop without clearing the count, so 20 seconds gathered
        // before sitting down still count after standing up. The count goes back to zero only when
        // a break is shown.
        while (adElapsed_ < ZPRemoteConfig::schl_timerad && isTimerStartForAdsActive) {
            adElapsed_ += engine::Time::deltaTime();
            co_await engine::wait::NextFrame();
        }
        if (isTimerStartForAdsActive) {
            adElapsed_ = 0;
            Show(panelAdBreak45Sec, true);
            Show(panelJoyStick, false);
            // The freeze lasts until OnClickAdsBreakPanel sets the scale back to 1, or OnDestroy
            // does.
            engine::Time::SetTimeScale(0);
        }
        // Gives up the frame on each pass, so the endless loop can't spin when neither inner loop
        // has waited.
        co_await engine::wait::NextFrame();
    }
}

void IdleGameController::OnClickAdsBreakPanel() {
    // Time and controls come back before the ad is requested, so play doesn't depend on how the ad
    // turns out.
    engine::Time::SetTimeScale(1);
    Show(panelJoyStick, true);
    Show(panelAdBreak45Sec, false);
    AdsManager::ShowInterstitilAd("schl_timerad", true);
}

// ---- the counter ----------------------------------------------------------------

void IdleGameController::GoToCounter() {
    isTimerStartForAdsActive = false;
    StopCoroutine(dropRoutine);
    // Getting up and sitting down again at once: the old getting-up must not
    // show the walking teacher behind the counter.
    StopCoroutine(exitRoutine_);
    // The handle is kept so that ExitFromCounter can stop a seating still in progress; otherwise
    // its later steps would show the hand and the exit button to a teacher who has left.
    dropRoutine = StartCoroutine(GoToCounterRoutine());
}

engine::Routine IdleGameController::GoToCounterRoutine() {
    // The counter camera now outranks the walking one, 30 to 10. ExitFromCounter reverses this
    // with 10 to 20.
    SetPriority(playerCounterCam, 30);
    SetPriority(playerCam, 10);
    Show(panelJoyStick, false);
    FBAnalytics::CustomEvent("SU_Sit_For_admissions");
    co_await engine::wait::Seconds(0.3);
    // Timeline from the start: the walking teacher disappears at 0.3 s, the hand and the first
    // card come at 0.7 s, and the exit button at 2.2 s.
    Show(player, false);
    co_await engine::wait::Seconds(0.4);
    Show(firstPersonHand, true);
    // None becomes FirstTimeEnter; a teacher coming back from InSchool gets AtCounter.
    teacherStatus = teacherStatus == TeachStatus::None ? TeachStatus::FirstTimeEnter : TeachStatus::AtCounter;
    if (firstStudent) firstStudent->GiveCardToTeacher();
    co_await engine::wait::Seconds(1.5);
    Show(btnExitCounter, true);
}

void IdleGameController::ExitFromCounter() {
    isTimerStartForAdsActive = true;
    StopCoroutine(dropRoutine);
    Show(panelJoyStick, true);
    SetPriority(playerCounterCam, 10);
    SetPriority(playerCam, 20);
    Show(btnExitCounter, false);
    engine::Tweens::Pause(kShowIdCard);
    // Set before the card is settled and before the delayed steps resume: TapToContinueSteps and
    // LeaveCounterRoutine test this status and then leave the teacher alone.
    teacherStatus = TeachStatus::InSchool;
    // A card on its way back is settled now, without the teacher.
    if (admisstionSheet) admisstionSheet->TeacherLeft();
    StopCoroutine(exitRoutine_);
    exitRoutine_ = StartCoroutine(ExitFromCounterRoutine());
    // Done here for an immediate result and once more 0.3 s later in the routine, which catches an
    // object switched on in between.
    for (auto& go : ExitFromCounterObject)
        Show(go, false);
    if (StudentHandler::instance) StudentHandler::instance->ShowArrowOnShop();
    if (ZPRemoteConfig::schl_admis_tabl_leav) AdsManager::ShowInterstitilAd("schl_admis_tabl_leav", true);
    ShowResetPlayer();
}

engine::Routine IdleGameController::ExitFromCounterRoutine() {
    engine::Tweens::Pause(kShowIdCard);
    co_await engine::wait::Seconds(0.3);
    Show(player, true);
    ShowResetPlayer();
    Show(firstPersonHand, false);
    for (auto& go : ExitFromCounterObject)
        Show(go, false);
}

void IdleGameController::LeaveCounter(bool isAdmission, Student* student) {
    engine::Tweens::Pause(kShowIdCard);
    // The head of the line is looked up now, not after the wait, so a change of firstStudent in
    // the meantime doesn't redirect the decision to someone else.
    leaveCounter_ = StartCoroutine(LeaveCounterRoutine(isAdmission, student ? student : firstStudent.get()));
}

// The student is held as a Ref because the routine runs on after the caller returns, and it is
// tested again after the wait.
engine::Routine IdleGameController::LeaveCounterRoutine(bool isAdmission, engine::Ref<Student> student) {
    co_await engine::wait::Seconds(0.25);
    StudentHandler* handler = StudentHandler::instance.get();
    if (handler && student) {
        if (isAdmission)
            handler->CheckClassChiarEmpty(student.get(), true);
        else
            handler->StartCoroutine(handler->GetOutSideTheSchoolCorutine(student.get()));
    }
    // A missing handler counts as an empty line. The head is cleared before the one-second wait,
    // so standing up doesn't cancel the card of the student just dealt with.
    if (!handler || handler->IsNoStudentInAdmissionRow()) {
        firstStudent = nullptr;
        co_await engine::wait::Seconds(1.0);
        // Only a teacher still seated stands up.
        if (teacherStatus == TeachStatus::AtCounter || teacherStatus == TeachStatus::FirstTimeEnter)
            ExitFromCounter();
    }
}

void IdleGameController::TapToContinue() {
    // A repeated tap restarts the 1.5 s wait, so two quick taps lead to one card request, not two.
    StopCoroutine(TaptoCountinueRoutine);
    TaptoCountinueRoutine = StartCoroutine(TapToContinueSteps());
}

engine::Routine IdleGameController::TapToContinueSteps() {
    if (uiAnimate) uiAnimate->HideAndDisable();
    teacherStatus = TeachStatus::AtCounter;
    co_await engine::wait::Seconds(1.5);
    // Checked again because the teacher can leave during the wait.
    if (firstStudent && teacherStatus == TeachStatus::AtCounter) firstStudent->GiveCardToTeacher();
}

void IdleGameController::ShowResetPlayer() {
    if (firstStudent) firstStudent->CancelCard();
}

// ---- hints and buttons ------------------------------------------------------------

void IdleGameController::ShowHomeTutorial() {
    // The shop calls this after each unlock, but the presence of the key limits the hint to once
    // per save. It is written before the routine starts, so an interrupted hint isn't shown again.
    if (engine::PlayerPrefs::HasKey(kHomeTutorialKey)) return;
    engine::PlayerPrefs::SetString(kHomeTutorialKey, "See");
    StartCoroutine(HomeTutorialRoutine());
}

engine::Routine IdleGameController::HomeTutorialRoutine() {
    // The hand is visible from 5 s to 10 s after the call.
    co_await engine::wait::Seconds(5);
    Show(handHome, true);
    co_await engine::wait::Seconds(5);
    Show(handHome, false);
}

void IdleGameController::OnClickCashCase() {
    OnClickButtonSound();
    AdsManager::ShowRewardedAd("get_csh_schl", [self = engine::Ref<IdleGameController>(this)] {
        // The reward arrives later through a callback, so the controller is tested first. The 200
        // cash, the label pulse and the removal of the case happen only here, not on the click.
        if (!self) return;
        SoundManager::PlaySfx(self->CoinsClip);
        Pop();
        GameData::SetCash(GameData::Cash() + 200);
        self->SetPrice();
        if (self->textTotalPrice) {
            engine::Transform* label = self->textTotalPrice->transform();
            label->SetLocalScale(engine::Vector3(1.25f));
            engine::DOScale(label, 1.0f, 0.25f);
        }
        Show(self->panelCashCase, false);
        if (self->currentCasecase) self->currentCasecase->DisableCase();
    });
}

void IdleGameController::OnClickButtonSound() {
    SoundManager::PlayButtonClick();
    Pop();
}

void IdleGameController::OnClickGamePlay() {
    engine::SceneManager::LoadScene(1);
}

void IdleGameController::SeeInterStialAds(const std::string& placeHolder) {
    StartCoroutine(AdNotice(placeHolder));
}

// Takes the name by value: the routine still needs it after a one-second wait, when the caller's
// string may no longer exist.
engine::Routine IdleGameController::AdNotice(std::string placement) {
    Show(panelAdBreak, true);
    co_await engine::wait::Seconds(1);
    Show(panelAdBreak, false);
    AdsManager::ShowInterstitilAd(placement, true);
}

// ---- mini-games inside the school ---------------------------------------------------

void IdleGameController::StartMiniGame(engine::Vector3 pos, MiniGame miniGame) {
    const int index = static_cast<int>(miniGame);
    // Both tests are needed. currentGame changes at once, but currentLevel is set only after the
    // 0.75 s fade wait, so the level alone would let a second start through in that gap.
    if (currentLevel || currentGame == CurrentGame::MiniGame) {
        engine::Log::Warning("IdleGameController: a mini-game is already running", this);
        return;
    }
    // Tested before any state changes, so a missing template leaves the school and the ad timer as
    // they were.
    if (index < 0 || index >= static_cast<int>(miniGamesObj.size()) || !miniGamesObj[index]) {
        engine::Log::Error("IdleGameController: no mini-game template " + std::to_string(index), this);
        return;
    }
    isTimerStartForAdsActive = false;
    currentGame = CurrentGame::MiniGame;
    SoundManager::PlaySfx(NewTaskClip);
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapNopeVibrate();
    StartCoroutine(OpenMiniGame(pos, miniGame));
    if (handHome && handHome->transform()->parent())
        handHome->transform()->parent()->gameObject()->SetActive(false);
    FBAnalytics::CustomEvent(nameEventMiniGame + "_Lec_Start");
}

engine::Routine IdleGameController::OpenMiniGame(engine::Vector3 pos, MiniGame miniGame) {
    Transition::FadeIn(nullptr, 0.5f);
    // Waits longer than the 0.5 s fade, so the swap from school to level happens behind a covered
    // screen.
    co_await engine::wait::RealSeconds(0.75);
    if (engine::GameObject* hud = CashHud()) hud->SetActive(false);
    Show(mainGameObj, false);
    engine::GameObject* go =
        miniGamesObj[static_cast<int>(miniGame)].Instantiate(pos, engine::Quaternion(1, 0, 0, 0), nullptr);
    Level* level = go ? go->GetComponent<Level>() : nullptr;
    // Undoes the swap: the half-built object goes, the school and the cash display return, and
    // currentGame is reset. Without that reset StartMiniGame would refuse later games.
    if (!level) {
        engine::Log::Error("IdleGameController: the mini-game template builds no level", this);
        if (go) engine::Destroy(go);
        Show(mainGameObj, true);
        if (engine::GameObject* hud = CashHud()) hud->SetActive(true);
        currentGame = CurrentGame::IdleGame;
        isTimerStartForAdsActive = true;
        Transition::FadeOut(nullptr, 0.5f);
        co_return;
    }
    currentLevel = level;
    // Must come before StartLevel so that the level starts with this tuning. A game with no entry
    // in the list keeps the values it was built with.
    if (static_cast<std::size_t>(miniGame) < miniGameValues.size())
        level->LevelValues = miniGameValues[static_cast<std::size_t>(miniGame)];
    go->SetActive(true);
    level->StartLevel();
    // The level camera gets 30 and the player camera 10, and the screen stays covered for another
    // 0.8 s while the view changes.
    if (level->camPos)
        if (auto* cam = level->camPos->GetComponent<engine::VirtualCamera>()) cam->SetPriority(30);
    SetPriority(playerCam, 10);
    co_await engine::wait::RealSeconds(0.8);
    Transition::FadeOut(nullptr, 0.5f);
}

void IdleGameController::EndMiniGame() {
    // A stray end (no level, or one already closing) changes nothing.
    if (!currentLevel || miniGameClosing_) {
        engine::Log::Warning("IdleGameController: EndMiniGame with no mini-game running", this);
        return;
    }
    // currentLevel stays set until CloseMiniGame destroys it about 4.3 s later, so this flag is
    // what turns away a second end during that time.
    miniGameClosing_ = true;
    SeeInterStialAds("schl_activity_leav");
    StartCoroutine(CloseMiniGame());
    isTimerStartForAdsActive = true;
    if (handHome && handHome->transform()->parent())
        handHome->transform()->parent()->gameObject()->SetActive(true);
    FBAnalytics::CustomEvent(nameEventMiniGame + "_Lec_Cmplt");
}

// From the call, the cash panel shows at 1 s, the fade starts at 3 s, the level is replaced by the
// school at 4.3 s and the screen opens at 4.8 s.
engine::Routine IdleGameController::CloseMiniGame() {
    if (engine::GameObject* hud = CashHud()) hud->SetActive(true);
    co_await engine::wait::RealSeconds(1);
    if (engine::GameObject* hud = CashHud()) hud->SetActive(true);
    if (currentLevel && currentLevel->bellBar) currentLevel->bellBar->gameObject()->SetActive(false);
    Show(panelCash, true);
    co_await engine::wait::RealSeconds(2);
    Transition::FadeIn(nullptr, 0.5f);
    co_await engine::wait::RealSeconds(1.3);
    SetPriority(playerCam, 30);
    // Destroyed only after the 1.3 s wait that covers the fade, so the player doesn't see the
    // level vanish.
    if (currentLevel) engine::Destroy(currentLevel->gameObject());
    currentLevel = nullptr;
    Show(mainGameObj, true);
    co_await engine::wait::RealSeconds(0.5);
    Transition::FadeOut(nullptr, 0.5f);
    // Reset last, so a new mini-game is refused until the school is back on screen.
    currentGame = CurrentGame::IdleGame;
    miniGameClosing_ = false;
    // The room is handed to its routine first and then forgotten, so it can't be taken for the
    // room of the next mini-game.
    if (CurrentClassRoomOfMiniGame)
        StartCoroutine(ClassRoom::CheckMiniGameCanOpen(CurrentClassRoomOfMiniGame));
    CurrentClassRoomOfMiniGame = nullptr;
}
