#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/level/Level.h"
#include "game/levels/students/Expression.h"
#include "game/settings/SoundManager.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimatorController;
class Button;
class Image;
class Localize;
class ParticleSystem;
} // namespace engine

class CheckAttendanceStudent;
class CheckAttendanceLevelValues;

// The register: the seats fill with pupils, one or two of them absent; the
// teacher calls them in a shuffled order and the player marks each present
// or absent. A right mark scores, a wrong one is fined. One answer is taken
// per call: the buttons take nothing from the press until the next call is
// on screen.
class CheckAttendanceLevel : public Level {
public:
    std::vector<engine::Ref<CheckAttendanceStudent>> students;
    std::shared_ptr<const engine::AnimatorController> studentAnimController;
    int noOfStudents = 4;
    engine::Ref<engine::Transform> askingCamPos;
    int currentStudent = 0;
    engine::Ref<engine::GameObject> askTheClassQuestionButton;
    engine::Ref<engine::Transform> questionBanner;
    engine::Ref<engine::Localize> questionBannerText;
    engine::Ref<engine::Image> studentPic;
    engine::Ref<engine::Transform> questionBannerStartPos, questionBannerEndPos;
    engine::Ref<engine::Button> RightButton, WrongButton;
    engine::Ref<engine::Image> fadeScreenBorder;
    engine::Color rightColor = engine::Color(0.3f, 0.85f, 0.4f, 1);
    engine::Color wrongColor = engine::Color(0.9f, 0.3f, 0.25f, 1);
    engine::Ref<engine::ParticleSystem> smileyParticle, questionMarkParticle;
    engine::Ref<engine::GameObject> continuePanel;
    SoundClip questionAppearAudioClip, correctAnswerAudioClip, wrongAnswerAudioClip, kidsClapAudioClip,
        maleHurrayAudioClip, femaleHurrayAudioClip, levelCompleteAudioClip;
    std::vector<Expression> idleExpressions, talkingExpressions, correctAnswerExpressions,
        wrongAnswerExpressions;

    static constexpr int kFine = 10;
    static constexpr const char* kCorrectTerm = "questions answered correctly.";
    // The teacher turns up this long after the last answer, looks shocked
    // kShockedAfter later, then happy; the cheer comes half a second after the shock.
    static constexpr float kTeacherDelay = 0.3f;
    static constexpr float kShockedAfter = 0.8f;
    // Banner growth, pause, slide and pause before the buttons show.
    static constexpr float kCallSeconds = 0.5f + 0.2f + 0.5f + 0.2f;

    void StartLevel() override;

    // UI.
    void AskTheClassButton();
    void PresentButtonPressed();
    void AbsentButtonPressed();
    void ContinueButton();
    void EndClassButton();
    void MarkingAnswer(bool mark) { (void)mark; } // kept for the shared UI; marks nothing

    // The term the banner shows for a pupil: "Is <name> Present?".
    static std::string CallTerm(const std::string& studentName);

    // The pupil being called; null before the start or past the end.
    CheckAttendanceStudent* CurrentSeat() const;
    // True from the moment the buttons show until the first press.
    bool canAnswer() const { return canAnswer_; }
    bool finished() const { return finished_; }
    int absentCount() const;

private:
    void PopulateSeats();
    void ShowVerdictButtons();
    void Answer(bool markedPresent);
    void TintThenHideButtons(const engine::Color& tint);
    void CorrectChoice(CheckAttendanceStudent* seat);
    void WrongChoice(CheckAttendanceStudent* seat);
    void AfterChoice(bool breakDue);
    void HideVerdictButtons();
    void AskNextQuestion();
    void LevelFinished();
    void CheerOrSulk();
    bool IsLastStudent() const { return currentStudent >= noOfStudents - 1; }
    void PlaceAndPlay(engine::ParticleSystem* particle, const CheckAttendanceStudent* seat) const;
    void SetFace(CheckAttendanceStudent* seat, const std::vector<Expression>& pool) const;
    const CheckAttendanceLevelValues* Values() const;

    bool canAnswer_ = false;
    bool started_ = false;
    bool finished_ = false;
    engine::Tween callSeq_;
    std::vector<engine::Tween> hideTweens_;
};
