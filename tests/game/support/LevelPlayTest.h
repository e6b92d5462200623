#pragma once

#include "content/students/StudentModels.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "tests/game/support/SpineTest.h"

#include <functional>
#include <string>

// A mini-game played for real in the classroom flow: its slot opened by the
// GameManager with the shipped pupils, frames stepped until something holds,
// buttons tapped where a player would tap them.
class LevelPlayTest : public SpineTest {
protected:
    // Opens `slot` on a `subject` day paying minPay..maxPay. The day holds
    // the slot twice, so the first class ends mid-day.
    void PlaySlot(const LevelData& slot, int minPay = 10, int maxPay = 20,
                  SubjectType subject = SubjectType::GeneralKnowledge) {
        Day day;
        day.subjectDatas.push_back({"Class_0", subject, minPay, maxPay, true, false});
        day.levelsData.push_back(slot);
        day.levelsData.push_back(slot);
        GameManager* gm = MakeManager({day});
        gm->studentModelTemplates = content::students::StudentModelTemplates();
        Frames(1);
    }

    // The level being played, as an `L`; null when it is another or none.
    template <class L> static L* Playing() {
        return GameManager::Instance ? dynamic_cast<L*>(GameManager::Instance->currentLevel.get()) : nullptr;
    }

    // Steps frames until `done` holds; the simulated seconds it took.
    double Until(const std::function<bool()>& done, double limit = 30) {
        constexpr double kStep = 1.0 / 60.0;
        double waited = 0;
        while (!done() && waited < limit) {
            Frames(1);
            waited += kStep;
        }
        EXPECT_TRUE(done()) << "still waiting after " << limit << " s";
        return waited;
    }

    // A player's tap: the named button must be on screen, interactable and
    // uncovered; then two frames.
    bool Tap(const std::string& name) {
        for (engine::Button* b : engine::Runtime::Current().FindObjectsOfType<engine::Button>()) {
            if (b->gameObject()->name() != name || !b->isActiveAndEnabled() || !b->interactable()) continue;
            const engine::Vector2 point = b->GetComponent<engine::RectTransform>()->screenRect().center();
            const auto hit = engine::Runtime::Current().GetSystem<engine::UiSystem>().Raycast(point);
            if (!hit.gameObject || !hit.gameObject->transform()->IsChildOf(b->transform())) continue;
            engine::InputFeed::Tap(point);
            Frames(2);
            return true;
        }
        return false;
    }
};
