/*
 * Runs the class as a chain of timed steps: the banner shows a question, its answers are dealt to
 * random seats, a tap picks a pupil, and the player's verdict leads to another pupil, the next
 * question, the break panel or the end. Two flags gate the input. canPickStudent opens once
 * answers are dealt and closes on a pick; canGiveAnswer opens once the pupil has spoken and closes
 * on the verdict. Delayed callbacks hold engine::Ref handles and test them, since the level or
 * seat may be gone when they fire. LevelFinished is the one way out, and finished_ keeps it from
 * running twice.
 */
#include "game/levels/lessons/askclass/AskTheClassLevel.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localize.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Figure.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/lessons/LessonResult.h"
#include "game/levels/lessons/askclass/AskTheClassLevelValues.h"
#include "game/levels/lessons/askclass/AskTheClassStudent.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/levels/students/StudentModelDraw.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/settings/HapticFeedbackManager.h"
#include "services/AdsManager.h"

#include <algorithm>

namespace {

HapticFeedbackManager* Haptics() {
    return HapticFeedbackManager::Instance.get();
}

// An unset reference is skipped, so callers can pass optional scene objects without a test of
// their own.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

// Null when LevelValues is unset or of another type, so each caller has to test the result.
const AskTheClassLevelValues* AskTheClassLevel::Values() const {
    return dynamic_cast<const AskTheClassLevelValues*>(LevelValues.get());
}

// Without a GameManager the lesson runs as a normal one, with the verdict buttons.
bool AskTheClassLevel::IsTutorialNow() const {
    GameManager* gm = GameManager::Instance.get();
    return gm && gm->IsTutorial(true);
}

// Draws one face at random from the pool. A missing seat, a seat without a model or an empty pool
// changes nothing, which lets callers pass such seats freely.
void AskTheClassLevel::SetFace(AskTheClassStudent* s, const std::vector<Expression>& pool) const {
    if (!s || !s->model || pool.empty()) return;
    s->model->SetExpression(pool[engine::Random::Range(0, static_cast<int>(pool.size()))]);
}

// With pay from 10 to 50, 5 questions and 4 right, each right answer is worth 40 / 5 = 8 and the
// salary is 10 + 8 * 4 = 42.
int AskTheClassLevel::ClampedSalary(const SubjectData& subject, int correct, int n) {
    return LessonResult::Salary(subject, correct, n, true);
}

// Loads the questions and fills the seats, but asks nothing yet: the first question waits for
// AskTheClassButton.
void AskTheClassLevel::StartLevel() {
    Level::StartLevel();
    const AskTheClassLevelValues* values = Values();
    if (!values)
        engine::Log::Error("AskTheClassLevel: its LevelValues is not an AskTheClassLevelValues", this);
    else
        questions = values->GetQuestions(LessonBank::SelectedSubject());
    if (bellBar) bellBar->Setup(static_cast<int>(questions.size()));

    GameManager* gm = GameManager::Instance.get();
    std::vector<StudentSlotPlacement> slots;
    for (auto& s : students)
        if (s) slots.push_back({s->transform(), s->modelPos ? s->modelPos.get() : nullptr});
    if (gm) {
        const std::vector<StudentModel*> models =
            StudentModelDraw::SpawnModels(gm->studentModelTemplates, slots, studentAnimController);
        // Counts only the seats that exist, just as slots was filled, so seat and model stay
        // paired. With seats A, null, B there are two slots, and B takes models[1].
        std::size_t m = 0;
        for (auto& s : students) {
            if (!s) continue;
            // When fewer models than slots come back, the remaining seats get a null model and an
            // empty animator.
            StudentModel* model = m < models.size() ? models[m] : nullptr;
            ++m;
            s->model = model;
            s->anim = model ? model->animator : engine::Ref<engine::Animator>();
            s->level = this;
            SetFace(s.get(), idleExpressions);
        }
    }
    Show(teacherCam, true);
    // Both teachers are switched off before the current one is switched on, so the other cannot be
    // left showing.
    Show(maleTeach, false);
    Show(femaleTeach, false);
    if (engine::GameObject* t = CurrentTeacher()) t->SetActive(true);

    if (questions.empty()) {
        // Nothing to ask: end the class at once rather than wait on an ask that cannot come.
        engine::Log::Error("AskTheClassLevel: no questions to ask; the class ends", this);
        Show(askTheClassQuestionButton, false);
        LevelFinished();
    }
}

// Moves the bank's stored position between plays; currentQuestion, which counts within this play,
// is not touched.
void AskTheClassLevel::IncrementQuestionIndex() {
    if (const AskTheClassLevelValues* values = Values())
        values->IncrementIndex(LessonBank::SelectedSubject());
}

// Starts the ask for currentQuestion, for the first question as well as for those AskNextQuestion
// moves to. The range check here is what lets the later steps index questions directly.
void AskTheClassLevel::AskTheClassButton() {
    if (finished_ || currentQuestion < 0 || currentQuestion >= static_cast<int>(questions.size())) return;
    Show(askTheClassQuestionButton, false);
    Show(teacherCam, false);
    engine::Tweens::DelayedCall(0.5f, [self = engine::Ref<AskTheClassLevel>(this)] {
        if (!self) return;
        if (engine::GameObject* t = self->CurrentTeacher()) t->SetActive(false);
    }).SetTarget(this);
    if (Haptics()) Haptics()->TapPopVibrate();
    if (askingCamPos) askingCamPos->gameObject()->SetActive(true);

    auto self = engine::Ref<AskTheClassLevel>(this);
    auto seq = engine::Tweens::CreateSequence();
    if (questionBanner) {
        auto* rect = questionBanner->gameObject()->GetComponent<engine::RectTransform>();
        auto* start = questionBannerStartPos
                          ? questionBannerStartPos->gameObject()->GetComponent<engine::RectTransform>()
                          : nullptr;
        auto* end = questionBannerEndPos
                        ? questionBannerEndPos->gameObject()->GetComponent<engine::RectTransform>()
                        : nullptr;
        // The previous question left the banner at its end position and full size, so both are
        // rewound before it shows again.
        if (rect && start) rect->SetAnchoredPosition(start->anchoredPosition());
        questionBanner->SetLocalScale(engine::Vector3(0));
        questionBanner->gameObject()->SetActive(true);
        if (questionBannerText) questionBannerText->SetTerm(questions[currentQuestion].questionStatement);
        // The banner grows for 0.5 s, rests for 0.2 s and slides for 0.5 s, so the answers are
        // handed out 1.2 s after the ask.
        seq.Append(engine::DOScale(questionBanner.get(), 1.0f, 0.5f).OnStart([self] {
            if (self) SoundManager::PlaySfx(self->questionAppearAudioClip);
        }));
        seq.AppendInterval(0.2f);
        // If either rect is missing, an equal interval stands in for the slide and the 1.2 s
        // timing holds.
        if (rect && end)
            seq.Append(
                engine::DOAnchorPos(rect, end->anchoredPosition(), 0.5f).SetEase(engine::Ease::InBack));
        else
            seq.AppendInterval(0.5f);
    }
    // Without a banner this callback is the whole sequence, so the answers come with no wait.
    seq.AppendCallback([self] {
        if (self) self->HandOutAnswers();
    });
    seq.SetUpdate(true).SetTarget(this);
}

// Deals the answers without putting seats back: each goes to a random seat, which then leaves the
// candidates, so no seat gets two. Answers from the question before were already cleared by
// Sit(true) in AskNextQuestion.
void AskTheClassLevel::HandOutAnswers() {
    const Question& q = questions[currentQuestion];
    std::vector<AskTheClassStudent*> candidates;
    for (auto& s : students)
        if (s) {
            s->level = this;
            candidates.push_back(s.get());
        }
    if (q.answers.size() > candidates.size())
        engine::Log::Error("AskTheClassLevel: question '" + q.questionStatement +
                               "' has more answers than seats; " + "the extra answers are not handed out",
                           this);
    // With 4 answers and 3 seats, the first three are dealt and the fourth finds no candidate,
    // which ends the loop.
    for (std::size_t i = 0; i < q.answers.size() && !candidates.empty(); ++i) {
        const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
        AskTheClassStudent* s = candidates[pick];
        s->answer = q.answers[i];
        // Hands go up 0.1 s apart, at 0, 0.1, 0.2 s and so on. RaiseHands leaves a seat down when
        // its answer has no text.
        engine::Tweens::DelayedCall(0.1f * static_cast<float>(i), [seat =
                                                                       engine::Ref<AskTheClassStudent>(s)] {
            if (seat) seat->RaiseHands();
        }).SetTarget(s);
        candidates.erase(candidates.begin() + pick);
    }
    // Picking opens before the last hands are up; a seat still waiting refuses the tap because its
    // HandRaised is false.
    canPickStudent = true;
}

// Turns a press into a pick by casting a ray from the main camera through the pointer and looking
// for a seat at whatever it hits.
void AskTheClassLevel::Update() {
    if (!canPickStudent || !engine::Input::GetMouseButtonDown(0)) return;
    // Without this, a press on a button would also reach the pupil behind it.
    if (engine::EventSystem::current().IsPointerOverGameObject()) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 p = engine::Input::mousePosition();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vector2(p.x, p.y)), hit) || !hit.collider)
        return;
    // The collider may belong to a child of the seat, so the search climbs the parents. OnTap
    // still decides whether the pick counts.
    if (auto* seat = hit.collider->gameObject()->GetComponentInParent<AskTheClassStudent>()) seat->OnTap();
}

// Reached from the seat's OnTap. Closing canPickStudent here keeps a second pupil from being
// picked until the answers are dealt again or this one is rightly refused.
void AskTheClassLevel::PickStudent(AskTheClassStudent* std) {
    if (!std) return;
    currentPickedStudent = std;
    canPickStudent = false;
    for (auto& s : students) {
        if (!s) continue;
        // The others sit down but keep their answers, so PickAnotherStudent can raise their hands
        // again for the same question.
        if (s.get() != std) s->Sit(false);
        if (s->arrow) s->arrow->gameObject()->SetActive(false);
    }
    // The talking loop never ends by itself, so an earlier one is killed before its handle is
    // overwritten.
    talkSeq.Kill();
    auto seat = engine::Ref<AskTheClassStudent>(std);
    auto self = engine::Ref<AskTheClassLevel>(this);
    // Changes the talking face every 0.3 s until the verdict or the end of the class kills it.
    talkSeq = engine::Tweens::CreateSequence()
                  .AppendCallback([self, seat] {
                      if (self && seat) self->SetFace(seat.get(), self->talkingExpressions);
                  })
                  .AppendInterval(0.3f)
                  .SetLoops(-1)
                  .SetUpdate(true)
                  .SetTarget(this);
    Show(std->answerCam, true);

    const bool tutorial = IsTutorialNow();
    // In the tutorial the step decides what is said, whichever pupil was tapped: step 0 speaks
    // answers[0], step 1 speaks answers[1]. This overwrites the answer the seat was dealt.
    if (tutorial) {
        const Question& q = questions[currentQuestion];
        if (tutorialIndex >= 0 && tutorialIndex < static_cast<int>(q.answers.size()))
            std->answer = q.answers[tutorialIndex];
        else
            engine::Log::Warning("AskTheClassLevel: tutorial step " + std::to_string(tutorialIndex) +
                                     " has no answer in this question; the pupil's own answer is used",
                                 this);
    }
    // The tutorial state is captured at the pick, so the callback treats this answer the same way
    // even if the state changes meanwhile.
    engine::Tweens::DelayedCall(0.5f, [self, seat, tutorial] {
        if (!self || !seat) return;
        seat->GiveAnswer([self, tutorial] {
            if (!self) return;
            if (tutorial) {
                const int n = static_cast<int>(self->tutorialUi.size());
                // Each step shows its own entry instead of the verdict buttons. With two entries,
                // the second answer raises tutorialIndex to 2 and IsTutorial(false) is called.
                if (self->tutorialIndex >= 0 && self->tutorialIndex < n)
                    Show(self->tutorialUi[self->tutorialIndex], true);
                ++self->tutorialIndex;
                if (self->tutorialIndex >= n)
                    if (GameManager* gm = GameManager::Instance.get()) gm->IsTutorial(false);
            } else {
                if (self->RightButton) self->RightButton->gameObject()->SetActive(true);
                if (self->WrongButton) self->WrongButton->gameObject()->SetActive(true);
            }
            // Set only after the answer is shown, so MarkingAnswer ignores a verdict given while
            // the bubble is still growing.
            self->canGiveAnswer = true;
        });
    }).SetTarget(this);
}

// Takes the player's verdict on the spoken answer, with true for right. Closing canGiveAnswer
// straight away keeps a second press from scoring or fining twice.
void AskTheClassLevel::MarkingAnswer(bool mark) {
    AskTheClassStudent* std = currentPickedStudent.get();
    if (!canGiveAnswer || !std) return;
    talkSeq.Kill();
    talkSeq = engine::Tween();
    canGiveAnswer = false;
    for (auto& t : tutorialUi)
        Show(t, false);
    std->ReactToMarking(mark);
    SetFace(std, mark ? correctAnswerExpressions : wrongAnswerExpressions);

    const bool isCorrect = std->answer && std->answer->isCorrect;
    // What counts is agreeing with the answer: refusing a wrong one is a right verdict (false ==
    // false), accepting it is not (true == false).
    const bool rightVerdict = mark == isCorrect;
    auto self = engine::Ref<AskTheClassLevel>(this);
    // Only z follows the pupil, one unit past its own; x and y stay where the effect was placed.
    auto placeAndPlay = [std](engine::ParticleSystem* p) {
        if (!p) return;
        engine::Vector3 at = p->transform()->position();
        at.z = std->transform()->position().z + 1;
        p->transform()->SetPosition(at);
        p->Play();
    };
    const std::string face = std->model ? std->model->faceSprite : std::string();

    if (rightVerdict) {
        if (fadeScreenBorder) engine::DOColor(fadeScreenBorder.get(), rightColor, 0.5f).SetUpdate(true);
        placeAndPlay(smileyParticle.get());
        // Accepting a correct answer scores and settles the question. Refusing a wrong one scores
        // nothing and leaves it open, so another pupil is asked.
        if (mark) {
            if (Haptics()) Haptics()->TapPopVibrate();
            ++correctChoices;
            SoundManager::PlaySfx(correctAnswerAudioClip);
            SoundManager::PlaySfx(kidsClapAudioClip);
            if (levelCompletePanel) levelCompletePanel->AddFace(face, true);
            engine::Tweens::DelayedCall(1.0f, [self, seat = engine::Ref<AskTheClassStudent>(std)] {
                if (!self) return;
                self->SetFace(seat.get(), self->idleExpressions);
                self->ContinueLesson();
            }).SetTarget(this);
        } else {
            if (Haptics()) Haptics()->TapPeekVibrate();
            SoundManager::PlaySfx(correctAnswerAudioClip);
            engine::Tweens::DelayedCall(1.0f, [self] {
                if (self) self->PickAnotherStudent();
            }).SetTarget(this);
        }
    } else {
        if (fadeScreenBorder) engine::DOColor(fadeScreenBorder.get(), wrongColor, 0.5f).SetUpdate(true);
        placeAndPlay(questionMarkParticle.get());
        if (Haptics()) Haptics()->TapNopeVibrate();
        Show(FineText, true);
        // Fines add up on the panel: two wrong verdicts make 20. The question is over either way,
        // with no second try.
        if (levelCompletePanel) levelCompletePanel->fineValue += kFine;
        SoundManager::PlaySfx(wrongAnswerAudioClip);
        if (levelCompletePanel) levelCompletePanel->AddFace(face, false);
        // At the break the flow waits for the panel's buttons; scheduling the next question as
        // well would run it behind the panel.
        if (BreakDue()) {
            Show(continuePanel, true);
        } else {
            engine::Tweens::DelayedCall(1.0f, [self] {
                if (!self) return;
                if (self->IsLastQuestion())
                    self->LevelFinished();
                else
                    self->AskNextQuestion();
            }).SetTarget(this);
        }
    }
    engine::Tweens::DelayedCall(1.0f, [self] {
        if (self) self->HideVerdictButtons();
    }).SetTarget(this);
}

void AskTheClassLevel::HideVerdictButtons() {
    if (fadeScreenBorder) {
        // Alpha 0 hides the border, and the next verdict's DOColor fades in from there.
        engine::Color c = rightColor;
        c.a = 0;
        fadeScreenBorder->SetColor(c);
    }
    for (engine::Button* b : {RightButton.get(), WrongButton.get()}) {
        if (!b) continue;
        engine::DOScale(b->transform(), 0.0f, 0.4f)
            .SetEase(engine::Ease::InBack)
            .SetUpdate(true)
            .OnComplete([go = engine::Ref<engine::GameObject>(b->gameObject())] {
                if (!go) return;
                go->SetActive(false);
                // The scale is restored once the button is hidden, because PickStudent only
                // activates it and it would otherwise return at zero size.
                go->transform()->SetLocalScale(engine::Vector3(1));
            });
    }
}

// With 5 questions, index 0 leads to the next question, index 1 to the break panel, 2 and 3 to the
// next question, and 4 to the end.
void AskTheClassLevel::ContinueLesson() {
    if (BreakDue())
        Show(continuePanel, true);
    else if (IsLastQuestion())
        LevelFinished();
    else
        AskNextQuestion();
}

// Keeps the same question going after a wrong answer was rightly refused. Sit(true) drops that
// answer, so this pupil does not raise a hand again.
void AskTheClassLevel::PickAnotherStudent() {
    if (AskTheClassStudent* s = currentPickedStudent.get()) {
        s->Sit(true);
        SetFace(s, idleExpressions);
    }
    currentPickedStudent = engine::Ref<AskTheClassStudent>();
    // Checked before picking reopens, since with no hand to tap the lesson could not go on.
    bool anyToSay = false;
    for (auto& s : students)
        if (s && s->HasSpokenAnswer()) anyToSay = true;
    if (!anyToSay) {
        // Only possible when the tutorial swapped answers: nobody is left to ask, so move on.
        engine::Log::Warning("AskTheClassLevel: no pupil has an answer left; moving on", this);
        ContinueLesson();
        return;
    }
    canPickStudent = true;
    for (std::size_t i = 0; i < students.size(); ++i) {
        AskTheClassStudent* s = students[i].get();
        if (!s || !s->answer) continue;
        // The delay follows the seat's index, not the number of hands: seats 1 and 4 raise theirs
        // at 0.1 s and 0.4 s.
        engine::Tweens::DelayedCall(0.1f * static_cast<float>(i), [seat =
                                                                       engine::Ref<AskTheClassStudent>(s)] {
            if (seat) seat->RaiseHands();
        }).SetTarget(s);
    }
}

// Callers test IsLastQuestion first. The seats are cleared before the new ask, or old answers
// would still be held when the new ones are dealt.
void AskTheClassLevel::AskNextQuestion() {
    if (bellBar) bellBar->Fill();
    ++currentQuestion;
    for (auto& s : students) {
        if (!s) continue;
        s->Sit(true);
        SetFace(s.get(), idleExpressions);
    }
    currentPickedStudent = engine::Ref<AskTheClassStudent>();
    AskTheClassButton();
}

void AskTheClassLevel::ContinueButton() {
    if (finished_) return;
    ResumeAfterBreak(continuePanel.get(), [this] {
        if (IsLastQuestion())
            LevelFinished();
        else
            AskNextQuestion();
    });
}

// Ending at the break still judges against the full question count: 2 right out of 5 pays and
// scores as 2 of 5.
void AskTheClassLevel::EndClassButton() {
    if (finished_ || !BreakUp(continuePanel.get())) return;
    LevelFinished();
    continuePanel->SetActive(false);
}

void AskTheClassLevel::LevelFinished() {
    if (finished_) return;
    // Set before anything else, so a delayed step that fires later finds AskTheClassButton closed.
    finished_ = true;
    canPickStudent = false;
    canGiveAnswer = false;
    talkSeq.Kill();
    LessonResultOptions result;
    result.tasks = result.judged = static_cast<int>(questions.size());
    result.clampSalary = true;
    result.correctTerm = "questions answered correctly.";
    result.teacherDelay = 0.3f;
    result.fillSchoolBell = true;
    result.bannerWithPanel = true;
    if (questionBanner) result.hideWithPanel = questionBanner->gameObject();
    result.maleHurrayAudioClip = maleHurrayAudioClip;
    result.femaleHurrayAudioClip = femaleHurrayAudioClip;
    result.levelCompleteAudioClip = levelCompleteAudioClip;
    LessonResult::Run(*this, result);
}
