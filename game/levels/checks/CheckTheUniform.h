#pragma once

#include "game/levels/checks/CheckTheBagStudent.h"
#include "game/levels/checks/DoorCheckLevel.h"

// The door check of uniforms: about half the pupils come stained and must be
// refused, the clean ones let in. Every wrong decision is fined 10 at once.
// Queue, break panel and result are those of Check the bag; the slots all
// start at the spawn point (studentPosGap is not used).
class CheckTheUniform : public DoorCheckLevel<CheckTheBagStudent> {
public:
    CheckTheUniform();

    static constexpr int kWrongFine = 10;
    static constexpr float kTurnToCheckSeconds = 0.5f;
    static constexpr float kButtonsDelay = 1.0f;
    static constexpr float kLeaveDelay = 2.0f;

    void StartLevel() override;
    void AllowButton() override;
    void DontAllowButton() override;

    void SpawnStudents();
    void StartStudentAction() override;

    // Whether the pupil being checked wears a stained uniform.
    bool currentDirty() const;

private:
    void Arrive() override;
};
