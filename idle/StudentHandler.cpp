/*
 * Lets students in on a timer and moves them between the admission line, the rooms, the waiting
 * area and the inactive list. The parent transforms are the lists: a student's parent tells where
 * it belongs, and child order in the line is its place there. That is why a student is given its
 * new parent before ReArrangeLine closes the gap. Admission shuts after a run of arrivals and a
 * delayed call reopens it, while a student leaving class triggers a search for seats for those
 * waiting.
 */
#include "idle/StudentHandler.h"

#include "idle/ClassRoom.h"
#include "idle/IdleGameController.h"
#include "idle/Student.h"
#include "idle/StudentPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/progress/GameData.h"

engine::Ref<StudentHandler> StudentHandler::instance;

namespace {
constexpr const char* kResetAdmission = "ResetAdmission";

int Children(const engine::Ref<engine::Transform>& t) {
    return t ? static_cast<int>(t->childCount()) : 0;
}

// Non-negative remainder, and 0 for an empty range instead of a division by zero.
int Wrap(int value, int count) {
    if (count <= 0) return 0;
    const int r = value % count;
    // The % operator keeps the sign of the value: -1 % 4 is -1, which becomes 3 here.
    return r < 0 ? r + count : r;
}
} // namespace

void StudentHandler::Awake() {
    instance = this;
}

void StudentHandler::OnDestroy() {
    engine::Tweens::Kill(kResetAdmission);
    // If another handler has taken over the instance by now, its registration is left in place.
    if (instance.get() == this) instance = nullptr;
}

void StudentHandler::Start() {
    StartCoroutine(ArrivalClock());
    randomIndexWaitingArea = Wrap(engine::Random::Range(0, 100), static_cast<int>(waitingArea.size()));
    // These counts live outside this object, so they are set back here to match a school that
    // starts empty.
    GameData::totalStudentWaitingForAdmission = 0;
    GameData::totalStudentInSchool = 0;
    GameData::CanAdmission = true;
}

void StudentHandler::Update() {
    // Developer shortcut: seat the head of the line at once.
    if (engine::Input::GetKeyDown(engine::KeyCode::G) && !IsNoStudentInAdmissionRow())
        if (auto* head = admisionParent->GetChild(0)->GetComponent<Student>())
            CheckClassChiarEmpty(head, true);
}

// The clock keeps ticking while admission is closed; StudentInstantiate then simply lets that tick
// pass.
engine::Routine StudentHandler::ArrivalClock() {
    co_await engine::wait::Seconds(kArrivalDelay);
    for (;;) {
        StudentInstantiate();
        co_await engine::wait::Seconds(kArrivalInterval);
    }
}

int StudentHandler::lineLength() const {
    return Children(admisionParent);
}

// At least two students must be left in the inactive list and at most three may stand in line, so
// a line of four takes no more. A running mini-game also holds arrivals back.
bool StudentHandler::CanAdmission() const {
    if (Children(dectiveStudentList) < 2) return false;
    if (lineLength() > 3) return false;
    if (IdleGameController::Instance &&
        IdleGameController::Instance->currentGame == IdleGameController::CurrentGame::MiniGame)
        return false;
    return GameData::CanAdmission;
}

void StudentHandler::StudentInstantiate() {
    if (!CanAdmission() || !StudentPool::Instance || !PosAtReception || !startingPos) return;
    // Counted before the pool hands out a student, so it is the number of those ahead: with two in
    // line, the new one stands two spacings from the reception towards negative x.
    const int inLine = lineLength();
    targetPositon = PosAtReception->position() - engine::Vector3(kSlotSpacing * inLine, 0, 0);
    engine::GameObject* go = StudentPool::Instance->GetStudent(startingPos.get());
    Student* student = go ? go->GetComponent<Student>() : nullptr;
    if (!student) return;
    // The line is counted again now that the pool has placed the student: a length of 1 means it
    // is alone and becomes the head.
    if (lineLength() == 1) {
        student->isFirstStudent = true;
        firstStudent = student;
        if (IdleGameController::Instance) IdleGameController::Instance->firstStudent = student;
    }
    student->targetposition = targetPositon;
    student->targetFacing = PosOfCounter;
    // Must come before GoToCounter, since StartMove starts a routine only on an active object. The
    // target is set earlier still, so the walk has its goal from the first step.
    go->SetActive(true);
    student->GoToCounter();
    ++arrivals_;
    ++GameData::totalStudentWaitingForAdmission;
    ++GameData::totalStudentInSchool;
    // The fourth arrival since the last reset closes admission and starts the countdown to
    // reopening.
    if (GameData::totalStudentWaitingForAdmission > 3) {
        GameData::CanAdmission = false;
        ScheduleReset(delayForNextStudentAdmission);
    }
}

void StudentHandler::ScheduleReset(float delay) {
    // The id lets OnDestroy and ResetAdmission cancel the pending call, and the Ref is tested in
    // case the handler is gone when it fires.
    engine::Tweens::DelayedCall(
        delay,
        [self = engine::Ref<StudentHandler>(this)] {
            if (self) self->ResetAdmission();
        },
        false)
        .SetId(kResetAdmission)
        .SetTarget(this);
}

void StudentHandler::ResetAdmission() {
    // Reopening needs an empty line and at most five students in school; until then the check
    // repeats after kBusyRetry.
    if (GameData::totalStudentInSchool > 5 || !IsNoStudentInAdmissionRow()) {
        ScheduleReset(kBusyRetry);
        return;
    }
    GameData::totalStudentWaitingForAdmission = 0;
    GameData::CanAdmission = true;
    engine::Tweens::Kill(kResetAdmission);
}

bool StudentHandler::IsNoStudentInAdmissionRow() const {
    return lineLength() == 0;
}

void StudentHandler::ReArrangeLine() {
    if (!admisionParent) return;
    const int n = lineLength();
    if (n > 0) {
        // The head is marked before the moves start, because GiveCardToTeacher looks at
        // isFirstStudent when the student reaches its slot.
        if (auto* head = admisionParent->GetChild(0)->GetComponent<Student>()) {
            head->isFirstStudent = true;
            firstStudent = head;
            if (IdleGameController::Instance) IdleGameController::Instance->firstStudent = head;
        }
    }
    for (int k = 0; k < n; ++k) {
        auto* s = admisionParent->GetChild(static_cast<std::size_t>(k))->GetComponent<Student>();
        if (!s || !PosAtReception) continue;
        // The place in line is the child index, so the head goes to the reception itself and the
        // next one stands one spacing behind.
        s->ReArrangePosInLineE(PosAtReception->position() - engine::Vector3(kSlotSpacing * k, 0, 0));
    }
}

bool StudentHandler::SeatInRoom(Student* student) {
    const int rooms = static_cast<int>(room.size());
    if (rooms == 0) return false;
    // A random start spreads students over the rooms, and wrapping still tries each room once:
    // with 3 rooms and a start of 7 the order is 1, 2, 0.
    const int a = engine::Random::Range(0, 10);
    for (int i = 0; i < rooms; ++i) {
        ClassRoom* r = room[static_cast<std::size_t>(Wrap(a + i, rooms))].get();
        if (!r || !r->isSpaceAvailable()) continue;
        const int chair = r->classRoomChairIndex;
        r->chair[static_cast<std::size_t>(chair)].student = student;
        student->CurrentclassRoom = r;
        student->classRoomChairIndex = chair;
        student->targetFacing = r->BoardPosition;
        // Taking the student out of its old list has to happen before ReArrangeLine, which would
        // otherwise give it a slot in line again, and it is also what lets the loop in
        // CheckWaitingStudent end.
        student->transform()->SetParent(activeStudentList.get());
        if (StudentPool::Instance) StudentPool::Instance->MoveStudentToActive(student->gameObject());
        if (engine::Transform* seat = r->GetEmptyChair()) student->targetposition = seat->position();
        student->GoToCLass();
        ReArrangeLine();
        return true;
    }
    return false;
}

// A free chair comes first. Without one, the student goes to a waiting spot if the caller allows
// it, and otherwise keeps its parent and gets no new move.
void StudentHandler::CheckClassChiarEmpty(Student* student, bool canStudentGotoWaitingArea) {
    if (!student) return;
    student->isFirstStudent = false;
    if (SeatInRoom(student)) return;
    if (!canStudentGotoWaitingArea) return;
    student->transform()->SetParent(waitingStudentList.get());
    const int areas = static_cast<int>(waitingArea.size());
    // One counter picks both the area and the spot in it: at 4, with two areas of three spots, it
    // gives area 0 and spot 1.
    const int r = randomIndexWaitingArea;
    engine::Transform* area =
        areas > 0 ? waitingArea[static_cast<std::size_t>(Wrap(r, areas))].get() : nullptr;
    const int spots = area ? static_cast<int>(area->childCount()) : 0;
    // An area without spots is its own spot.
    student->target = spots > 0 ? area->GetChild(static_cast<std::size_t>(Wrap(r, spots))) : area;
    student->targetFacing = area;
    ++randomIndexWaitingArea;
    student->GoToWaitingArea();
    ReArrangeLine();
}

engine::Routine StudentHandler::GetOutSideTheSchoolCorutine(Student* student) {
    if (student) {
        student->isFirstStudent = false;
        // Out of the line at once, though still walking, so the rearranging after the pause closes
        // the gap it left.
        student->transform()->SetParent(dectiveStudentList.get());
        student->GoOut(ExitPos.get());
    }
    co_await engine::wait::Seconds(1.25);
    ReArrangeLine();
}

void StudentHandler::LeaveStudent(Student* student) {
    if (!student) return;
    student->gameObject()->SetActive(false);
    student->transform()->SetParent(dectiveStudentList.get());
    CheckWaitingStudent();
}

void StudentHandler::CheckWaitingStudent() {
    // A seated student leaves this list, so the next one becomes child 0. The first who finds no
    // seat ends the loop, as those behind would find none either.
    while (Children(waitingStudentList) > 0) {
        auto* s = waitingStudentList->GetChild(0)->GetComponent<Student>();
        if (!s || !SeatInRoom(s)) return;
    }
}

void StudentHandler::ShowArrowOnShop() {
    // The arrow waits until some student is in class or waiting, and then marks just the first
    // locked room.
    if (Children(waitingStudentList) == 0 && Children(activeStudentList) == 0) return;
    for (auto& r : room) {
        if (r && r->isClassLock()) {
            r->isArrowActive = true;
            if (r->arrow) r->arrow->SetActive(true);
            return;
        }
    }
}
