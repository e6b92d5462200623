#pragma once

#include "engine/core/Routine.h"
#include "game/level/Level.h"
#include "game/levels/lessons/markbox/TestSheetData.h"
#include "game/settings/SoundManager.h"

#include <memory>
#include <vector>

namespace engine {
class AnimatorController;
class ParticleSystem;
} // namespace engine

class GestureRecognition;
class MarkTheBoxStudent;
class MarkTheBoxLevelValues;
class TestPaper;

// The test-marking lesson: pupils queue, one at a time hands in a paper, the
// teacher ticks or crosses each box, and the marking is checked against the
// paper's key. A fully right marking counts; anything else is fined 10.
class MarkTheBoxLevel : public Level {
public:
    engine::Prefab studentTemplate; // root carries a MarkTheBoxStudent
    engine::Ref<engine::Transform> studentCheckingPos;
    engine::Ref<engine::Transform> studentSpawnPos;
    std::vector<engine::Ref<MarkTheBoxStudent>> students;
    std::vector<TestSheetData> testSheetsData;
    float studentPosGap = 0.9f;
    engine::Ref<engine::Transform> studentParent;
    int currentStudentIndex = 0;
    engine::Ref<engine::Transform> testPaperStartPos, testPaperEndPos;
    engine::Ref<TestPaper> testPaper;
    engine::Ref<engine::Transform> testPaperObj;
    std::shared_ptr<const engine::AnimatorController> studentAnimController;
    engine::Ref<engine::GameObject> hands;
    engine::Ref<engine::GameObject> continuePanel;
    SoundClip maleHurrayAudioClip, femaleHurrayAudioClip, levelCompleteAudioClip, perfectMarkingAudioClip,
        badMarkingAudioClip;
    std::vector<engine::Ref<engine::ParticleSystem>> grades; // indexed by ticks on the paper
    engine::Ref<engine::GameObject> wrongTutorial, rightTutorial;
    engine::Ref<engine::GameObject> startCam;
    int currentTutorialIndex = 0;
    engine::Ref<engine::GameObject> nativeAdView; // found in the room at start; may be none
    bool canShowPaper = true;
    // Draws free-hand marks on the boxes while a paper is read; the marks
    // are classified but never change the paper's marking.
    engine::Ref<GestureRecognition> markRecognizer;

    // The recognizer takes its points 10 units in front of the camera: the
    // draw targets lie in that plane, so the strokes run under the finger.
    static constexpr float kDrawTargetDistance = 10.0f;

    // Name of the room object that is the native-ad view.
    static constexpr const char* kNativeAdViewName = "NativeAdView";

    void StartLevel() override;
    void IncrementQuestionIndex() override;

    void TapToStartButton();
    void ContinueButton();
    void EndClassButton();
    // The paper's verdict is known: the pupil reacts and the queue moves on.
    void PaperMarked(bool isGood, bool isHappy, int checkmarkNum, bool single);

    // The grade effect for a paper: ticks for several boxes; for one box the
    // last effect when happy, else the first. -1 when there are none.
    static int GradeIndex(int gradeCount, bool isHappy, int checkmarkNum, bool single);
    // The break panel follows the second paper of a class of more than two.
    static bool BreakDue(int pupils, int doneIndex) { return pupils > 2 && doneIndex == 2; }

    MarkTheBoxStudent* CurrentStudent() const;
    bool IsTutorialNow() const;
    bool started() const { return started_; }
    bool finished() const { return finished_; }
    // The paper is in reading pose.
    bool paperShown() const { return paperShown_; }

    void LateUpdate() override;
    bool wantsUpdate() const override { return true; }

private:
    void SpawnStudents();
    void StartStudentAction();
    void ShowPaper();
    void AfterPaper();
    // Puts a draw target over each shown box (and enables the recognizer),
    // or takes them away and clears the strokes.
    void PlaceDrawTargets(bool on);
    // Lays the targets over their boxes as the camera sees them now.
    void LayDrawTargets();
    void LevelFinished();
    engine::Routine TurnAway(engine::Ref<MarkTheBoxStudent> student);
    const MarkTheBoxLevelValues* Values() const;

    bool started_ = false;
    bool finished_ = false;
    bool paperShown_ = false;
};
