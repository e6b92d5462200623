#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/progress/Day.h"
#include "game/progress/ProgressEnums.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class Transform;
} // namespace engine

class LevelCompletePanel;
class DayBar;
class BellBar;

// Base of every mini-game. GameManager instantiates the slot's template, sets
// LevelValues, activates it and calls StartLevel(); an override calls the base
// first. A level never changes the progress counters itself.
class Level : public engine::Component {
public:
    LevelType type = LevelType::AskTheClass;
    engine::Ref<engine::Transform> camPos;
    engine::Ref<engine::GameObject> teacherCam;
    engine::Ref<engine::GameObject> maleTeach;
    engine::Ref<engine::GameObject> femaleTeach;
    engine::Ref<LevelCompletePanel> levelCompletePanel;
    engine::Ref<engine::Transform> schoolBellBar;
    engine::Ref<engine::Image> schoolBellFiller;
    engine::Ref<engine::Image> schoolBellIcon;
    engine::Ref<engine::GameObject> schoolBellAnimatedIcon;
    int correctChoices = 0;
    int RewardCash = 10;
    engine::Ref<DayBar> dayBar;
    bool instant = true;
    engine::Ref<engine::Transform> roomPos;
    engine::Ref<engine::GameObject> FineText;
    std::shared_ptr<const ::LevelValues> LevelValues;
    engine::Ref<BellBar> bellBar;

    virtual void StartLevel();
    virtual void IncrementQuestionIndex() {}
    void ClaimButton();
    void TripleClaimButton();

    // The teacher figure that matches the chosen teacher.
    engine::GameObject* CurrentTeacher() const;

    // The graded ending shared by the levels that judge n tasks: salary from
    // the day's class, fines, net pay, stars and, after 1.2 s of real time,
    // the completion panel and the class-end event.
    void FinishGraded(int totalTasks);
    // The completion panel's figures: salary, fines and net pay (which also
    // becomes RewardCash), confetti when all `judged` tasks were right, the
    // stars, and the sentence `term` with CORRECT.
    void FillCompletePanel(int salary, int judged, const std::string& term);
    // The bell bar and the level's own cards, fines and buttons go, the
    // completion panel and the completed day bar show, and the class-end
    // event is sent.
    void ShowCompletePanel();
    // Hides everything on the completion panel's canvas but the panel and
    // the day bar, so the panel never shows over a level's leftovers.
    void ClearLevelUi();
    // The chore levels' ending (no completion panel, no pay): the bell filler
    // to full over 0.5 s, the ringing bell instead of the still one, the bell.
    void RingChoreBell();
    // Salary for `correct` of `n` tasks: minPay + ((maxPay - minPay) / n) * correct.
    static int Salary(const SubjectData& subject, int correct, int n);
    static constexpr float kCompletePanelDelay = 1.2f;

    // True once the reward was paid (plain or multiplied).
    bool claimed() const { return claimed_; }

    bool wantsUpdate() const override { return false; }

protected:
    // The break panel every mini-game shows mid-class. Continue: the "Continue"
    // interstitial, the panel away, and `resume` one second later while the
    // level lives; false (nothing done) when no break is up.
    static bool BreakUp(const engine::GameObject* breakPanel) {
        return breakPanel && breakPanel->activeSelf();
    }
    bool ResumeAfterBreak(engine::GameObject* breakPanel, std::function<void()> resume);

    bool claimed_ = false;
};
