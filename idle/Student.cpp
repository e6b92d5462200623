/*
 * Runs a student's walks between the line, a waiting spot, a chair and the exit as coroutines, one
 * move at a time. StartMove remembers the move so that OnEnable can run it again after the object
 * was inactive, and the routines replace or clear that memory as they pass a stage. Moves in the
 * line are tweens with the agent off, while the other walks use the agent, so TweenTo and WalkTo
 * both kill the running tween first. A finished line move leads to GiveCardToTeacher, and a
 * finished class ends in StudentHandler::LeaveStudent.
 */
#include "idle/Student.h"

#include "idle/AdmisstionSheet.h"
#include "idle/ClassRoom.h"
#include "idle/IdleGameController.h"
#include "idle/StudentHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/levels/students/StudentModel.h"
#include "game/progress/GameData.h"

#include <algorithm>

namespace {
// The longest frame the engine steps (its cap), as the turn toward the counter uses it.
constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
} // namespace

void Student::Awake() {
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (!anim) anim = GetComponentInChildren<engine::Animator>(true);
}

void Student::OnEnable() {
    // The move is built afresh and starts from its first step, not from the point where it was
    // interrupted.
    if (lastStartedRoutine) StartMove(lastStartedRoutine);
}

void Student::OnDisable() {
    moveTween_.Kill();
}

// Gives null when the container has no child or the child has no StudentModel, so callers test the
// result before using it.
StudentModel* Student::model() const {
    if (transform()->childCount() == 0) return nullptr;
    return transform()->GetChild(0)->GetComponent<StudentModel>();
}

void Student::PlayAnimation(const std::string& name) {
    if (anim) anim->SetTrigger(name);
}

void Student::LookAt(const engine::Transform* at) {
    if (!at) return;
    engine::Vector3 d = at->position() - transform()->position();
    d.y = 0;
    // With the height removed, a target straight above or below leaves no direction to turn to.
    if (glm::dot(d, d) < 1e-8f) return;
    const engine::Quaternion wanted = engine::math::LookRotation(d, engine::math::Up());
    // 3 times one third of a second gives 1, so the slerp goes the whole way and the student faces
    // the target after one call.
    const float t = std::clamp(3.0f * kMaximumDeltaTime, 0.0f, 1.0f);
    transform()->SetRotation(glm::slerp(transform()->rotation(), wanted, t));
}

// ---- moves ---------------------------------------------------------------------

void Student::StartMove(Move move) {
    // Stored before the active check: a move asked of an inactive student starts later, from
    // OnEnable.
    lastStartedRoutine = move;
    StopCoroutine(moveRoutine_);
    if (gameObject()->activeInHierarchy()) moveRoutine_ = StartCoroutine(move());
}

void Student::GoToCounter() {
    StartMove([this] { return GoToCounterE(); });
}

void Student::GoToCLass() {
    StartMove([this] { return GoToClassE(); });
}

void Student::GoToWaitingArea() {
    StartMove([this] { return GoToWaitingAreaE(); });
}

void Student::ReArrangePosInLineE(engine::Vector3 slot) {
    // Not a remembered move: the line move only refines where the counter move goes.
    StopCoroutine(moveRoutine_);
    moveRoutine_ = StartCoroutine(MoveToSlotE(slot));
}

void Student::GoOut(engine::Transform* exit) {
    StartMove([this, ref = engine::Ref<engine::Transform>(exit)] { return GoOutE(ref); });
}

// A line move is a tween, with the agent off so it does not fight for the position.
void Student::TweenTo(engine::Vector3 to, std::function<void()> done) {
    moveTween_.Kill();
    if (agent) agent->SetEnabled(false);
    // The time follows from the distance to keep the speed constant: 6 units at speed 3 take 2
    // seconds. A speed of zero or less gives a duration of 0 instead of a division by zero.
    const float distance = glm::length(to - transform()->position());
    const float duration = playerSpeed > 0 ? distance / playerSpeed : 0;
    moveTween_ = engine::DOMove(transform(), to, duration)
                     .SetEase(engine::Ease::Linear)
                     .OnUpdate([this] { LookAt(targetFacing.get()); })
                     .OnComplete(std::move(done));
}

void Student::WalkTo(engine::Vector3 to) {
    moveTween_.Kill();
    if (!agent) {
        transform()->SetPosition(to);
        return;
    }
    agent->SetEnabled(true);
    // Line tweens move the transform while the agent is off, so the agent is first put where the
    // student stands now and then given its destination.
    if (!agent->Warp(transform()->position()) || !agent->SetDestination(to)) {
        // Off the mesh there is no walking: be there at once rather than stand forever.
        agent->SetEnabled(false);
        transform()->SetPosition(to);
    }
}

// A missing, disabled or off-mesh agent counts as arrived, because WalkTo has then already put the
// student at the goal and a wait on it would never end. A path still being computed does not
// count, whatever distance it reports.
bool Student::Arrived() const {
    if (!agent || !agent->enabled() || !agent->isOnNavMesh()) return true;
    return !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance();
}

// The routine ends as soon as the tween is started, and the arrival steps run in the tween's
// callback. Stopping the coroutine therefore does not stop the walk; killing moveTween_ does.
engine::Routine Student::GoToCounterE() {
    CurrentState = State::WaitingInQueue;
    if (StudentModel* m = model(); m && m->paperInHand) m->paperInHand->SetActive(true);
    PlayAnimation("Walk");
    TweenTo(targetposition, [this] {
        PlayAnimation("Idle");
        lastStartedRoutine = nullptr;
        GiveCardToTeacher();
    });
    co_return;
}

engine::Routine Student::MoveToSlotE(engine::Vector3 slot) {
    co_await engine::wait::RealSeconds(1);
    PlayAnimation("Walk");
    // Kept in the field as well, so that a counter move run again by OnEnable heads for this slot
    // and not the earlier one.
    targetposition = slot;
    TweenTo(slot, [this] {
        GiveCardToTeacher();
        PlayAnimation("Idle");
    });
}

engine::Routine Student::GoToClassE() {
    CurrentState = State::WalkingToClassChair;
    WalkTo(targetposition);
    PlayAnimation("Walk");
    co_await engine::wait::Until([this] { return Arrived(); });
    if (StudentModel* m = model(); m && m->paperInHand) m->paperInHand->SetActive(false);
    // Seated, the student is no obstacle for the crowd and sits exactly on the chair.
    if (agent) agent->SetEnabled(false);
    transform()->SetPosition(targetposition);
    PlayAnimation("Sit");
    CurrentState = State::InClass;
    co_await engine::wait::RealSeconds(0.25);
    targetFacing = nullptr;
    moveTween_ = engine::DORotate(transform(), engine::Vector3(0), 0.25f);
    co_await engine::wait::RealSeconds(classDuration);
    // From here on, a student that is disabled and enabled again goes on with leaving instead of
    // walking to the chair once more.
    lastStartedRoutine = [this] { return LeaveClassE(); };
    co_await LeaveClassE();
}

engine::Routine Student::LeaveClassE() {
    // This wait comes on top of the one in GoToClassE: with classDuration at 5, the student stays
    // seated for about 0.25 + 5 + 5 = 10.25 seconds.
    co_await engine::wait::RealSeconds(classDuration);
    if (StudentHandler::instance && StudentHandler::instance->endingPos)
        targetposition = StudentHandler::instance->endingPos->position();
    if (CurrentclassRoom) {
        CurrentclassRoom->FreeChair(this);
        // Cleared once the chair is given back, so the student no longer points at a room it has
        // left.
        CurrentclassRoom = nullptr;
    }
    GameData::totalStudentInSchool = std::clamp(GameData::totalStudentInSchool - 1, 0, 10);
    // No wait lies between the lowered count and this line, so running the remembered move again
    // cannot count the same student out twice.
    lastStartedRoutine = [this] { return GoOutAfterClassE(); };
    co_await GoOutAfterClassE();
}

engine::Routine Student::GoOutAfterClassE() {
    CurrentState = State::Leaving;
    WalkTo(targetposition);
    PlayAnimation("Walk");
    co_await engine::wait::Until([this] { return Arrived(); });
    // Cleared before LeaveStudent deactivates the object; otherwise the next activation would send
    // the student walking out again.
    lastStartedRoutine = nullptr;
    if (StudentHandler::instance) StudentHandler::instance->LeaveStudent(this);
}

engine::Routine Student::GoToWaitingAreaE() {
    CurrentState = State::WaitingForClassChair;
    if (target) WalkTo(target->position());
    PlayAnimation("Walk");
    co_await engine::wait::Until([this] { return Arrived(); });
    if (agent) agent->SetEnabled(false);
    // Face the middle of the waiting area the spot belongs to.
    if (target && target->parent()) {
        // Only the heading matters, so height is dropped, and a spot lying on its parent's centre
        // gives no direction and keeps the present rotation.
        engine::Vector3 d = target->parent()->position() - transform()->position();
        d.y = 0;
        if (glm::dot(d, d) > 1e-6f)
            moveTween_ = engine::DORotate(
                transform(), engine::math::ToEuler(engine::math::LookRotation(d, engine::math::Up())), 0.25f);
    }
    PlayAnimation("Idle");
    lastStartedRoutine = nullptr;
}

engine::Routine Student::GoOutE(engine::Ref<engine::Transform> exit) {
    // The student stops counting as in school when it sets off, not when it reaches the exit.
    --GameData::totalStudentInSchool;
    CurrentState = State::Leaving;
    if (exit) WalkTo(exit->position());
    PlayAnimation("Walk");
    co_await engine::wait::Until([this] { return Arrived(); });
    // Must come before SetActive(false): the object may be activated again for a new visit, and
    // OnEnable would replay this exit.
    lastStartedRoutine = nullptr;
    gameObject()->SetActive(false);
}

// ---- the card --------------------------------------------------------------------

void Student::GiveCardToTeacher() {
    StopCoroutine(GiveCardToTeacherRoutine);
    IdleGameController* controller = IdleGameController::Instance.get();
    if (!controller) return;
    using TS = IdleGameController::TeachStatus;
    // On the teacher's first entry an arrival brings up the criteria panel and deals no card. With
    // the teacher at the counter, a card is dealt only by the head of the line, and only if none
    // is already out.
    if (controller->teacherStatus == TS::FirstTimeEnter) {
        GiveCardToTeacherRoutine = StartCoroutine(CriteriaE());
    } else if (controller->teacherStatus == TS::AtCounter && isFirstStudent && !cardDealt_) {
        // Set before the routine starts, so a second arrival call during its pause deals no second
        // card. CardSettled or CancelCard opens the way for the next one.
        cardDealt_ = true;
        GiveCardToTeacherRoutine = StartCoroutine(CardE());
    }
}

engine::Routine Student::CriteriaE() {
    co_await engine::wait::RealSeconds(1);
    if (IdleGameController::Instance && IdleGameController::Instance->panelCriteria)
        IdleGameController::Instance->panelCriteria->SetActive(true);
}

engine::Routine Student::CardE() {
    PlayAnimation("Card");
    StudentModel* m = model();
    if (m && m->paperInHand) m->paperInHand->SetActive(true);
    co_await engine::wait::RealSeconds(1.5);
    // Looked up after the pause and not before it, since the controller may have gone in the
    // meantime.
    IdleGameController* controller = IdleGameController::Instance.get();
    if (controller && controller->admisstionSheet) controller->admisstionSheet->ShowPaper(this);
    if (m && m->paperInHand) m->paperInHand->SetActive(false);
}

void Student::CancelCard() {
    // Stops a card still on its way, so the sheet does not open after the cancel.
    StopCoroutine(GiveCardToTeacherRoutine);
    PlayAnimation("Idle");
    if (IdleGameController* c = IdleGameController::Instance.get(); c && c->admissionSheetObject)
        c->admissionSheetObject->SetActive(false);
    if (IdleGameController* c = IdleGameController::Instance.get(); c && c->admisstionSheet)
        c->admisstionSheet->CardCancelled(this);
    cardDealt_ = false;
}
