/*
 * Turns the pointer's state into press, drag and release calls on the derived level, and runs the
 * level's ending. The ending starts in ShowAdsPanelAndFinishLevel, which sets ending_ to stop the
 * input and starts the EndSequence coroutine; this shows the ad and badge and then calls
 * LevelFinished. From there control goes either back to the idle host or, after a delay, to the
 * next level. Delayed calls are tweens with the level as their target.
 */
#include "game/levels/sorting/SortingLevel.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/levels/students/AnimParams.h"
#include "game/progress/GameData.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/Settings.h"
#include "game/settings/SoundManager.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"
#include "services/ZPRemoteConfig.h"

#include <algorithm>

namespace {

void ShowBellBar(Level& level, bool show) {
    if (level.bellBar) level.bellBar->gameObject()->SetActive(show);
}

} // namespace

// A missing manager, main camera object or Camera component each lead to the same fallback.
engine::Camera* SortingLevel::RayCamera() {
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->mainCam)
        if (auto* cam = gm->mainCam->GetComponent<engine::Camera>()) return cam;
    return engine::Camera::main();
}

// On false the ray is left untouched, so callers must test the result before using it.
bool SortingLevel::PointerRay(engine::Ray& ray) {
    engine::Camera* cam = RayCamera();
    if (!cam) return false;
    const engine::Vector3 p = engine::Input::mousePosition();
    ray = cam->ScreenPointToRay(engine::Vector2(p.x, p.y));
    return true;
}

bool SortingLevel::PointerOverUi() {
    return engine::EventSystem::current().IsPointerOverGameObject();
}

void SortingLevel::PopPulse() {
    if (HapticFeedbackManager::Instance && Settings::isVibration())
        HapticFeedbackManager::Instance->TapPopVibrate();
}

void SortingLevel::PeekPulse() {
    if (HapticFeedbackManager::Instance && Settings::isVibration())
        HapticFeedbackManager::Instance->TapPeekVibrate();
}

void SortingLevel::FailurePulse() {
    if (HapticFeedbackManager::Instance && Settings::isVibration())
        HapticFeedbackManager::Instance->TapNopeVibrate();
}

void SortingLevel::PlaySfx(const engine::AudioClipPtr& clip) {
    if (clip) SoundManager::PlaySfx(clip);
}

void SortingLevel::PlaySfxLater(const engine::AudioClipPtr& clip, float seconds) {
    if (!clip) return;
    // The clip is captured by value, so a later change of the level's field does not alter what is
    // played.
    engine::Tweens::DelayedCall(seconds, [clip] { SoundManager::PlaySfx(clip); }).SetTarget(this);
}

// Holding() is asked again before each step: a piece taken by Press is dragged in the same frame,
// and a piece let go during Drag gets no Release.
void SortingLevel::Update() {
    if (!Handling() || ending_) return;
    if (engine::Input::GetMouseButtonDown(0)) Press();
    if (engine::Input::GetMouseButton(0) && Holding()) Drag();
    if (engine::Input::GetMouseButtonUp(0) && Holding()) Release();
}

float SortingLevel::FollowStep() {
    // At 60 frames per second the step is about 0.17. A frame of 0.1 s or longer gives 1, the
    // whole gap; without the clamp a slow frame would overshoot the finger.
    return std::clamp(engine::Time::deltaTime() * kFollowRate, 0.0f, 1.0f);
}

void SortingLevel::ShowSparkle(engine::GameObject* particle) {
    if (!particle) return;
    particle->SetActive(true);
    if (auto* ps = particle->GetComponent<engine::ParticleSystem>()) ps->Play();
}

void SortingLevel::CheckThatGameComeBackFromSchoolIdle() {
    // The flag is read but not cleared here.
    if (!GameData::ComeBackFromGameSchool) return;
    if (teacherCam) teacherCam->SetActive(true);
    if (engine::GameObject* teacher = CurrentTeacher()) teacher->SetActive(true);
    ShowBellBar(*this, false);
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->ShopMenuPanel)
        gm->ShopMenuPanel->SetActive(true);
}

void SortingLevel::ShowAdsPanelAndFinishLevel() {
    if (ending_) return; // the last drop ends the level once
    // Set before the coroutine starts, so a second call returns at once and Update ignores the
    // pointer while the ad and badge are up.
    ending_ = true;
    StartCoroutine(EndSequence());
}

engine::Routine SortingLevel::EndSequence() {
    if (GameManager::Instance) {
        // With the ad switched on, LevelFinished comes at least 1.35 + 2.5 = 3.85 s after the last
        // drop. With it off the wait is one frame plus the badge, and without a GameManager the
        // badge follows directly.
        if (ZPRemoteConfig::Inter_befreclas_activity) {
            co_await engine::wait::RealSeconds(kAdDelay);
            ShowBellBar(*this, false);
            AdsManager::ShowInterstitilAd(placeHolder, true);
            ShowBellBar(*this, true);
        } else {
            co_await engine::wait::NextFrame();
        }
    }
    PlaySfx(perfectAudioClip);
    if (perfectAnim) {
        perfectAnim->gameObject()->SetActive(true);
        perfectAnim->DORestartById("Open");
    }
    co_await engine::wait::RealSeconds(kPerfectSeconds);
    if (perfectAnim) perfectAnim->gameObject()->SetActive(false);
    LevelFinished();
}

// Public and guarded by its own flag, so the bell, reaction and next level are set off once even
// if it is called again.
void SortingLevel::LevelFinished() {
    if (finished_) return;
    finished_ = true;
    if (bellBar) bellBar->Fill(correctChoices);
    SoundManager::PlayBell();
    if (teacherCam) teacherCam->SetActive(true);

    const int correct = correctChoices;
    // Every character type other than Male gets the female teacher and clip.
    const bool female = GameData::CharacterType() != CharacterType::Male;
    engine::GameObject* teacherObject = female ? femaleTeach.get() : maleTeach.get();
    if (teacherObject) {
        teacherObject->SetActive(true);
        if (auto* anim = teacherObject->GetComponentInChildren<engine::Animator>(true))
            anim->SetTrigger(correct != 0 ? AnimParams::Happy : AnimParams::Sad);
    }
    if (correct > 0) PlaySfxLater(female ? femaleHurrayAudioClip : maleHurrayAudioClip, kHurrayDelay);
    engine::Ref<Teacher> teacher(teacherObject ? teacherObject->GetComponentInChildren<Teacher>(true)
                                               : nullptr);
    const Expression reaction = correct == 0 ? Expression::Sad : Expression::Happy;
    const Expression faces[] = {Expression::Shocked, reaction, Expression::Idle};
    // The faces change 0.8, 1.6 and 2.4 s from now: shocked, then the reaction, then idle. The
    // teacher may be gone by then, so the reference is tested when the call fires.
    for (int i = 0; i < 3; ++i)
        engine::Tweens::DelayedCall(kFaceStep * static_cast<float>(i + 1), [teacher, face = faces[i]] {
            if (teacher) teacher->SetExpression(face);
        }).SetTarget(this);

    // Inside the idle mode the level ends here, with no medal check and no next level; the bell
    // and the teacher's reaction are already under way.
    if (IdleGameHost* idle = IdleGameHost::instance.get()) {
        idle->EndMiniGame();
        return;
    }
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    // Nothing reads the pay of a tidy-up level; it is worked out as for the others.
    const SubjectData& subject = GameManager::CurrentSubject();
    // With a minPay of 30 and a maxPay of 60 each correct choice adds 10, so 2 give 50 and 3 reach
    // 60.
    RewardCash = subject.minPay + correct * ((subject.maxPay - subject.minPay) / 3);
    if (MedalsBase* medals = MedalsBase::instance.get())
        medals->CheckForMedal(gm->currentLevel ? gm->currentLevel->type : type);
    // The level can be destroyed during the delay, so the callback tests a reference and fetches
    // the manager afresh.
    engine::Ref<SortingLevel> self(this);
    engine::Tweens::DelayedCall(kNextLevelDelay, [self] {
        if (!self) return;
        ShowBellBar(*self, false);
        GameManager::ClassEndEvent();
        if (GameManager* manager = GameManager::Instance.get()) manager->StartNextLevel(true);
    }).SetTarget(this);
}
