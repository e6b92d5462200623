#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>

namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
} // namespace engine
class ClassRoom;
class StudentModel;

// One pooled school student: walks up to the admission line by tween, to a
// chair, a waiting spot or the exit on the navigation mesh, hands its card to
// a seated teacher and plays its animation triggers ("Walk", "Idle", "Sit",
// "Card", "Happy", "Sad", "Angry").
class Student : public engine::Component {
public:
    enum class State {
        None = 0,
        WaitingInQueue = 1,
        Admitted = 2,
        WalkingToWaitingArea = 3,
        WaitingForClassChair = 4,
        WalkingToClassChair = 5,
        GiveCardToTeacher = 6,
        InClass = 7,
        Leaving = 8
    };

    float classDuration = 5;
    State CurrentState = State::None;
    engine::Ref<engine::Transform> target;
    engine::Vector3 targetposition{0};
    engine::Ref<engine::Transform> targetFacing;
    engine::Ref<ClassRoom> CurrentclassRoom;
    int classRoomChairIndex = 0;
    float playerSpeed = 3;
    bool isFirstStudent = false;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;
    engine::RoutineHandle GiveCardToTeacherRoutine;

    void GoToCounter();
    void GoToCLass();
    void GoToWaitingArea();
    void ReArrangePosInLineE(engine::Vector3 slot);
    void GoOut(engine::Transform* exit);
    void GiveCardToTeacher();
    void CancelCard();
    void PlayAnimation(const std::string& name);
    void LookAt(const engine::Transform* at);

    // The model under the container (its first child).
    StudentModel* model() const;
    // True from the card being dealt until it is handed back or cancelled:
    // a card is dealt once per arrival at the counter.
    bool cardDealt() const { return cardDealt_; }
    void CardSettled() { cardDealt_ = false; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    using Move = std::function<engine::Routine()>;
    void StartMove(Move move);
    void TweenTo(engine::Vector3 to, std::function<void()> done);
    bool Arrived() const;
    void WalkTo(engine::Vector3 to);
    engine::Routine GoToCounterE();
    engine::Routine MoveToSlotE(engine::Vector3 slot);
    engine::Routine GoToClassE();
    engine::Routine LeaveClassE();
    engine::Routine GoOutAfterClassE();
    engine::Routine GoToWaitingAreaE();
    engine::Routine GoOutE(engine::Ref<engine::Transform> exit);
    engine::Routine CriteriaE();
    engine::Routine CardE();

    Move lastStartedRoutine;
    engine::RoutineHandle moveRoutine_;
    engine::Tween moveTween_; // one position tween per student
    bool cardDealt_ = false;
};
