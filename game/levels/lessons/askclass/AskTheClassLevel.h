/*
 * Declares the state that one question-and-answer class runs on. The public fields hold scene
 * references, clips and face pools beside the progress of the round, and seats read canPickStudent
 * through their handle to the level. StartLevel fills questions; then AskTheClassButton,
 * PickStudent and MarkingAnswer take turns, each leading to the next. ContinueButton and
 * EndClassButton resolve the break.
 */
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/level/Level.h"
#include "game/levels/lessons/askclass/AskTheClassQuestion.h"
#include "game/levels/students/Expression.h"
#include "game/settings/SoundManager.h"

#include <memory>
#include <vector>

namespace engine {
class AnimatorController;
class Button;
class Image;
class Localize;
class ParticleSystem;
} // namespace engine

class AskTheClassStudent;
class AskTheClassLevelValues;

// The question-and-answer lesson: the teacher asks, pupils raise their
// hands with answers, the player picks one and judges it right or wrong.
class AskTheClassLevel : public Level {
public:
    std::vector<engine::Ref<AskTheClassStudent>> students;
    std::shared_ptr<const engine::AnimatorController> studentAnimController;
    // Filled by StartLevel for this play and indexed by currentQuestion; empty when the values are
    // of the wrong type.
    std::vector<Question> questions;
    engine::Ref<engine::Transform> askingCamPos;
    int currentQuestion = 0;
    engine::Ref<engine::GameObject> askTheClassQuestionButton;
    engine::Ref<engine::Transform> questionBanner;
    engine::Ref<engine::Localize> questionBannerText;
    engine::Ref<engine::Transform> questionBannerStartPos, questionBannerEndPos;
    engine::Ref<engine::Button> RightButton, WrongButton;
    engine::Ref<engine::Image> fadeScreenBorder;
    engine::Color rightColor = engine::Color(0.3f, 0.85f, 0.4f, 1);
    engine::Color wrongColor = engine::Color(0.9f, 0.3f, 0.25f, 1);
    engine::Ref<engine::ParticleSystem> smileyParticle, questionMarkParticle;
    // True from the picked pupil's answer being shown until the verdict or the end of the class.
    bool canGiveAnswer = false;
    // True while raised hands may be tapped; AskTheClassStudent::OnTap tests it too.
    bool canPickStudent = false;
    engine::Ref<AskTheClassStudent> currentPickedStudent;
    engine::Ref<engine::GameObject> continuePanel;
    SoundClip questionAppearAudioClip, correctAnswerAudioClip, wrongAnswerAudioClip, kidsClapAudioClip,
        maleHurrayAudioClip, femaleHurrayAudioClip, levelCompleteAudioClip;
    std::vector<Expression> idleExpressions, talkingExpressions, correctAnswerExpressions,
        wrongAnswerExpressions;
    engine::Tween talkSeq;
    // Selects both the answer spoken and the tutorialUi entry shown, and goes up by one per
    // tutorial answer.
    int tutorialIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> tutorialUi;

    static constexpr int kFine = 10;

    void StartLevel() override;
    void IncrementQuestionIndex() override;

    void AskTheClassButton();
    void MarkingAnswer(bool mark);
    void ContinueButton();
    void EndClassButton();
    void PickStudent(AskTheClassStudent* std);

    // minPay + ((maxPay - minPay) / n) * correct, kept within [minPay, maxPay].
    static int ClampedSalary(const SubjectData& subject, int correct, int n);

    bool finished() const { return finished_; }

    void Update() override;
    bool wantsUpdate() const override { return true; }

private:
    void HandOutAnswers();
    void PickAnotherStudent();
    void ContinueLesson();
    void AskNextQuestion();
    void LevelFinished();
    void HideVerdictButtons();
    // The cast comes before the subtraction, so an empty list gives 0 >= -1, which is true,
    // instead of wrapping round.
    bool IsLastQuestion() const { return currentQuestion >= static_cast<int>(questions.size()) - 1; }
    // Falls after the second question, and only with three or more, so there is something left to
    // ask.
    bool BreakDue() const { return questions.size() > 2 && currentQuestion == 1; }
    void SetFace(AskTheClassStudent* s, const std::vector<Expression>& pool) const;
    bool IsTutorialNow() const;
    const AskTheClassLevelValues* Values() const;

    // Set by LevelFinished and not cleared again in this class.
    bool finished_ = false;
};
