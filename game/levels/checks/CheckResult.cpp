/*
 * Runs the ending of a class: fills the bell bar, shows a teacher reacting to the number of right
 * decisions, fixes the pay and then opens the completion panel. Run does its immediate work in one
 * pass and leaves the rest to delayed calls on two independent timelines, one for the teacher and
 * one for the panel. Both are targeted at the level and hold it through a Ref that is tested
 * before use, since it may be gone when they fire.
 */
#include "game/levels/checks/CheckResult.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/Level.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/students/AnimParams.h"
#include "game/progress/GameData.h"
#include "game/settings/SoundManager.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"

#include <string>

namespace {

// Seconds after the teacher appears: a shocked look, then a happy one; the
// cheer plays 0.5 s after the shocked look.
constexpr float kShockedAfter = CheckResult::kShockedAfter;
constexpr float kHurrayAfter = kShockedAfter + 0.5f;

} // namespace

void CheckResult::Run(Level& level, const CheckResultOptions& options) {
    if (options.writeTutorialKey) engine::PlayerPrefs::SetInt(kTutorialKey, 1);
    if (level.bellBar) level.bellBar->Fill(options.numberOfStudents);
    SoundManager::PlayBell();
    if (level.teacherCam) level.teacherCam->SetActive(true);

    // Copied now so that the teacher's reaction and the salary judge the same count, even if the
    // level's own counter changes before the delayed call fires.
    const int correct = level.correctChoices;
    engine::Ref<Level> self(&level);
    // Any character other than the male teacher counts as the female one.
    const bool female = GameData::CharacterType() != CharacterType::Male;
    auto hurray = female ? options.femaleHurrayAudioClip : options.maleHurrayAudioClip;
    // Timeline from the start of Run: teacher at 0.5 s, shocked face at 1.3 s, cheer at 1.8 s,
    // happy face at 2.1 s. The last three are scheduled from inside this call, so a missing
    // teacher object drops them too.
    engine::Tweens::DelayedCall(kTeacherDelay, [self, correct, hurray, female] {
        if (!self) return;
        engine::GameObject* teacher = female ? self->femaleTeach.get() : self->maleTeach.get();
        if (!teacher) return;
        teacher->SetActive(true);
        if (auto* anim = teacher->GetComponentInChildren<engine::Animator>(true))
            anim->SetTrigger(correct != 0 ? AnimParams::Happy : AnimParams::Sad);
        // With no right decision the sad trigger is the whole reaction: no change of face and no
        // cheer.
        if (correct <= 0) return;
        engine::Ref<Teacher> face(teacher->GetComponentInChildren<Teacher>(true));
        engine::Tweens::DelayedCall(kShockedAfter, [face] {
            if (face) face->SetExpression(Expression::Shocked);
        }).SetTarget(self.get());
        engine::Tweens::DelayedCall(CheckResult::kHappyAfter, [face] {
            if (face) face->SetExpression(Expression::Happy);
        }).SetTarget(self.get());
        engine::Tweens::DelayedCall(kHurrayAfter, [hurray] {
            if (hurray) SoundManager::PlaySfx(hurray);
        }).SetTarget(self.get());
    }).SetTarget(&level);

    // Pay is fixed now, from the day's class pay range.
    const int salary = Level::Salary(GameManager::CurrentSubject(), correct, options.numberOfStudents);
    level.FillCompletePanel(salary, options.spawnedStudents, "exams marked correctly.");

    if (AdsManager::instance) AdsManager::instance->ShowAdmobBanner();

    auto completeClip = options.levelCompleteAudioClip;
    // Counted from Run and not from the teacher's entrance, so at 1.2 s the panel opens before the
    // shocked face at 1.3 s. A missing teacher does not hold it back.
    engine::Tweens::DelayedCall(kPanelDelay, [self, completeClip] {
        if (!self) return;
        if (completeClip) SoundManager::PlaySfx(completeClip);
        if (self->bellBar) self->bellBar->gameObject()->SetActive(false);
        if (self->levelCompletePanel) self->levelCompletePanel->gameObject()->SetActive(true);
        GameManager::ClassEndEvent();
        if (self->dayBar) {
            self->dayBar->levelCompleted = true;
            self->dayBar->gameObject()->SetActive(true);
            self->dayBar->Init();
        }
    }).SetTarget(&level);
}
