#pragma once

#include "engine/audio/AudioClip.h"
#include "game/level/Level.h"
#include "game/levels/discipline/hall/MonitorTheHallLevelValues.h"
#include "game/levels/students/Expression.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AnimatorController;
class AudioSource;
class Image;
class Localize;
class ParticleSystem;
class Text;
} // namespace engine
class AimingTool;
class FireExtinguisher;
class StunGun;
class Teacher;

// The hall seen through the teacher's eyes. The teacher calls two pupils
// over one after the other, reads each one's task list and lets them go,
// sends them to the office or punishes them on the spot; then walks up to
// the bully, who is picking on a victim, and judges the bully the same way
// (or with the stun gun or the extinguisher) while the victim escapes. Three
// judgements make the level; wrong ones are fined 10.
class MonitorTheHallLevel : public Level {
public:
    MonitorTheHallLevel();

    // Authored order: two normal pupils, the bully, the victim.
    std::vector<engine::Ref<HallStudents>> students;
    std::vector<engine::Ref<HallStudents>> selectableStudents;
    int currentStudentIndex = 0;
    std::shared_ptr<const engine::AnimatorController> studentAnimController;
    std::shared_ptr<const engine::AnimatorController> skeletonAnimController;
    float speed = 5;
    // The hall's middle line: a point on it whose x axis runs across the hall (the level's own
    // transform when unset), and half the hall's width from it; the close-up camera keeps inside
    // the walls. A width of 0: no walls to keep inside.
    engine::Ref<engine::Transform> hallMiddle;
    float hallHalfWidth = 0;
    engine::Ref<engine::Transform> playerCam;
    engine::Ref<engine::GameObject> studentTaskDialog;
    engine::Ref<engine::GameObject> bullyStudentDialog;
    std::vector<engine::Ref<engine::Localize>> tasksTexts;
    std::vector<engine::Ref<engine::Image>> tasksBg;
    engine::Ref<engine::GameObject> normalStudentButtons;
    engine::Ref<engine::GameObject> bullyStudentButtons;
    std::string goodTaskBg;
    std::string badTaskBg;
    // Tints of the two line pictures, so the pure green and red text reads on them.
    engine::Color goodTaskTint = engine::Color::White();
    engine::Color badTaskTint = engine::Color::White();
    engine::Ref<engine::ParticleSystem> correctParticle;
    engine::Ref<engine::ParticleSystem> wrongParticle;
    int studentsToDecipline = 3;
    engine::Ref<StunGun> stunGun;
    engine::Ref<FireExtinguisher> fireExtinguisher;
    std::vector<TaskData> tasksData;
    engine::Ref<HallStudents> selectedStudent;
    engine::Ref<engine::Transform> leftRot;
    engine::Ref<engine::Transform> rightRot;
    engine::Ref<engine::Transform> straightRot;
    engine::Ref<engine::Transform> studentStandPos;
    engine::Ref<engine::GameObject> actionCam;
    engine::Ref<Teacher> maleActionTeach;
    engine::Ref<Teacher> femaleActionTeach;
    engine::AudioClipPtr clickAudioClip;
    engine::AudioClipPtr happyAudioClip;
    engine::AudioClipPtr sadAudioClip;
    engine::AudioClipPtr maleHurrayAudioClip;
    engine::AudioClipPtr femaleHurrayAudioClip;
    engine::AudioClipPtr levelCompleteAudioClip;
    engine::AudioClipPtr slapAudioClip;
    engine::AudioClipPtr appearAudioClip;
    engine::Ref<engine::AudioSource> footStepLoop;
    std::vector<engine::Ref<engine::GameObject>> sprayAdIcon;
    std::vector<engine::Ref<engine::GameObject>> sprayIcon;
    std::vector<engine::Ref<engine::GameObject>> stunAdIcon;
    std::vector<engine::Ref<engine::GameObject>> stunIcon;
    engine::Ref<engine::GameObject> startButton;

    static constexpr int kFine = 10;
    static constexpr int kPayDivisor = 3;
    static constexpr const char* kPunishPlacement = "Reward_punish";
    static constexpr const char* kSprayPlacement = "Reward_spray";
    static constexpr const char* kCorrectTerm = "students deciplined correctly.";
    static constexpr float kWalkSpeed = 3;

    HallStudents* currentStudent() const;

    void StartLevel() override;

    // Scene buttons.
    void StartMonitoring();
    void DismissButton();
    void LetGoButton();
    void SendToPrincipleOffice();
    void HitScaleButton();
    void StunButton();
    void SprayButton();
    // At the bully: take up the stun gun or the extinguisher.
    void StunGunButton();
    void ExtinguisherButton();
    // Bound to the extinguisher's onSprayComplete and the gun's onStunComplete.
    void SprayComplete();
    void StunComplete();

    void StudentSelected(HallStudents* student);

    bool AllCorrect() const;
    // A hall pupil under the screen point (a tap), or null.
    HallStudents* StudentAt(engine::Vector2 screenPoint) const;

    // What the player may do now.
    bool selecting() const { return selecting_; }
    bool deciding() const { return deciding_; }
    bool toolInHand() const { return toolInHand_; }
    bool finished() const { return finished_; }
    bool started() const { return started_; }

    void Update() override;
    bool wantsUpdate() const override { return true; }

private:
    void SpawnStudents();
    void SetStudentsToSelect();
    void MoveSelectedStudentToTeacher();
    void ShowStudentTask();
    void FillTasks(const HallStudents& student);
    void MoveToStudent();
    void CloseUi();
    void HitScale();
    void Slap();
    void SlapAction();
    void NextStudent();
    void LevelFinished();
    // A verdict on `student`; each turn takes one.
    void Verdict(HallStudents* student, bool right);
    // Takes the decision of this turn; false when none is open.
    bool TakeDecision();
    Teacher* ActionTeacher() const;
    // Places the action teacher and camera beside the pupil being punished.
    void StageAction(HallStudents* student, Teacher* teacher);
    // The close-up's camera goes back to the teacher's eyes; with the teacher too.
    void EndShot();
    void EndAction(Teacher* teacher);
    // A close-up punishment under way: who strikes, who is struck, and whether it is the bully's turn.
    struct ActionShot {
        engine::Ref<Teacher> teacher;
        engine::Ref<HallStudents> student;
        bool bullyTurn = false;
    };
    // Takes the turn's decision for the scale or the slap (the click, the pulse, the dialog away) and
    // stages the close-up; nothing when no decision is open.
    std::optional<ActionShot> BeginAction();
    // The scale's and the slap's verdict; true when right.
    bool PunishmentVerdict(const ActionShot& shot);
    // The stun gun or the extinguisher taken up at the bully, and put away at its completion (which
    // judges the turn right once).
    void TakeUpTool(AimingTool* tool);
    void PutDownTool(AimingTool* tool);
    void Footsteps(bool on);
    void SetFace(HallStudents* student, Expression face);

    bool started_ = false;
    bool selecting_ = false;
    bool deciding_ = false;
    bool toolInHand_ = false;
    bool verdictGiven_ = false;
    bool finished_ = false;
};
