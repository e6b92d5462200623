/*
 * Runs a short round of sums that the player marks right or wrong. StartLevel resets the count and
 * puts up the first sum. Each accepted tap goes through Mark, which scores or fines it, advances
 * answered_ and then either asks the next sum or hides the controls and calls FinishGraded.
 * answered_ drives the flow: it picks the pupil, fills the bell bar and ends the round once it
 * reaches tasks.
 */
#include "game/level/StandInLevel.h"

#include "engine/core/Random.h"
#include "engine/render/Figure.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/settings/SoundManager.h"
#include "services/AdsManager.h"

void StandInLevel::Awake() {
    auto self = engine::Ref<StandInLevel>(this);
    if (rightButton)
        rightButton->onClick.Add([self] {
            if (self) self->Mark(true);
        });
    if (wrongButton)
        wrongButton->onClick.Add([self] {
            if (self) self->Mark(false);
        });
}

void StandInLevel::StartLevel() {
    Level::StartLevel();
    if (bellBar) bellBar->Setup(tasks);
    answered_ = 0;
    NextQuestion();
}

// Wraps answered_ over the list so the pupils take turns: two pupils and three tasks give indices
// 0, 1, 0.
engine::Figure* StandInLevel::CurrentPupil() const {
    if (pupils.empty()) return nullptr;
    return pupils[static_cast<std::size_t>(answered_) % pupils.size()].get();
}

void StandInLevel::NextQuestion() {
    if (engine::Figure* pupil = CurrentPupil())
        pupil->SetExpression(static_cast<int>(engine::FaceExpression::Mouth));
    const int a = engine::Random::Range(1, 10);
    const int b = engine::Random::Range(1, 10);
    statementTrue_ = engine::Random::Range(0, 2) == 0;
    // A false sum is off by exactly one, so it can't turn out true by chance: 4 + 5 shows 8 or 10.
    const int shown = statementTrue_ ? a + b : a + b + (engine::Random::Range(0, 2) == 0 ? 1 : -1);
    if (questionText)
        questionText->SetText(std::to_string(a) + " + " + std::to_string(b) + " = " + std::to_string(shown));
}

void StandInLevel::Mark(bool right) {
    if (!AdsManager::interactable || answered_ >= tasks) return;
    SoundManager::PlayButtonClick();
    const bool correct = right == statementTrue_;
    if (engine::Figure* pupil = CurrentPupil())
        pupil->SetExpression(
            static_cast<int>(correct ? engine::FaceExpression::HappyTeeth : engine::FaceExpression::Sad));
    if (correct) {
        ++correctChoices;
    } else {
        if (levelCompletePanel) levelCompletePanel->fineValue += fine;
        if (FineText) FineText->SetActive(true);
    }
    // Advanced only after the pupil has reacted, because CurrentPupil reads answered_ and would
    // already return the next one.
    ++answered_;
    if (levelCompletePanel) levelCompletePanel->AddFace(correct ? "face/happy" : "face/sad", correct);
    if (bellBar) bellBar->Fill(answered_);
    if (answered_ < tasks) {
        NextQuestion();
        return;
    }
    if (rightButton) rightButton->gameObject()->SetActive(false);
    if (wrongButton) wrongButton->gameObject()->SetActive(false);
    if (questionText) questionText->gameObject()->SetActive(false);
    FinishGraded(tasks);
}
