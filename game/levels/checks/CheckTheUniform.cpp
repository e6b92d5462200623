#include "game/levels/checks/CheckTheUniform.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/level/BellBar.h"
#include "game/levels/checks/CheckTheUniformLevelValues.h"
#include "game/levels/checks/DoorQueue.h"
#include "game/levels/students/StudentModel.h"

CheckTheUniform::CheckTheUniform() : DoorCheckLevel("CheckTheUniform", "CheckTheBagStudent") {
    type = LevelType::CheckTheUniform;
    RewardCash = 10;
    instant = true;
    studentSpeed = 1;
}

bool CheckTheUniform::currentDirty() const {
    StudentModel* m = CurrentModel();
    return m && m->IsUniformDirty;
}

void CheckTheUniform::StartLevel() {
    Level::StartLevel();
    ReadStudentCount<CheckTheUniformLevelValues>();
    if (bellBar) bellBar->Setup(numberOfStudents);
    SpawnStudents();
}

void CheckTheUniform::SpawnStudents() {
    // The slots all start at the spawn point; about half the pupils come stained.
    SpawnQueue(0.0f, [](std::size_t, StudentModel& model) {
        if (engine::Random::Range(0, 2) == 1) model.RandomStain();
    });
}

void CheckTheUniform::StartStudentAction() {
    WalkCurrentUp();
}

void CheckTheUniform::Arrive() {
    CheckTheBagStudent* s = currentStudent();
    if (!s || !studentCheckingPos) return;
    engine::Ref<engine::Animator> anim(CurrentAnimator());
    const int index = currentStudentIndex;
    engine::Ref<CheckTheUniform> self(this);
    // Face the checking spot's way, then the buttons a second later.
    engine::DORotateQuaternion(s->transform(), studentCheckingPos->rotation(), kTurnToCheckSeconds)
        .OnComplete([self, index, anim] {
            DoorQueue::SetWalking(anim.get(), false);
            engine::Tweens::DelayedCall(kButtonsDelay, [self, index] {
                if (self && self->currentStudentIndex == index && !self->finished_) self->ShowButtons(true);
            }).SetTarget(self.get());
        });
}

void CheckTheUniform::AllowButton() {
    // Right: let a clean pupil in.
    if (!BeginDecision()) return;
    LetIn(!currentDirty(), kWrongFine, kLeaveDelay);
}

void CheckTheUniform::DontAllowButton() {
    // Right: turn a stained pupil away. There is no fine panel: a wrong
    // refusal is fined at once, like a wrong let-in.
    if (!BeginDecision()) return;
    ShowRefused();
    engine::Ref<StudentModel> model(CurrentModel());
    engine::Ref<engine::Animator> anim = model ? model->animator : engine::Ref<engine::Animator>();
    DoorQueue::Sulk(model, this);
    const bool right = currentDirty();
    Judge(right);
    if (!right) DoorQueue::ChargeFine(*this, kWrongFine);
    LeaveAfter(kLeaveDelay, false, model, anim);
}
