/*
 * Runs the lesson as a loop over a queue of pupils, driven by tween callbacks. StartLevel spawns
 * one pupil per test sheet, and the start tap sends the first to the desk. StartStudentAction
 * loads the sheet and ends in ShowPaper, which turns on the draw targets. PaperMarked then takes
 * the paper away, plays the reaction, advances currentStudentIndex and leads to AfterPaper, which
 * picks the break, the next pupil or the end. canShowPaper and finished_ keep these steps from
 * overlapping, and currentStudentIndex selects both the pupil and the sheet.
 */
#include "game/levels/lessons/markbox/MarkTheBoxLevel.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localize.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/lessons/LessonResult.h"
#include "game/levels/lessons/gesture/GestureRecognition.h"
#include "game/levels/lessons/markbox/MarkImage.h"
#include "game/levels/lessons/markbox/MarkTheBoxLevelValues.h"
#include "game/levels/lessons/markbox/MarkTheBoxStudent.h"
#include "game/levels/lessons/markbox/TestPaper.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/levels/students/StudentModelDraw.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"

namespace {

HapticFeedbackManager* Haptics() {
    return HapticFeedbackManager::Instance.get();
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetFace(MarkTheBoxStudent* s, Expression e) {
    if (s && s->model) s->model->SetExpression(e);
}

// Searches depth first, looking through a child's whole subtree before its next sibling. The
// root's own name is not tested, and null means no match.
engine::GameObject* FindByName(engine::Transform* root, std::string_view name) {
    if (!root) return nullptr;
    for (engine::Transform* child : root->children()) {
        if (child->gameObject()->name() == name) return child->gameObject();
        if (engine::GameObject* found = FindByName(child, name)) return found;
    }
    return nullptr;
}

// Copies a pose (local position, rotation and scale) onto the paper.
void Place(engine::Transform* t, const engine::Transform* pose) {
    t->SetLocalPosition(pose->localPosition());
    t->SetLocalRotation(pose->localRotation());
    t->SetLocalScale(pose->localScale());
}

} // namespace

// Gives null when the level was set up with another kind of values, so callers must check it.
const MarkTheBoxLevelValues* MarkTheBoxLevel::Values() const {
    return dynamic_cast<const MarkTheBoxLevelValues*>(LevelValues.get());
}

bool MarkTheBoxLevel::IsTutorialNow() const {
    GameManager* gm = GameManager::Instance.get();
    return gm && gm->IsTutorial(true);
}

// Null once the index has passed the last pupil, as it does after the final paper.
MarkTheBoxStudent* MarkTheBoxLevel::CurrentStudent() const {
    if (currentStudentIndex < 0 || currentStudentIndex >= static_cast<int>(students.size())) return nullptr;
    return students[currentStudentIndex].get();
}

// With 4 effects, a single box gives 3 when happy and 0 when not. With several boxes 2 ticks give
// 2, while 4 ticks fall outside the list and give -1, so no effect plays.
int MarkTheBoxLevel::GradeIndex(int gradeCount, bool isHappy, int checkmarkNum, bool single) {
    if (gradeCount <= 0) return -1;
    const int k = single ? (isHappy ? gradeCount - 1 : 0) : checkmarkNum;
    return k >= 0 && k < gradeCount ? k : -1;
}

void MarkTheBoxLevel::StartLevel() {
    Level::StartLevel();

    GameManager* gm = GameManager::Instance.get();
    if (startCam) {
        if (gm && gm->mainCam) {
            // Disable, move, enable: the blending component cuts instead of blending.
            if (gm->mainCamBlend) gm->mainCamBlend->SetEnabled(false);
            gm->mainCam->transform()->SetPosition(startCam->transform()->position());
            gm->mainCam->transform()->SetRotation(startCam->transform()->rotation());
            if (gm->mainCamBlend) gm->mainCamBlend->SetEnabled(true);
        }
        startCam->SetActive(true);
    }
    // Both teachers are hidden first so that only the current one is left showing.
    Show(hands, false);
    Show(maleTeach, false);
    Show(femaleTeach, false);
    if (engine::GameObject* t = CurrentTeacher()) t->SetActive(true);
    if (testPaperObj) testPaperObj->gameObject()->SetActive(false);

    const MarkTheBoxLevelValues* values = Values();
    if (!values) {
        engine::Log::Error("MarkTheBoxLevel: its LevelValues is not a MarkTheBoxLevelValues", this);
        if (bellBar) bellBar->Setup(0);
        return;
    }
    testSheetsData = values->GetTestSheetDatas(LessonBank::SelectedSubject());
    if (!testSheetsData.empty())
        SpawnStudents();
    else
        engine::Log::Error("Test sheet data is null!", this);
    // Counts the pupils that were spawned, not the sheets, because PaperMarked calls Fill once per
    // pupil dealt with.
    if (bellBar) bellBar->Setup(static_cast<int>(students.size()));
}

void MarkTheBoxLevel::SpawnStudents() {
    if (!studentTemplate || !studentSpawnPos) {
        engine::Log::Error("MarkTheBoxLevel: no pupil template or queue position", this);
        return;
    }
    const engine::Vector3 head = studentSpawnPos->position();
    const engine::Vector3 back = studentSpawnPos->forward();
    std::vector<StudentSlotPlacement> slots;
    // Pupil i stands i gaps behind the head of the queue: with a gap of 0.9 the third pupil (i =
    // 2) starts 1.8 units back.
    for (std::size_t i = 0; i < testSheetsData.size(); ++i) {
        engine::GameObject* go = studentTemplate.Instantiate(
            head - back * (studentPosGap * static_cast<float>(i)), studentSpawnPos->rotation(),
            studentParent ? studentParent.get() : transform());
        auto* s = go ? go->GetComponent<MarkTheBoxStudent>() : nullptr;
        if (!s) {
            engine::Log::Error("MarkTheBoxLevel: the pupil template has no MarkTheBoxStudent", this);
            continue;
        }
        students.push_back(s);
        // Slots are added in step with students, because the models that come back are matched to
        // pupils by index.
        slots.push_back({s->transform(), s->modelPos ? s->modelPos.get() : nullptr});
    }
    GameManager* gm = GameManager::Instance.get();
    // Without a GameManager the pupils stay in the queue with no model; SetFace and PaperMarked
    // both allow for that.
    if (!gm) return;
    const std::vector<StudentModel*> models =
        StudentModelDraw::SpawnModels(gm->studentModelTemplates, slots, studentAnimController);
    for (std::size_t i = 0; i < students.size(); ++i) {
        MarkTheBoxStudent* s = students[i].get();
        s->model = i < models.size() ? models[i] : nullptr;
        SetFace(s, engine::Random::Range(0, 3) == 1 ? Expression::Nerd : Expression::Idle);
    }
}

void MarkTheBoxLevel::IncrementQuestionIndex() {
    if (const MarkTheBoxLevelValues* values = Values()) values->IncrementIndex(LessonBank::SelectedSubject());
}

void MarkTheBoxLevel::TapToStartButton() {
    // A repeated tap must not send the same pupil walking twice, as canShowPaper is still true
    // during the walk.
    if (started_) return;
    started_ = true;
    nativeAdView = engine::Ref<engine::GameObject>(FindByName(roomPos.get(), kNativeAdViewName));
    if (Haptics()) Haptics()->TapPopVibrate();
    StartStudentAction();
}

// Brings the current pupil to the desk: a 1 second walk, a 0.5 second turn, then the paper is
// handed over and shown 1 second later. It needs the previous paper to be finished with, which
// PaperMarked signals through canShowPaper.
void MarkTheBoxLevel::StartStudentAction() {
    if (!canShowPaper || finished_ || !testPaper) return;
    if (currentStudentIndex >= 0 && currentStudentIndex < static_cast<int>(testSheetsData.size())) {
        testPaper->testData = testSheetsData[currentStudentIndex];
        testPaper->SetUp();
    }
    if (testPaper->testData.testSheetAnswers.empty()) {
        engine::Log::Error("Test paper data is not properly initialized!", this);
        // With no papers at all the class could never end: close it now.
        if (testSheetsData.empty()) LevelFinished();
        return;
    }
    // SetUp has run by now, so currentMark must point at a box of this sheet; ShowPaper later uses
    // it to choose the tutorial hint.
    const int n = testPaper->boxCount();
    if (testPaper->currentMark < 0 || testPaper->currentMark >= n) {
        engine::Log::Error("Invalid currentMark index: " + std::to_string(testPaper->currentMark) +
                               ". Valid range: 0 to " + std::to_string(n - 1),
                           this);
        return;
    }
    MarkTheBoxStudent* student = CurrentStudent();
    if (!student || !studentCheckingPos) return;

    // The callbacks hold Refs and test them first, since the level or the pupil may be destroyed
    // while a tween is running.
    auto self = engine::Ref<MarkTheBoxLevel>(this);
    auto pupil = engine::Ref<MarkTheBoxStudent>(student);
    student->SetBool(AnimParams::Walk, true);
    engine::DOMove(student->transform(), studentCheckingPos->position(), 1.0f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(student)
        .OnComplete([self, pupil] {
            if (!self || !pupil) return;
            pupil->SetBool(AnimParams::Walk, false);
            engine::DORotateQuaternion(pupil->transform(), self->studentCheckingPos->rotation(), 0.5f)
                .SetUpdate(true)
                .SetTarget(pupil.get())
                .OnComplete([self, pupil] {
                    if (!self || !pupil) return;
                    Show(self->startCam, false);
                    // Counted from the end of the turn, the hands replace the teacher at 0.5
                    // seconds and the paper starts moving at 1 second, so the hands are in view
                    // before it.
                    engine::Tweens::DelayedCall(0.5f, [self] {
                        if (!self) return;
                        Show(self->hands, true);
                        if (engine::GameObject* t = self->CurrentTeacher()) t->SetActive(false);
                    }).SetTarget(self.get());
                    pupil->GivePaper();
                    engine::Tweens::DelayedCall(1.0f, [self] {
                        if (self) self->ShowPaper();
                    }).SetTarget(self.get());
                    // Blocks a second start while this paper is in play.
                    self->canShowPaper = false;
                });
        });
}

// Flies the paper from its start pose to its reading pose. Marking opens only once it has arrived,
// so strokes can't land on a moving sheet.
void MarkTheBoxLevel::ShowPaper() {
    if (!testPaperObj || !testPaperStartPos || !testPaperEndPos) return;
    engine::Transform* paper = testPaperObj.get();
    // The pose is set before the object is activated, so the paper never appears where the last
    // animation left it.
    Place(paper, testPaperStartPos.get());
    paper->gameObject()->SetActive(true);
    auto self = engine::Ref<MarkTheBoxLevel>(this);
    engine::DOLocalMove(paper, testPaperEndPos->localPosition(), 0.6f).SetUpdate(true).SetTarget(paper);
    engine::DOLocalRotateQuaternion(paper, testPaperEndPos->localRotation(), 0.6f)
        .SetUpdate(true)
        .SetTarget(paper);
    // The three tweens all last 0.6 seconds, so this one's completion stands for the whole move.
    engine::DOScale(paper, testPaperEndPos->localScale(), 0.6f)
        .SetUpdate(true)
        .SetTarget(paper)
        .OnComplete([self] {
            if (!self) return;
            Show(self->nativeAdView, false);
            // From here LateUpdate keeps the draw targets over their boxes until PaperMarked
            // clears the flag.
            self->paperShown_ = true;
            self->PlaceDrawTargets(true);
            if (self->testPaper) self->testPaper->PaperArrived();
            // The hint follows the key of the current box: the right-answer hint if its answer is
            // correct, otherwise the wrong-answer hint.
            if (self->IsTutorialNow() && self->testPaper) {
                TestPaper* p = self->testPaper.get();
                const int i = p->currentMark;
                if (i >= 0 && i < p->boxCount())
                    Show(p->testData.testSheetAnswers[i].isCorrect ? self->rightTutorial
                                                                   : self->wrongTutorial,
                         true);
                self->currentTutorialIndex += 1;
            }
        });
}

void MarkTheBoxLevel::PlaceDrawTargets(bool on) {
    if (markRecognizer) {
        markRecognizer->SelfChecking = on;
        if (!on) markRecognizer->ClearAllSprites();
    }
    if (!testPaper) return;
    // Boxes that are hidden on this sheet get no target, so nothing can be drawn on them.
    for (auto& box : testPaper->markImages)
        if (box && box->drawTarget) box->drawTarget->SetActive(on && box->gameObject()->activeInHierarchy());
    if (on) LayDrawTargets();
}

void MarkTheBoxLevel::LateUpdate() {
    // The camera may still be settling on the desk view: the targets follow it.
    if (paperShown_) LayDrawTargets();
}

// Fits each active draw target to its box by projecting the box's screen rectangle onto a plane
// kDrawTargetDistance in front of the camera. Positions depend on the current view, so they must
// be computed again whenever the camera or the paper moves.
void MarkTheBoxLevel::LayDrawTargets() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !testPaper) return;
    for (auto& box : testPaper->markImages) {
        // Skips the targets that PlaceDrawTargets left switched off.
        if (!box || !box->drawTarget || !box->drawTarget->activeSelf()) continue;
        auto* rect = box->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // The box's screen rect, carried into the plane the recognizer draws in.
        const engine::Rect r = rect->screenRect();
        auto at = [&](float x, float y) {
            return camera->ScreenToWorldPoint(engine::Vector3(x, y, kDrawTargetDistance));
        };
        engine::Transform* target = box->drawTarget->transform();
        target->SetPosition(at(r.x + r.width / 2, r.y + r.height / 2));
        target->SetRotation(camera->transform()->rotation());
        // Width and height are measured between projected corners, which turns screen pixels into
        // world lengths at that depth. The thin 0.02 depth keeps the collider close to the drawing
        // plane.
        if (auto* collider = box->drawTarget->GetComponent<engine::BoxCollider>())
            collider->SetSize({glm::length(at(r.x + r.width, r.y) - at(r.x, r.y)),
                               glm::length(at(r.x, r.y + r.height) - at(r.x, r.y)), 0.02f});
    }
}

// Records the verdict and schedules the rest of the pupil's turn. isGood drives the score and the
// face on the end panel, while isHappy drives the reaction. The paper leaves by 0.5 seconds, the
// pupil walks off from 2.5, the queue moves up at 4.3 and AfterPaper runs at 4.8.
void MarkTheBoxLevel::PaperMarked(bool isGood, bool isHappy, int checkmarkNum, bool single) {
    canShowPaper = true;
    // Taken now and captured below, because currentStudentIndex moves on before the sequence ends.
    MarkTheBoxStudent* student = CurrentStudent();
    if (levelCompletePanel)
        levelCompletePanel->AddFace(student && student->model ? student->model->faceSprite : std::string(),
                                    isGood);
    if (isGood) ++correctChoices;
    const int grade = GradeIndex(static_cast<int>(grades.size()), isHappy, checkmarkNum, single);
    if (grade >= 0 && grades[grade]) grades[grade]->Play();

    auto self = engine::Ref<MarkTheBoxLevel>(this);
    auto pupil = engine::Ref<MarkTheBoxStudent>(student);
    // Cleared before the paper slides away, so LateUpdate stops laying targets over it and the
    // strokes are removed at once.
    paperShown_ = false;
    PlaceDrawTargets(false);

    auto seq = engine::Tweens::CreateSequence();
    if (testPaperObj && testPaperStartPos) {
        engine::Transform* paper = testPaperObj.get();
        seq.Insert(0, engine::DOLocalMove(paper, testPaperStartPos->localPosition(), 0.5f));
        seq.Insert(0, engine::DOLocalRotateQuaternion(paper, testPaperStartPos->localRotation(), 0.5f));
        seq.Insert(0, engine::DOScale(paper, testPaperStartPos->localScale(), 0.5f));
    }
    seq.InsertCallback(0, [self] {
        if (self) Show(self->nativeAdView, true);
    });
    // The slide takes 0.5 seconds, so the paper is hidden just as it arrives and the pupil's own
    // copy appears in hand.
    seq.InsertCallback(0.5f, [self, pupil, isHappy] {
        if (!self) return;
        if (self->testPaperObj) self->testPaperObj->gameObject()->SetActive(false);
        if (!pupil) return;
        if (pupil->model && pupil->model->paperInHand) pupil->model->paperInHand->SetActive(true);
        pupil->SetBool(isHappy ? AnimParams::Happy : AnimParams::Sad, true);
        SetFace(pupil.get(), isHappy ? Expression::HappyTeeth : Expression::Shocked);
    });
    if (isHappy) {
        seq.InsertCallback(2.4f, [pupil] { SetFace(pupil.get(), Expression::Happy); });
    } else {
        // An unhappy pupil goes from Shocked at 0.5 seconds to TeethFace at 0.9, then to Mouth or
        // Sad at 1.9.
        seq.InsertCallback(0.9f, [pupil] { SetFace(pupil.get(), Expression::TeethFace); });
        seq.InsertCallback(1.9f, [pupil] {
            SetFace(pupil.get(), engine::Random::Range(0, 2) == 0 ? Expression::Mouth : Expression::Sad);
        });
    }
    // Runs beside the sequence: its 2 second wait and 0.5 second turn end about when the walk
    // below starts. Changing one timing means changing the other.
    if (student) StartCoroutine(TurnAway(pupil));
    seq.InsertCallback(2.5f, [pupil] {
        if (!pupil) return;
        engine::Transform* t = pupil->transform();
        // The walk lasts from 2.5 to 4.0 seconds, so it is over before the pupil is hidden at 4.3.
        engine::DOMoveX(t, t->position().x + 3.5f, 1.5f).SetUpdate(true).SetTarget(pupil.get());
    });
    seq.InsertCallback(4.3f, [self, pupil] {
        if (!self) return;
        if (pupil) pupil->gameObject()->SetActive(false);
        // Must come before AfterPaper, which reads the index as the number of papers done.
        self->currentStudentIndex += 1;
        for (auto& s : self->students) {
            if (!s) continue;
            engine::Transform* t = s->transform();
            // Moves the whole list, hidden pupils included, one gap along world x. That closes the
            // queue only if studentSpawnPos faces along +x. The 0.5 second move ends as AfterPaper
            // runs.
            engine::DOMoveX(t, t->position().x + self->studentPosGap, 0.5f)
                .SetUpdate(true)
                .SetTarget(s.get());
        }
        if (self->bellBar) self->bellBar->Fill();
    });
    seq.InsertCallback(4.8f, [self] {
        if (self) self->AfterPaper();
    });
    seq.SetUpdate(true).SetTarget(this);
}

engine::Routine MarkTheBoxLevel::TurnAway(engine::Ref<MarkTheBoxStudent> student) {
    co_await engine::wait::RealSeconds(2.0);
    // The pupil may have been destroyed during the wait, so the Ref is checked before use.
    if (!student) co_return;
    engine::Transform* t = student->transform();
    // Multiplying on the left turns the pupil 90 degrees about the world's vertical axis, whatever
    // way it is facing.
    const engine::Quaternion to = engine::math::Euler(0, -90, 0) * t->rotation();
    engine::DORotateQuaternion(t, to, 0.5f).SetUpdate(true).SetTarget(student.get()).OnComplete([student] {
        if (student) student->SetBool(AnimParams::WalkMust, true);
    });
}

// The break is tested before the end. With 3 pupils, index 2 opens the panel and index 3 finishes;
// with 2 pupils, index 2 finishes directly.
void MarkTheBoxLevel::AfterPaper() {
    const int papers = static_cast<int>(testSheetsData.size());
    if (BreakDue(static_cast<int>(students.size()), currentStudentIndex))
        Show(continuePanel, true);
    else if (currentStudentIndex >= papers)
        LevelFinished();
    else
        StartStudentAction();
}

void MarkTheBoxLevel::ContinueButton() {
    if (finished_) return;
    // Repeats AfterPaper's choice without the break test, since the index is still 2 and would
    // open the panel again.
    ResumeAfterBreak(continuePanel.get(), [this] {
        if (currentStudentIndex >= static_cast<int>(testSheetsData.size()))
            LevelFinished();
        else
            StartStudentAction();
    });
}

void MarkTheBoxLevel::EndClassButton() {
    // LevelFinished runs only if BreakUp agrees, and finished_ makes a later press do nothing.
    if (finished_ || !BreakUp(continuePanel.get())) return;
    LevelFinished();
    continuePanel->SetActive(false);
}

void MarkTheBoxLevel::LevelFinished() {
    if (finished_) return;
    // Set before the result is run, so a second call returns early and StartStudentAction brings
    // no further pupil.
    finished_ = true;
    LessonResultOptions result;
    // Both figures are class totals, sheets and spawned pupils, not the number of papers marked so
    // far.
    result.tasks = static_cast<int>(testSheetsData.size());
    result.judged = static_cast<int>(students.size());
    result.correctTerm = "exams marked correctly.";
    result.teacherDelay = 0.5f;
    result.writeTutorialKey = true;
    result.hideWithTeacher = hands;
    result.maleHurrayAudioClip = maleHurrayAudioClip;
    result.femaleHurrayAudioClip = femaleHurrayAudioClip;
    result.levelCompleteAudioClip = levelCompleteAudioClip;
    LessonResult::Run(*this, result);
}
