#pragma once

#include "engine/core/Prefab.h"
#include "engine/input/Input.h"
#include "game/level/Level.h"
#include "game/progress/Day.h"
#include "tests/game/support/SpineTest.h"

#include <functional>
#include <memory>

// A classroom flow whose day is made of one chore template (twice, so
// finishing it opens a second level rather than ending the day), and a finger.
class ChoreTest : public SpineTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    template <class L>
    L* Play(engine::Prefab prefab, LevelType type, std::shared_ptr<const LevelValues> values = {},
            int slots = 2) {
        Day day;
        day.subjectDatas.push_back({"Class_0", SubjectType::GeneralKnowledge, 10, 20, true, false});
        LevelData slot;
        slot.level = std::move(prefab);
        slot.levelType = type;
        slot.levelValues = std::move(values);
        for (int i = 0; i < slots; ++i)
            day.levelsData.push_back(slot);
        MakeManager({day});
        Frames(1);
        return dynamic_cast<L*>(GameManager::Instance->currentLevel.get());
    }
    void Down(engine::Vector2 p = {540, 900}) {
        engine::InputFeed::PointerMove(p);
        engine::InputFeed::PointerDown(p);
    }
    void Up(engine::Vector2 p = {540, 900}) { engine::InputFeed::PointerUp(p); }
    // Steps frames until `done` (at most `limit` seconds); true if it came.
    bool Until(const std::function<bool()>& done, double limit = 30) {
        for (double waited = 0; !done() && waited < limit; waited += kFrame)
            Frames(1);
        return done();
    }
};
