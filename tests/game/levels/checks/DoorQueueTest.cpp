/*
 * Tests a fine panel whose openings are numbered by tickets, so that a late close cannot settle a
 * newer opening, and a walk that carries a pupil's slot to the exit and then calls back. The walk
 * is driven by advancing the test clock, which lets the callback be counted before and after the
 * arrival.
 */
#include "game/levels/checks/DoorQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/levels/checks/DoorFine.h"
#include "game/levels/students/StudentModel.h"
#include "tests/support/EngineTest.h"

#include <glm/glm.hpp>

namespace {

class DoorQueueTest : public sdtest::EngineTest {};

TEST_F(DoorQueueTest, FinePanelSettlesOnlyTheTicketItWasOpenedAs) {
    engine::GameObject* panel = engine::GameObject::Create("Fine");
    panel->SetActive(false);
    DoorFine fine;
    EXPECT_FALSE(fine.Close(fine.ticket(), panel)); // nothing open yet

    fine.Open(panel);
    // Read after Open and kept, to play the late caller once the panel has been opened again.
    const int first = fine.ticket();
    EXPECT_TRUE(fine.open());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(fine.Close(first, panel));
    EXPECT_FALSE(fine.open());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(fine.Close(first, panel)); // settled once

    fine.Open(panel);
    EXPECT_FALSE(fine.Close(first, panel)); // a late settlement of the old panel
    EXPECT_TRUE(fine.open());
    EXPECT_TRUE(fine.Close(fine.ticket(), panel));
}

TEST_F(DoorQueueTest, WalkOutTurnsWalksToTheExitAndHidesThePupil) {
    engine::GameObject* slot = engine::GameObject::Create("Slot");
    engine::GameObject* pupil = engine::GameObject::Create("Pupil", slot->transform());
    auto* model = pupil->AddComponent<StudentModel>();
    engine::GameObject* exit = engine::GameObject::Create("Exit");
    exit->transform()->SetPosition(engine::Vector3(4, 0, 0));

    int done = 0;
    DoorQueue::WalkOut("Door", slot->transform(), exit->transform(), model, nullptr, 0.5f, 2.0f,
                       [&] { ++done; });
    // The two Advance calls bracket the arrival: after 2.0 s the slot is still short of x = 4, and
    // after 2.6 s the callback has run once.
    Advance(2.0);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(pupil->activeSelf());
    EXPECT_LT(slot->transform()->position().x, 4.0f);

    Advance(0.6);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(pupil->activeSelf());
    EXPECT_NEAR(glm::length(slot->transform()->position() - exit->transform()->position()), 0.0f, 1e-4f);
}

TEST_F(DoorQueueTest, WalkOutWithNoExitGoesOnAtOnce) {
    engine::GameObject* slot = engine::GameObject::Create("Slot");
    int done = 0;
    DoorQueue::WalkOut("Door", slot->transform(), nullptr, nullptr, nullptr, 0.5f, 2.0f, [&] { ++done; });
    // No time is advanced here: the callback must come inside the call, so a missing exit cannot
    // stall the caller.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Door: a pupil has no exit to walk to"));
}

} // namespace
