/*
 * Runs the hall as a chain of turns: a pupil is chosen by tap or approached by the camera, a
 * dialog opens, the player's button gives one verdict, and NextStudent sends the pupil off and
 * opens the next turn or ends the level. Tween callbacks carry the chain, so the flags selecting_,
 * deciding_, verdictGiven_ and finished_ decide which input counts at a given moment. A choice
 * must pass through TakeDecision, then Verdict, then NextStudent. Verdict gathers the score and
 * fines that the ending turns into the teacher's mood and the pay.
 */
#include "game/levels/discipline/hall/MonitorTheHallLevel.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/i18n/Localize.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/discipline/DisciplineStage.h"
#include "game/levels/discipline/tools/AimingTool.h"
#include "game/levels/discipline/tools/FireExtinguisher.h"
#include "game/levels/discipline/tools/StunGun.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/levels/students/StudentModelDraw.h"
#include "game/progress/GameData.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/Settings.h"
#include "game/settings/SoundManager.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"
#include "services/ZPRemoteConfig.h"

#include <algorithm>
#include <optional>

#include <cmath>

namespace {

void Pop() {
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
}
void Nope() {
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapNopeVibrate();
}
void Play(const engine::AudioClipPtr& clip) {
    if (clip) SoundManager::PlaySfx(clip);
}
// Gives null when the pupil, its model or the animator is missing, so callers test the result
// before they set a parameter.
engine::Animator* AnimOf(HallStudents* s) {
    return s && s->model ? s->model->animator.get() : nullptr;
}
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool show) {
    for (auto& o : objects)
        if (o) o->SetActive(show);
}
void Show(const engine::Ref<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

} // namespace

MonitorTheHallLevel::MonitorTheHallLevel() {
    type = LevelType::MonitorTheHall;
    RewardCash = 10;
    instant = true;
}

// An index past the end and an empty slot both give null. NextStudent raises the index without
// checking the list's size, so callers must expect null here.
HallStudents* MonitorTheHallLevel::currentStudent() const {
    if (currentStudentIndex < 0 || currentStudentIndex >= static_cast<int>(students.size())) return nullptr;
    return students[currentStudentIndex].get();
}

void MonitorTheHallLevel::StartLevel() {
    Level::StartLevel();
    // The cast gives null both when no values are set and when they belong to another kind of
    // level. The level still starts then, with the tasks it already holds.
    if (auto* values = dynamic_cast<const MonitorTheHallLevelValues*>(LevelValues.get()))
        tasksData = values->tasksData;
    else
        engine::Log::Error("MonitorTheHallLevel: no MonitorTheHallLevelValues; the pupils carry no tasks",
                           this);
    // Tasks are matched to pupils by position, and the shorter list sets the limit. With 2 task
    // lists and 4 pupils, the last two pupils keep the tasks they had.
    for (std::size_t i = 0; i < tasksData.size() && i < students.size(); ++i)
        if (students[i]) students[i]->tasks = tasksData[i].tasks;
    SpawnStudents();
    if (bellBar) bellBar->Setup(3);
    // Each pair of icon lists gets opposite states from one switch, so a tool shows either its ad
    // icons or its plain ones, not both.
    ShowAll(sprayAdIcon, ZPRemoteConfig::sprayRewardAdEnabled);
    ShowAll(sprayIcon, !ZPRemoteConfig::sprayRewardAdEnabled);
    ShowAll(stunAdIcon, ZPRemoteConfig::stunRewardAdEnabled);
    ShowAll(stunIcon, !ZPRemoteConfig::stunRewardAdEnabled);
}

void MonitorTheHallLevel::SpawnStudents() {
    DisciplineStage::DrawModels(students, studentAnimController);
    for (auto& s : students) {
        if (!s) continue;
        StudentModel* model = s->model.get();
        // Set before the model check below, because HallStudents::OnTap ignores taps without a
        // level. A pupil lacking a model can thus still be chosen.
        s->level = this;
        if (s->skeletonAnim && skeletonAnimController) s->skeletonAnim->SetController(skeletonAnimController);
        if (!model) continue;
        if (model->animator) {
            if (s->type == HallStudentType::Bully) model->animator->SetBool(AnimParams::Bully, true);
            if (s->type == HallStudentType::Victim) model->animator->SetBool(AnimParams::Victim, true);
        }
        model->SetExpression(Expression::Idle);
    }
}

void MonitorTheHallLevel::StartMonitoring() {
    if (started_) return; // one press starts the hall once
    started_ = true;
    Show(startButton, false);
    Pop();
    SetStudentsToSelect();
}

// Opens a turn. Clearing verdictGiven_ here lets the next verdict count, so this must not run
// before the current pupil has been judged. At index 2 there is no choice by tap: the camera goes
// to that pupil instead. Otherwise the arrows of the pupils still to be judged come up, and taps
// count only if that list has entries.
void MonitorTheHallLevel::SetStudentsToSelect() {
    if (finished_) return;
    verdictGiven_ = false;
    if (currentStudentIndex == 2) {
        MoveToStudent();
        return;
    }
    for (auto& s : selectableStudents)
        if (s) Show(s->arrow, true);
    selecting_ = !selectableStudents.empty();
    Play(appearAudioClip);
}

// Accepts a pupil only during a choice and only if it is still in the selectable list, which
// Verdict shortens after each judgement. Closing selecting_ before the walk starts makes a second
// tap, on the same pupil or another, do nothing.
void MonitorTheHallLevel::StudentSelected(HallStudents* student) {
    if (!selecting_ || !student) return;
    const bool selectable = std::any_of(selectableStudents.begin(), selectableStudents.end(),
                                        [student](const auto& s) { return s.get() == student; });
    if (!selectable) return;
    selecting_ = false;
    for (auto& s : students)
        if (s) Show(s->arrow, false);
    selectedStudent = student;
    MoveSelectedStudentToTeacher();
}

HallStudents* MonitorTheHallLevel::StudentAt(engine::Vector2 screenPoint) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit) || !hit.collider)
        return nullptr;
    // The collider may sit on a child of the pupil, such as part of its body, so the search goes
    // up through the parents. Anything else that is hit gives null.
    return hit.collider->gameObject()->GetComponentInParent<HallStudents>();
}

void MonitorTheHallLevel::Update() {
    if (!selecting_ || !engine::Input::GetMouseButtonDown(0)) return;
    // A press on a button must not also choose the pupil standing behind it.
    if (engine::EventSystem::current().IsPointerOverGameObject()) return;
    const engine::Vector3 p = engine::Input::mousePosition();
    if (HallStudents* s = StudentAt({p.x, p.y})) s->OnTap();
}

void MonitorTheHallLevel::Footsteps(bool on) {
    if (!footStepLoop) return;
    // The loop honours the effects switch like every other sound.
    if (on && Settings::isSfx())
        footStepLoop->Play();
    else
        footStepLoop->Stop();
}

void MonitorTheHallLevel::SetFace(HallStudents* student, Expression face) {
    if (student && student->model) student->model->SetExpression(face);
}

void MonitorTheHallLevel::MoveSelectedStudentToTeacher() {
    HallStudents* student = selectedStudent.get();
    if (!student || !studentStandPos) return;
    engine::Transform* t = student->transform();
    const engine::Vector3 target = studentStandPos->position();
    // The walk time comes from the distance, so each pupil moves at the same pace: one twice as
    // far away walks twice as long. The linear ease below keeps that pace even from start to end.
    // The target is read once here, so moving studentStandPos during the walk changes nothing.
    const float walk = glm::length(target - t->position()) / kWalkSpeed;
    engine::Ref<MonitorTheHallLevel> self(this);
    engine::Ref<HallStudents> who(student);
    // The order matters: the pupil turns for 0.5 s, walks, then takes the stand's rotation over
    // 0.35 s, and only then does the dialog open. Footsteps and the walk animation start and stop
    // in the callbacks on either side of the move, so they last exactly as long as it does.
    engine::Tweens::CreateSequence()
        .Append(engine::DOLookAt(t, target, 0.5f))
        .AppendCallback([self, who] {
            if (!self || !who) return;
            if (auto* a = AnimOf(who.get())) a->SetBool(AnimParams::Walk, true);
            self->SetFace(who.get(), Expression::TeethFace);
            self->Footsteps(true);
        })
        .Append(engine::DOMove(t, target, walk).SetEase(engine::Ease::Linear))
        .AppendCallback([self, who] {
            if (!self || !who) return;
            if (auto* a = AnimOf(who.get())) a->SetBool(AnimParams::Walk, false);
            self->Footsteps(false);
        })
        .Append(engine::DORotateQuaternion(t, studentStandPos->rotation(), 0.35f))
        .AppendCallback([self] {
            if (self) self->ShowStudentTask();
        })
        .SetUpdate(true)
        .SetTarget(this);
}

// Writes the task list into the dialog, numbered from 1, with colours that show whether each task
// was done right. A missing text line is skipped without shifting the others, and a shorter list
// of backgrounds leaves the remaining lines without one.
void MonitorTheHallLevel::FillTasks(const HallStudents& student) {
    // Lines are filled only when the list fits them exactly.
    if (student.tasks.size() != tasksTexts.size()) {
        engine::Log::Warning("MonitorTheHallLevel: " + std::to_string(student.tasks.size()) + " tasks for " +
                                 std::to_string(tasksTexts.size()) +
                                 " lines; the lines are left as they were",
                             this);
        return;
    }
    for (std::size_t i = 0; i < tasksTexts.size(); ++i) {
        engine::Localize* line = tasksTexts[i].get();
        if (!line) continue;
        const HallStudentTask& task = student.tasks[i];
        line->SetPrefix(std::to_string(i + 1) + ". ");
        line->SetTerm(task.taskText);
        if (auto* text = line->GetComponent<engine::Text>())
            text->SetColor(task.isCorrect ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
        if (i < tasksBg.size() && tasksBg[i]) {
            tasksBg[i]->SetSprite(task.isCorrect ? goodTaskBg : badTaskBg);
            tasksBg[i]->SetColor(task.isCorrect ? goodTaskTint : badTaskTint);
        }
    }
}

// Opens the dialog for Normal pupils only; the bully's buttons are shown by MoveToStudent. Setting
// deciding_ is what makes the verdict buttons work, so it comes once the pupil has arrived and the
// lines are filled.
void MonitorTheHallLevel::ShowStudentTask() {
    HallStudents* student = selectedStudent.get();
    if (!student || student->type != HallStudentType::Normal) return;
    FillTasks(*student);
    Show(normalStudentButtons, true);
    Show(studentTaskDialog, true);
    deciding_ = true;
}

// No selected pupil and an empty task list both count as all correct. A Normal pupil without tasks
// is therefore rightly let go and wrongly punished.
bool MonitorTheHallLevel::AllCorrect() const {
    if (!selectedStudent) return true;
    return std::all_of(selectedStudent->tasks.begin(), selectedStudent->tasks.end(),
                       [](const HallStudentTask& t) { return t.isCorrect; });
}

// The gate that each choice passes. It closes itself on success, so of two quick presses, on one
// button or on two different ones, the first gets true and the second false. Callers must leave at
// once on false, before any sound, animation or verdict.
bool MonitorTheHallLevel::TakeDecision() {
    if (!deciding_ || verdictGiven_ || finished_) return false;
    deciding_ = false;
    return true;
}

void MonitorTheHallLevel::CloseUi() {
    Show(normalStudentButtons, false);
    Show(bullyStudentButtons, false);
    Show(studentTaskDialog, false);
    Show(bullyStudentDialog, false);
}

// Records the outcome of a turn once: later calls are ignored until SetStudentsToSelect opens the
// next turn. It updates the score, the fine, the faces on the final panel and the list of pupils
// left to choose, but does not move the level on. Callers do that with NextStudent.
void MonitorTheHallLevel::Verdict(HallStudents* student, bool right) {
    if (verdictGiven_) return;
    verdictGiven_ = true;
    // A judged pupil is out of the choice at once, not only when its arrow goes.
    std::erase_if(selectableStudents, [student](const auto& s) { return !s || s.get() == student; });
    const std::string face = student && student->model ? student->model->faceSprite : std::string();
    if (levelCompletePanel) levelCompletePanel->AddFace(face, right);
    engine::ParticleSystem* burst = right ? correctParticle.get() : wrongParticle.get();
    // The burst is moved to 1.6 units above the pupil's position. Without a pupil it plays
    // wherever it already is.
    if (burst) {
        if (student)
            burst->transform()->SetPosition(student->transform()->position() + engine::Vector3(0, 1.6f, 0));
        burst->Play();
    }
    if (right) {
        Play(happyAudioClip);
        ++correctChoices;
    } else {
        Play(sadAudioClip);
        // The fine is added to the panel's value, so two wrong verdicts cost twice kFine.
        Show(FineText, true);
        if (levelCompletePanel) levelCompletePanel->fineValue += kFine;
    }
}

// Letting a pupil go is right only for a Normal pupil whose tasks are all correct; letting the
// bully go is always wrong. The verdict falls at once, while the faces play on for 2.2 s.
// NextStudent waits 1 s so that the reaction can be seen, and its own delay of 1 s means the pupil
// walks off 2 s after the press.
void MonitorTheHallLevel::DismissButton() {
    if (!TakeDecision()) return;
    HallStudents* student = selectedStudent.get();
    Play(clickAudioClip);
    CloseUi();
    if (auto* a = AnimOf(student)) a->SetTrigger(AnimParams::Happy);
    SetFace(student, Expression::Shocked);
    engine::Ref<MonitorTheHallLevel> self(this);
    engine::Ref<HallStudents> who(student);
    const bool happy = engine::Random::Range(0, 2) == 1;
    engine::Tweens::CreateSequence()
        .AppendInterval(0.5f)
        .AppendCallback([self, who] {
            if (self) self->SetFace(who.get(), Expression::Idle);
        })
        .AppendInterval(0.5f)
        .AppendCallback([self, who, happy] {
            if (self) self->SetFace(who.get(), happy ? Expression::Happy : Expression::HappyTeeth);
        })
        .AppendInterval(1.2f)
        .AppendCallback([self, who] {
            if (self) self->SetFace(who.get(), Expression::Idle);
        })
        .SetUpdate(true)
        .SetTarget(this);

    const bool right = student && student->type == HallStudentType::Normal && AllCorrect();
    Verdict(student, right);
    right ? Pop() : Nope();
    engine::Tweens::DelayedCall(1.0f, [self] {
        if (self) self->NextStudent();
    }).SetTarget(this);
}

void MonitorTheHallLevel::LetGoButton() {
    DismissButton();
}

// The mirror of DismissButton: right for the bully and for a pupil with at least one wrong task.
// NextStudent follows without the extra second, so the pupil leaves 1 s after the press.
void MonitorTheHallLevel::SendToPrincipleOffice() {
    if (!TakeDecision()) return;
    HallStudents* student = selectedStudent.get();
    Play(clickAudioClip);
    CloseUi();
    if (auto* a = AnimOf(student)) a->SetTrigger(AnimParams::Sad);
    SetFace(student, Expression::Shocked);
    const bool sad = engine::Random::Range(0, 2) == 1;
    engine::Ref<MonitorTheHallLevel> self(this);
    engine::Ref<HallStudents> who(student);
    engine::Tweens::DelayedCall(0.5f, [self, who, sad] {
        if (self) self->SetFace(who.get(), sad ? Expression::Sad : Expression::Mouth);
    }).SetTarget(this);
    const bool right = !student || student->type == HallStudentType::Bully || !AllCorrect();
    Verdict(student, right);
    right ? Pop() : Nope();
    NextStudent();
}

void MonitorTheHallLevel::HitScaleButton() {
    // Only looks at the flags and does not take the decision, since the reward may be refused.
    // HitScale takes it through BeginAction, which checks again because the state may have changed
    // in the meantime.
    if (!deciding_ || verdictGiven_) return;
    // A declined ad leaves the dialog open for another choice.
    DisciplineStage::AfterRewardIf(ZPRemoteConfig::stunRewardAdEnabled, kPunishPlacement,
                                   [self = engine::Ref<MonitorTheHallLevel>(this)] {
                                       if (self) self->HitScale();
                                   });
}

void MonitorTheHallLevel::StunButton() {
    HitScaleButton();
}

Teacher* MonitorTheHallLevel::ActionTeacher() const {
    return GameData::CharacterType() != CharacterType::Male ? femaleActionTeach.get() : maleActionTeach.get();
}

// Sets the scene for a punishment: the teacher stands 0.95 units in front of the pupil, turned to
// face it, and the action camera films both from the side. EndShot and EndAction undo this.
void MonitorTheHallLevel::StageAction(HallStudents* student, Teacher* teacher) {
    if (!student) return;
    engine::Transform* st = student->transform();
    const engine::Vector3 front = st->position() + st->forward() * 0.95f;
    if (teacher) {
        teacher->transform()->SetPosition(front);
        teacher->transform()->SetRotation(engine::math::LookRotation(-st->forward()));
        teacher->gameObject()->SetActive(true);
    }
    if (actionCam) {
        // Taken out from under the player camera while the shot lasts, so that camera's movement
        // does not carry it along. EndShot puts it back.
        actionCam->transform()->SetParent(transform(), true);
        // Beside the pupil, on the side toward the hall's middle, and never through a wall.
        // The hall may stand anywhere under the level (it is built clear of the classroom).
        engine::Transform* axis = hallMiddle ? hallMiddle.get() : transform();
        const engine::Vector3 across = axis->right();
        const engine::Vector3 middle = axis->position();
        // The first factor tells which way the middle lies along the hall's cross axis, the second
        // whether the pupil's right points the same way. A positive product means the middle is to
        // the pupil's right. With the middle at 0, a pupil at 1 and its right along the axis, the
        // product is -1, so the camera goes 2.6 to the left and lands at -1.6.
        const float towardMiddle = glm::dot(middle - st->position(), across) * glm::dot(st->right(), across);
        engine::Vector3 side = st->position() + st->forward() * 0.5f +
                               st->right() * (towardMiddle >= 0 ? 2.6f : -2.6f) + engine::Vector3(0, 1.5f, 0);
        const float offMiddle = glm::dot(side - middle, across);
        // Pulls the camera back to the wall line and leaves its other coordinates alone. With a
        // half width of 1.5, a camera at -1.6 moves by 0.1 to -1.5. A half width of zero or less
        // turns the limit off.
        if (hallHalfWidth > 0 && std::abs(offMiddle) > hallHalfWidth)
            side += across * ((offMiddle > 0 ? hallHalfWidth : -hallHalfWidth) - offMiddle);
        actionCam->transform()->SetPosition(side);
        // The camera looks at a point 0.5 units in front of the pupil, about halfway to the
        // teacher, and 1.1 high, slightly down from its own height of 1.5.
        actionCam->transform()->SetRotation(engine::math::LookRotation(st->position() + st->forward() * 0.5f +
                                                                       engine::Vector3(0, 1.1f, 0) - side));
        actionCam->SetActive(true);
    }
}

void MonitorTheHallLevel::EndShot() {
    if (!actionCam) return;
    actionCam->SetActive(false);
    if (playerCam) actionCam->transform()->SetParent(playerCam.get(), true);
}

// Ends the camera shot and hides the teacher. The scale is hidden as well, because the same
// teacher also plays the slap, where it must not be seen.
void MonitorTheHallLevel::EndAction(Teacher* teacher) {
    EndShot();
    if (teacher) {
        if (teacher->scale) teacher->scale->SetActive(false);
        teacher->gameObject()->SetActive(false);
    }
}

// Common start of the scale and the slap. An empty result means the decision was already taken or
// not open, and the caller must stop. The returned shot keeps the teacher, the pupil and whose
// turn it is, so callbacks seconds later work with the state at the press.
std::optional<MonitorTheHallLevel::ActionShot> MonitorTheHallLevel::BeginAction() {
    if (!TakeDecision()) return std::nullopt;
    Play(clickAudioClip);
    Pop();
    CloseUi();
    ActionShot shot;
    shot.teacher = ActionTeacher();
    shot.student = selectedStudent;
    // The scale and the slap judge the bully when it is the bully's turn, else the selected pupil's tasks.
    shot.bullyTurn = currentStudent() && currentStudent()->type == HallStudentType::Bully;
    StageAction(shot.student.get(), shot.teacher.get());
    return shot;
}

// Punishing is right on the bully's turn whatever the tasks say, and otherwise only if the
// selected pupil got a task wrong.
bool MonitorTheHallLevel::PunishmentVerdict(const ActionShot& shot) {
    const bool right = shot.bullyTurn || !AllCorrect();
    Verdict(shot.student.get(), right);
    return right;
}

void MonitorTheHallLevel::HitScale() {
    const std::optional<ActionShot> shot = BeginAction();
    if (!shot) return;
    if (shot->teacher && shot->teacher->scale) shot->teacher->scale->SetActive(true);
    engine::Ref<MonitorTheHallLevel> self(this);
    engine::Ref<Teacher> teach = shot->teacher;
    engine::Ref<HallStudents> who = shot->student;
    // Builds one blow: the teacher swings, the pupil reacts 0.1 s later and the sound follows
    // soundAfter seconds after that. The sequence does not wait for these inner delays, which is
    // why its intervals include the 0.1 s.
    auto strike = [self, teach, who](float soundAfter) {
        return [self, teach, who, soundAfter] {
            if (!self) return;
            if (teach && teach->animator) teach->animator->SetTrigger(AnimParams::Scale);
            engine::Tweens::DelayedCall(0.1f, [self, who, soundAfter] {
                if (!self) return;
                if (auto* a = AnimOf(who.get())) a->SetTrigger(AnimParams::ScaleHurt);
                engine::Tweens::DelayedCall(soundAfter, [self] {
                    if (self) Play(self->slapAudioClip);
                }).SetTarget(self.get());
            }).SetTarget(self.get());
        };
    };
    // Counted from the start, the blows fall at 0.5 s and 2.1 s, the scene is cleared at 5.2 s and
    // the verdict comes at 5.5 s. Their sounds are heard at 0.95 s and 3.7 s, so shortening the
    // last interval could cut off the second.
    engine::Tweens::CreateSequence()
        .AppendInterval(0.5f)
        .AppendCallback(strike(0.35f))
        .AppendInterval(0.1f + 1.5f)
        .AppendCallback(strike(1.5f))
        .AppendInterval(0.1f + 3.0f)
        .AppendCallback([self, teach] {
            if (self) self->EndAction(teach.get());
        })
        .AppendInterval(0.3f)
        .AppendCallback([self, shot = *shot] {
            if (!self) return;
            const bool right = self->PunishmentVerdict(shot);
            if (Settings::isVibration()) right ? engine::Haptics::Pop() : engine::Haptics::Nope();
            self->NextStudent();
        })
        .SetUpdate(true)
        .SetTarget(this);
}

void MonitorTheHallLevel::SprayButton() {
    Slap();
}

void MonitorTheHallLevel::Slap() {
    // As with the scale, the decision stays open until the reward is settled; SlapAction then
    // takes it.
    if (!deciding_ || verdictGiven_) return;
    DisciplineStage::AfterRewardIf(ZPRemoteConfig::sprayRewardAdEnabled, kSprayPlacement,
                                   [self = engine::Ref<MonitorTheHallLevel>(this)] {
                                       if (self) self->SlapAction();
                                   });
}

void MonitorTheHallLevel::SlapAction() {
    const std::optional<ActionShot> shot = BeginAction();
    if (!shot) return;
    engine::Ref<MonitorTheHallLevel> self(this);
    engine::Ref<Teacher> teach = shot->teacher;
    engine::Ref<HallStudents> who = shot->student;
    // The slap starts at 0.5 s, its sound comes at 0.95 s, the camera shot ends at 1.6 s and the
    // verdict falls at 1.9 s. The teacher stays until the verdict and is hidden just before the
    // level moves on.
    engine::Tweens::CreateSequence()
        .AppendInterval(0.5f)
        .AppendCallback([teach, who] {
            if (teach && teach->animator) teach->animator->SetTrigger(AnimParams::Slap);
            if (auto* a = AnimOf(who.get())) a->SetTrigger(AnimParams::SlapHurt);
        })
        .AppendInterval(0.1f)
        .AppendCallback([self, who] {
            if (!self) return;
            if (auto* a = AnimOf(who.get())) a->SetTrigger(AnimParams::SlapHurt);
            engine::Tweens::DelayedCall(0.35f, [self] {
                if (self) Play(self->slapAudioClip);
            }).SetTarget(self.get());
        })
        .AppendInterval(1.0f)
        .AppendCallback([self] {
            if (self) self->EndShot();
        })
        .AppendInterval(0.3f)
        .AppendCallback([self, shot = *shot] {
            if (!self) return;
            const bool right = self->PunishmentVerdict(shot);
            if (!right && Settings::isVibration()) engine::Haptics::Pop();
            self->EndAction(shot.teacher.get());
            self->NextStudent();
        })
        .SetUpdate(true)
        .SetTarget(this);
}

void MonitorTheHallLevel::StunGunButton() {
    TakeUpTool(stunGun.get());
}

void MonitorTheHallLevel::ExtinguisherButton() {
    TakeUpTool(fireExtinguisher.get());
}

// The missing tool is tested first, so pressing its button does not use up the decision and the
// dialog stays open. Once a tool is taken, the turn stays unjudged until the tool reports
// completion through PutDownTool.
void MonitorTheHallLevel::TakeUpTool(AimingTool* tool) {
    if (!tool || !TakeDecision()) return;
    Play(clickAudioClip);
    Pop();
    CloseUi();
    toolInHand_ = true;
    tool->SetEnabled(true);
}

void MonitorTheHallLevel::StunComplete() {
    PutDownTool(stunGun.get());
}

void MonitorTheHallLevel::SprayComplete() {
    // Raised on every frame the bar stays full: the first one judges.
    PutDownTool(fireExtinguisher.get());
}

// Switches the tool off in any case, but judges only if one was in hand. Clearing toolInHand_
// makes repeated reports give a single verdict. Finishing with a tool counts as right; the tasks
// are not looked at.
void MonitorTheHallLevel::PutDownTool(AimingTool* tool) {
    if (tool) tool->SetEnabled(false);
    if (!toolInHand_ || verdictGiven_) return;
    toolInHand_ = false;
    Verdict(currentStudent(), true);
    NextStudent();
}

// Call this after Verdict. The judged pupil starts to leave after 1 s, turns for 0.35 s, walks for
// 0.75 s and is hidden at 2.1 s. Meanwhile, at 1.5 s, the level either ends or turns the camera
// for 0.5 s and opens the next turn at 2 s. The two delays overlap on purpose of their timings, so
// changing one shifts what is seen during the other.
void MonitorTheHallLevel::NextStudent() {
    if (bellBar) bellBar->Fill(currentStudentIndex);
    engine::Ref<MonitorTheHallLevel> self(this);
    // Kept as a copy, because the next turn can replace selectedStudent at 2 s while this pupil is
    // still walking off.
    engine::Ref<HallStudents> judged = selectedStudent;
    engine::Tweens::DelayedCall(1.0f, [self, judged] {
        if (!self || !judged) return;
        if (auto* a = AnimOf(judged.get())) {
            a->SetBool(AnimParams::Walk, true);
            a->Play(AnimParams::Walking);
        }
        engine::Transform* t = judged->transform();
        engine::Tweens::CreateSequence()
            .Append(engine::DOLocalRotate(t, {0, -90, 0}, 0.35f, engine::RotateMode::LocalAxisAdd))
            .Append(engine::DOLocalMoveX(t, -2, 0.75f).SetRelative().SetEase(engine::Ease::Linear))
            .AppendCallback([judged] {
                if (judged) judged->gameObject()->SetActive(false);
            })
            .SetUpdate(true)
            .SetTarget(self.get());
    }).SetTarget(this);
    engine::Tweens::DelayedCall(1.5f, [self, judged] {
        if (!self) return;
        // A judged pupil who is not Normal closes the level, so the bully's turn is the last one.
        if (judged && judged->type != HallStudentType::Normal) {
            self->LevelFinished();
            return;
        }
        engine::Tween turn;
        if (self->playerCam) turn = engine::DORotate(self->playerCam.get(), {0, -180, 0}, 0.5f);
        auto next = [self] {
            if (!self) return;
            // The index counts finished Normal turns and does not follow which pupil was tapped.
            // Counted from 0, two such turns bring it to 2, where SetStudentsToSelect sends the
            // camera instead of showing arrows.
            if (HallStudents* cur = self->currentStudent(); cur && cur->type == HallStudentType::Normal)
                ++self->currentStudentIndex;
            self->SetStudentsToSelect();
        };
        if (turn)
            turn.SetUpdate(true).OnComplete(next);
        else
            next();
    }).SetTarget(this);
}

// Brings the camera to the current pupil instead of calling the pupil over. It sets
// selectedStudent itself, since no tap did, and the verdict and the exit rely on it. A victim as
// current pupil ends the level without a verdict.
void MonitorTheHallLevel::MoveToStudent() {
    HallStudents* student = currentStudent();
    if (!student) return;
    engine::Ref<MonitorTheHallLevel> self(this);
    engine::Ref<HallStudents> who(student);
    switch (student->type) {
    case HallStudentType::Bully: {
        selectedStudent = student;
        if (auto* a = AnimOf(student)) a->SetBool(AnimParams::Bully, false);
        if (!playerCam) return;
        // The camera stops 4 units short of the bully along z, and the time comes from the
        // distance. With the bully at 2 and the camera at 18, it travels 12 units to 6, which
        // takes 4 s at a speed of 3.
        const float z = student->transform()->position().z + 4;
        const float seconds = std::abs(z - playerCam->position().z) / speed;
        Footsteps(true);
        engine::Tweens::CreateSequence()
            .Append(engine::DOMoveZ(playerCam.get(), z, seconds))
            .AppendCallback([self, who] {
                if (!self || !who) return;
                self->Footsteps(false);
                if (who->dotanim) who->dotanim->DORestartById("FacePlayer");
                self->SetFace(who.get(), Expression::TeethFace);
                Show(self->bullyStudentButtons, true);
                Show(self->bullyStudentDialog, true);
                self->deciding_ = true;
            })
            .AppendInterval(0.4f)
            .AppendCallback([self] {
                if (!self) return;
                // The pupil to run away is expected right after the bully in the list. It starts
                // 0.4 s after the buttons appear, so the player can already decide by then.
                // Without such a pupil the step is skipped.
                const int victim = self->currentStudentIndex + 1;
                if (victim < static_cast<int>(self->students.size()) && self->students[victim] &&
                    self->students[victim]->dotanim)
                    self->students[victim]->dotanim->DORestartById("Escape");
            })
            .SetUpdate(true)
            .SetTarget(this);
        return;
    }
    case HallStudentType::Normal: {
        selectedStudent = student;
        if (!playerCam) return;
        // Here the camera goes level with the pupil, with no gap along z, and then turns sideways
        // to face it. The turn is left out if its rotation target is missing, and the dialog opens
        // straight after the move.
        const float z = student->transform()->position().z;
        const float seconds = std::abs(z - playerCam->position().z) / speed;
        const bool toTheRight = student->transform()->position().x > playerCam->position().x;
        engine::Transform* look = toTheRight ? leftRot.get() : rightRot.get();
        Footsteps(true);
        auto seq = engine::Tweens::CreateSequence();
        seq.Append(engine::DOMoveZ(playerCam.get(), z, seconds).SetEase(engine::Ease::Linear));
        if (look) seq.Append(engine::DORotateQuaternion(playerCam.get(), look->rotation(), 0.5f));
        seq.AppendCallback([self, who] {
               if (!self || !who) return;
               if (who->dotanim) who->dotanim->DORestartById("FacePlayer");
               self->SetFace(who.get(), Expression::TeethFace);
               self->Footsteps(false);
               self->FillTasks(*who);
               Show(self->normalStudentButtons, true);
               Show(self->studentTaskDialog, true);
               self->deciding_ = true;
           })
            .SetUpdate(true)
            .SetTarget(this);
        return;
    }
    case HallStudentType::Victim:
        LevelFinished();
        return;
    }
}

// Runs once, however often it is called. finished_ also blocks new turns and decisions, so
// callbacks still waiting cannot reopen the hall.
void MonitorTheHallLevel::LevelFinished() {
    if (finished_) return;
    finished_ = true;
    selecting_ = deciding_ = false;
    CloseUi();
    if (bellBar) bellBar->Fill(2);
    SoundManager::PlayBell();
    Show(teacherCam, true);
    const bool female = GameData::CharacterType() != CharacterType::Male;
    engine::Ref<engine::GameObject> teacherGo = female ? femaleTeach : maleTeach;
    const int correct = correctChoices;
    engine::Ref<MonitorTheHallLevel> self(this);
    // Holds its own reference to the teacher and not to the level, and does nothing if the teacher
    // is gone.
    auto face = [teacherGo](Expression e) {
        if (teacherGo)
            if (auto* t = teacherGo->GetComponent<Teacher>()) t->SetExpression(e);
    };
    // One right verdict is enough for a happy teacher; only a score of 0 makes a sad one. The
    // teacher appears shocked at 0.8 s, shows the mood at 1.6 s and returns to idle at 2.4 s. The
    // cheer at 1.3 s falls between the first two.
    engine::Tweens::CreateSequence()
        .AppendInterval(0.8f)
        .AppendCallback([teacherGo, correct, face] {
            if (!teacherGo) return;
            teacherGo->SetActive(true);
            if (auto* anim = teacherGo->GetComponentInChildren<engine::Animator>(true))
                anim->SetTrigger(correct != 0 ? AnimParams::Happy : AnimParams::Sad);
            face(Expression::Shocked);
        })
        .AppendInterval(0.8f)
        .AppendCallback([face, correct] { face(correct == 0 ? Expression::Sad : Expression::Happy); })
        .AppendInterval(0.8f)
        .AppendCallback([face] { face(Expression::Idle); })
        .SetUpdate(true)
        .SetTarget(this);
    if (correct > 0) {
        engine::AudioClipPtr hurray = female ? femaleHurrayAudioClip : maleHurrayAudioClip;
        engine::Tweens::DelayedCall(1.3f, [hurray] { Play(hurray); }).SetTarget(this);
    }

    // Pay is worked out from the number of right verdicts, and the panel is filled now, before the
    // delay below shows it together with its sound.
    const int salary = Level::Salary(GameManager::CurrentSubject(), correct, kPayDivisor);
    FillCompletePanel(salary, studentsToDecipline, kCorrectTerm);

    engine::Tweens::DelayedCall(kCompletePanelDelay, [self] {
        if (!self) return;
        Play(self->levelCompleteAudioClip);
        self->ShowCompletePanel();
    }).SetTarget(this);
    if (AdsManager::instance) AdsManager::instance->ShowAdmobBanner();
}
