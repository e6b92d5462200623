#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class Transform;
}
class ClassRoom;
class Student;

// The school's students as a whole: the arrival clock (one every 5 s, in
// batches of four, a pause of at least 20 s between batches), the admission
// line in child order at 2-unit slots, seating in unlocked rooms or parking
// in waiting areas, sending the turned-away out and retiring those whose
// class is over.
class StudentHandler : public engine::Component {
public:
    static engine::Ref<StudentHandler> instance;

    engine::Ref<engine::Transform> activeStudentList;
    engine::Ref<engine::Transform> waitingStudentList;
    engine::Ref<engine::Transform> dectiveStudentList;
    engine::Ref<engine::Transform> admisionParent;
    engine::Ref<engine::Transform> startingPos;
    engine::Ref<engine::Transform> endingPos;
    engine::Ref<engine::Transform> ExitPos;
    engine::Ref<engine::Transform> PosAtReception;
    engine::Ref<engine::Transform> PosOfCounter;
    std::vector<engine::Ref<ClassRoom>> room;
    std::vector<engine::Ref<engine::Transform>> waitingArea;
    float delayForNextStudentAdmission = 20;
    int randomIndexWaitingArea = 0;
    engine::Vector3 targetPositon{0};
    engine::Ref<Student> firstStudent;

    static constexpr float kArrivalDelay = 0.25f;
    static constexpr float kArrivalInterval = 5;
    static constexpr float kBusyRetry = 30;
    static constexpr float kSlotSpacing = 2;

    void CheckClassChiarEmpty(Student* student, bool canStudentGotoWaitingArea);
    engine::Routine GetOutSideTheSchoolCorutine(Student* student);
    void LeaveStudent(Student* student);
    void CheckWaitingStudent();
    void ReArrangeLine();
    bool IsNoStudentInAdmissionRow() const;
    void ShowArrowOnShop();
    bool CanAdmission() const;
    void StudentInstantiate();
    void ResetAdmission();

    int lineLength() const;
    // Students who ever arrived in this visit.
    int arrivals() const { return arrivals_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine ArrivalClock();
    void ScheduleReset(float delay);
    bool SeatInRoom(Student* student);

    int arrivals_ = 0;
};
