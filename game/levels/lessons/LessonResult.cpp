/*
 * Plays the end of a lesson as a timed chain. Run does the immediate part: bell, teacher camera
 * and the filling of the complete panel. It then schedules two delayed calls, one for the
 * teacher's reaction and one for showing the panel. The delayed calls work from values captured in
 * Run and from a Ref to the level, and they do nothing once the level is gone.
 */
#include "game/levels/lessons/LessonResult.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/Level.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/students/AnimParams.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"

#include <algorithm>

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The teacher's reaction, from the moment the figure shows.
void ReactTeacher(Level& level, bool happy, const SoundClip& hurray) {
    engine::GameObject* figure = level.CurrentTeacher();
    if (!figure) return;
    figure->SetActive(true);
    if (auto* anim = figure->GetComponentInChildren<engine::Animator>())
        anim->SetTrigger(happy ? AnimParams::Happy : AnimParams::Sad);
    // A sad teacher gets the trigger alone; the changes of face and the hurray below belong to the
    // happy case.
    if (!happy) return;
    auto face = [teacher = engine::Ref<Teacher>(figure->GetComponent<Teacher>())](Expression e) {
        if (teacher) teacher->SetExpression(e);
    };
    engine::Tweens::DelayedCall(LessonResult::kShockedAfter, [face] {
        face(Expression::Shocked);
    }).SetTarget(&level);
    engine::Tweens::DelayedCall(LessonResult::kHappyAfter, [face] {
        face(Expression::Happy);
    }).SetTarget(&level);
    engine::Tweens::DelayedCall(LessonResult::kHurrayAfter, [hurray] {
        SoundManager::PlaySfx(hurray);
    }).SetTarget(&level);
}

} // namespace

int LessonResult::Salary(const SubjectData& subject, int correct, int tasks, bool clamp) {
    const int salary = Level::Salary(subject, correct, tasks);
    if (!clamp) return salary;
    // std::clamp needs its lower bound first, so the pay limits are sorted here. With minPay 50
    // and maxPay 20 the range is 20 to 50, and a salary of 70 becomes 50.
    return std::clamp(salary, std::min(subject.minPay, subject.maxPay),
                      std::max(subject.minPay, subject.maxPay));
}

void LessonResult::Run(Level& level, const LessonResultOptions& options) {
    if (options.writeTutorialKey) engine::PlayerPrefs::SetInt(PrefKeys::Tutorial, 1);
    if (options.fillSchoolBell && level.schoolBellFiller)
        engine::DOFillAmount(level.schoolBellFiller.get(), 1.0f, 0.5f).SetUpdate(true);
    if (level.bellBar) level.bellBar->Fill();
    SoundManager::PlayBell();
    Show(level.teacherCam, true);

    engine::Ref<Level> self(&level);
    // A single correct choice is enough for the happy reaction. The result is fixed here, so later
    // changes to correctChoices do not alter it.
    const bool happy = level.correctChoices > 0;
    const SoundClip hurray = GameData::CharacterType() == CharacterType::Female
                                 ? options.femaleHurrayAudioClip
                                 : options.maleHurrayAudioClip;
    engine::Tweens::DelayedCall(options.teacherDelay, [self, happy, hurray, hide = options.hideWithTeacher] {
        if (!self) return;
        Show(hide, false);
        ReactTeacher(*self, happy, hurray);
    }).SetTarget(&level);

    // The panel gets its figures now, though it appears only after kCompletePanelDelay.
    level.FillCompletePanel(
        Salary(GameManager::CurrentSubject(), level.correctChoices, options.tasks, options.clampSalary),
        options.judged, options.correctTerm);

    const bool bannerNow = !options.bannerWithPanel;
    // Copies options, since the caller's object may no longer exist when the delay ends.
    engine::Tweens::DelayedCall(Level::kCompletePanelDelay, [self, options] {
        if (!self) return;
        SoundManager::PlaySfx(options.levelCompleteAudioClip);
        // Hidden before the panel appears, so the two do not show together.
        Show(options.hideWithPanel, false);
        self->ShowCompletePanel();
        if (options.bannerWithPanel && AdsManager::instance) AdsManager::instance->ShowAdmobBanner();
    }).SetTarget(&level);

    // Every asset is built in code and owned by its objects: there is nothing else to release.
    if (bannerNow && AdsManager::instance) AdsManager::instance->ShowAdmobBanner();
}
