#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/levels/lessons/markbox/TestSheetData.h"

#include <vector>

class MarkImage;
class MarkTheBoxLevel;

// The marking UI of the paper: its boxes are marked one by one with the tick
// and cross buttons, then the marking is checked against the key.
class TestPaper : public engine::Component {
public:
    std::vector<engine::Ref<MarkImage>> markImages; // one per box, in marking order
    TestSheetData testData;
    engine::Ref<engine::GameObject> greenFade;
    engine::Ref<MarkTheBoxLevel> level;
    engine::Ref<engine::GameObject> perfectMarking, badMarking;
    engine::Ref<engine::GameObject> buttons; // the tick and cross buttons
    int currentMark = 0;

    static constexpr float kStartToMarkDelay = 2.5f;
    static constexpr float kShakeSeconds = 0.5f;
    static constexpr float kShakeStrength = 0.025f;
    static constexpr int kFine = 10;

    // Shows the current paper's boxes (unmarked) and opens the marking 2.5 s later.
    void SetUp();
    // Borders the next box (and shows the buttons outside the tutorial), or
    // checks the paper when every box is marked.
    void StartToMark();
    // The level's paper has landed in front of the teacher: a marking that
    // was due while it flew in opens now.
    void PaperArrived();
    void RightButton();
    void WrongButton();
    void MarkNext();
    // Scores the marking against the key: tints, verdict banner, fine or
    // honour medal, then hands the verdict to the level.
    void CheckMarks();
    void CheckTutorial();

    int boxCount() const { return static_cast<int>(testData.testSheetAnswers.size()); }
    // A box is waiting for the teacher's mark.
    bool marking() const { return marking_; }

    bool wantsUpdate() const override { return false; }

private:
    void Mark(bool right);
    bool marking_ = false;
    bool waitingForPaper_ = false;
};
