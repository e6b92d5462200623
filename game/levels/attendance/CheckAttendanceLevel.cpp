/*
 * Plays a roll call: it fills the seats with pupil models, switches one or two off as absent, and
 * asks about one pupil at a time. A call runs from AskTheClassButton through a timed sequence to
 * ShowVerdictButtons; the press goes to Answer, which scores it and lets AfterChoice pick a break,
 * the next call or the end. Three flags guard this loop: started_ opens it, canAnswer_ admits one
 * press per call, and finished_ closes it for good. Delayed callbacks hold a Ref to the level and
 * test it first, because the level may be gone when they run.
 */
#include "game/levels/attendance/CheckAttendanceLevel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localize.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/attendance/CheckAttendanceLevelValues.h"
#include "game/levels/attendance/CheckAttendanceStudent.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/levels/students/StudentModelDraw.h"
#include "game/progress/GameData.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"

#include <utility>

namespace {

HapticFeedbackManager* Haptics() {
    return HapticFeedbackManager::Instance.get();
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Null when the Ref is empty or its object has no RectTransform, so callers test the result before
// moving anything.
engine::RectTransform* RectOf(const engine::Ref<engine::Transform>& t) {
    return t ? t->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

} // namespace

// The pupil's name is part of the term itself, so each name gives its own localization key.
std::string CheckAttendanceLevel::CallTerm(const std::string& studentName) {
    return "Is " + studentName + " Present?";
}

// Null both when no values are set and when they are of another type; StartLevel logs an error
// only for the second case and otherwise keeps the noOfStudents already set.
const CheckAttendanceLevelValues* CheckAttendanceLevel::Values() const {
    return dynamic_cast<const CheckAttendanceLevelValues*>(LevelValues.get());
}

CheckAttendanceStudent* CheckAttendanceLevel::CurrentSeat() const {
    if (currentStudent < 0 || currentStudent >= static_cast<int>(students.size())) return nullptr;
    return students[currentStudent].get();
}

// Counts over the whole room, including seats that won't be called. A seat without a model counts
// as absent too.
int CheckAttendanceLevel::absentCount() const {
    int n = 0;
    for (const auto& s : students)
        if (s && !s->IsPresent()) ++n;
    return n;
}

// Picks one expression at random. Range's upper bound is exclusive, so the pool size is a valid
// limit, and an empty pool must leave early because it has nothing to index.
void CheckAttendanceLevel::SetFace(CheckAttendanceStudent* seat, const std::vector<Expression>& pool) const {
    if (!seat || !seat->model || pool.empty()) return;
    seat->model->SetExpression(pool[engine::Random::Range(0, static_cast<int>(pool.size()))]);
}

// Settles how many pupils to call before anything is built on that number. The count ends up
// between 1 and the number of seats, or at 0 in an empty room: 6 calls with 5 seats become 5, and
// 0 calls with 5 seats become 1.
void CheckAttendanceLevel::StartLevel() {
    Level::StartLevel();
    if (const CheckAttendanceLevelValues* values = Values())
        noOfStudents = values->noOfStudents;
    else if (LevelValues)
        engine::Log::Error("CheckAttendanceLevel: its LevelValues is not a CheckAttendanceLevelValues", this);

    // Must come before the seats are counted and used: PopulateSeats dereferences each entry
    // without a test, and empty ones would inflate the seat count.
    std::erase_if(students, [](const engine::Ref<CheckAttendanceStudent>& s) { return !s; });
    const int seats = static_cast<int>(students.size());
    if (noOfStudents > seats) {
        // Calling past the last seat would read beyond the room: call everyone once instead.
        engine::Log::Error("CheckAttendanceLevel: " + std::to_string(noOfStudents) +
                               " pupils to call but only " + std::to_string(seats) + " seats; calling " +
                               std::to_string(seats),
                           this);
        noOfStudents = seats;
    }
    if (noOfStudents < 1 && seats > 0) {
        engine::Log::Error("CheckAttendanceLevel: noOfStudents " + std::to_string(noOfStudents) +
                               " is below 1; calling 1",
                           this);
        noOfStudents = 1;
    }

    PopulateSeats();
    if (bellBar) bellBar->Setup(noOfStudents);
    Show(teacherCam, true);
    Show(maleTeach, false);
    Show(femaleTeach, false);
    if (engine::GameObject* t = CurrentTeacher()) t->SetActive(true);
    // Set only once the seats are filled and shuffled, so a tap on the ask button before this
    // point does nothing.
    started_ = true;

    if (noOfStudents < 1) {
        // An empty room: nobody to call, so the class ends rather than wait on a call that cannot come.
        engine::Log::Error("CheckAttendanceLevel: no seats to call; the class ends", this);
        Show(askTheClassQuestionButton, false);
        LevelFinished();
    }
}

// Spawns the models, links them to their seats, chooses the absentees and shuffles the calling
// order, in that order. Models match seats by index, so the shuffle has to come last.
void CheckAttendanceLevel::PopulateSeats() {
    GameManager* gm = GameManager::Instance.get();
    std::vector<StudentSlotPlacement> slots;
    for (auto& s : students)
        slots.push_back({s->transform(), s->modelPos ? s->modelPos.get() : nullptr});
    std::vector<StudentModel*> models;
    if (gm)
        models = StudentModelDraw::SpawnModels(gm->studentModelTemplates, slots, studentAnimController);
    else
        engine::Log::Error("CheckAttendanceLevel: no GameManager to draw pupil models from", this);
    for (std::size_t i = 0; i < students.size(); ++i) {
        CheckAttendanceStudent* s = students[i].get();
        // The model list may be shorter than the seat list, or empty without a GameManager; such
        // seats get a null model and read as absent.
        StudentModel* model = i < models.size() ? models[i] : nullptr;
        s->model = model;
        s->anim = model ? model->animator : engine::Ref<engine::Animator>();
        s->level = this;
        SetFace(s, idleExpressions);
    }

    // Two draws, possibly the same seat: one or two pupils stay at home.
    const int count = static_cast<int>(students.size());
    // Switching the model off is what makes a pupil absent, since IsPresent reads that flag. A
    // seat without a model is skipped.
    if (count > 0)
        for (int k = 0; k < 2; ++k)
            if (StudentModel* m = students[engine::Random::Range(0, count)]->model.get())
                m->gameObject()->SetActive(false);

    // The calling order.
    for (int i = 0; i < count; ++i)
        std::swap(students[i], students[engine::Random::Range(i, count)]);
}

// Starts the call for currentStudent. The banner grows, pauses and slides, a present pupil raises
// a hand, and the verdict buttons follow.
void CheckAttendanceLevel::AskTheClassButton() {
    // One call at a time: a second tap on the start button, or a call while
    // one is on its way or waiting for an answer, changes nothing.
    if (!started_ || finished_ || canAnswer_ || callSeq_.IsActive()) return;
    CheckAttendanceStudent* seat = CurrentSeat();
    if (!seat || currentStudent >= noOfStudents) return;

    Show(teacherCam, false);
    engine::Tweens::DelayedCall(0.5f, [self = engine::Ref<CheckAttendanceLevel>(this)] {
        if (!self) return;
        if (engine::GameObject* t = self->CurrentTeacher()) t->SetActive(false);
    }).SetTarget(this);
    if (askingCamPos) askingCamPos->gameObject()->SetActive(true);

    Show(askTheClassQuestionButton, false);
    auto self = engine::Ref<CheckAttendanceLevel>(this);
    auto seatRef = engine::Ref<CheckAttendanceStudent>(seat);
    auto seq = engine::Tweens::CreateSequence();
    if (questionBanner) {
        engine::RectTransform* rect = RectOf(questionBanner);
        engine::RectTransform* start = RectOf(questionBannerStartPos);
        engine::RectTransform* end = RectOf(questionBannerEndPos);
        if (rect && start) rect->SetAnchoredPosition(start->anchoredPosition());
        questionBanner->SetLocalScale(engine::Vector3(0));
        questionBanner->gameObject()->SetActive(true);
        seq.Append(engine::DOScale(questionBanner.get(), 1.0f, 0.5f).OnStart([self] {
            if (self) SoundManager::PlaySfx(self->questionAppearAudioClip);
        }));
        seq.AppendInterval(0.2f);
        // Without both rects the slide becomes a pause of equal length, and without a banner a
        // single 1.2 s pause stands for 0.5 + 0.2 + 0.5. The buttons therefore appear after
        // kCallSeconds, 1.4 s, in each case.
        if (rect && end)
            seq.Append(
                engine::DOAnchorPos(rect, end->anchoredPosition(), 0.5f).SetEase(engine::Ease::InBack));
        else
            seq.AppendInterval(0.5f);
    } else {
        seq.AppendInterval(1.2f);
    }
    const std::string name = seat->model ? seat->model->studentName : std::string();
    if (questionBannerText) questionBannerText->SetTerm(CallTerm(name));
    if (studentPic && seat->model) studentPic->SetSprite(seat->model->faceSprite);
    // This is the player's clue: a present pupil raises a hand 0.2 s before the buttons show, an
    // absent one does nothing. Presence is read when the callback runs, not when the call starts.
    seq.AppendCallback([seatRef] {
        if (seatRef && seatRef->IsPresent()) seatRef->RaiseHands();
    });
    seq.AppendInterval(0.2f);
    seq.AppendCallback([self] {
        if (self) self->ShowVerdictButtons();
    });
    seq.SetUpdate(true).SetTarget(this);
    // Kept so that a further tap sees a call under way and LevelFinished can cancel it.
    callSeq_ = seq;
}

void CheckAttendanceLevel::ShowVerdictButtons() {
    if (finished_) return;
    // A shrink still running would switch the button off when it completes, so those tweens are
    // killed first. The scale is then put back to 1, because a killed tween can leave a button
    // half shrunk.
    for (engine::Tween& t : hideTweens_)
        t.Kill();
    hideTweens_.clear();
    for (engine::Button* b : {RightButton.get(), WrongButton.get()}) {
        if (!b) continue;
        b->transform()->SetLocalScale(engine::Vector3(1));
        b->SetInteractable(true);
        b->gameObject()->SetActive(true);
    }
    canAnswer_ = true;
}

void CheckAttendanceLevel::PresentButtonPressed() {
    Answer(true);
}

void CheckAttendanceLevel::AbsentButtonPressed() {
    Answer(false);
}

void CheckAttendanceLevel::Answer(bool markedPresent) {
    // One answer per call: the buttons stay on screen while they shrink away,
    // and a second tap then must not judge the next pupil unseen.
    if (!canAnswer_ || finished_) return;
    CheckAttendanceStudent* seat = CurrentSeat();
    if (!seat) return;
    // Cleared before anything else happens, because AfterChoice may start the next call within
    // this same press and AskTheClassButton refuses while an answer is pending.
    canAnswer_ = false;
    for (engine::Button* b : {RightButton.get(), WrongButton.get()})
        if (b) b->SetInteractable(false);

    // The pool follows the mark, not whether it was right. For a present pupil the two agree, and
    // an absent pupil's model is switched off.
    SetFace(seat, markedPresent ? correctAnswerExpressions : wrongAnswerExpressions);
    seat->Sit();
    const bool present = seat->IsPresent();
    const std::string face = seat->model ? seat->model->faceSprite : std::string();
    // Every judged pupil gets a face, absent ones too, so the panel's ticks agree with its count.
    const bool right = markedPresent == present;
    if (levelCompletePanel) levelCompletePanel->AddFace(face, right);
    // The break falls after the second call, index 1. With four pupils it comes after either
    // verdict. With two, a right mark there ends the class at once, while a wrong one still shows
    // the break panel. Scoring runs before AfterChoice, because that may finish the level, which
    // reads correctChoices.
    if (right) {
        CorrectChoice(seat);
        AfterChoice(noOfStudents > 2 && currentStudent == 1);
    } else {
        WrongChoice(seat);
        AfterChoice(currentStudent == 1);
    }
}

void CheckAttendanceLevel::PlaceAndPlay(engine::ParticleSystem* particle,
                                        const CheckAttendanceStudent* seat) const {
    if (!particle || !seat) return;
    // Only the depth comes from the seat: a seat at z 4 puts the effect at z 5, while its x and y
    // stay as they were.
    engine::Vector3 at = particle->transform()->position();
    at.z = seat->transform()->position().z + 1;
    particle->transform()->SetPosition(at);
    particle->Play();
}

// The buttons start to shrink once the 0.5 s tint is done, or immediately without a border image.
// Tint and the 0.4 s shrink take 0.9 s, less than the 1.4 s before the next call's buttons appear.
void CheckAttendanceLevel::TintThenHideButtons(const engine::Color& tint) {
    if (!fadeScreenBorder) {
        HideVerdictButtons();
        return;
    }
    engine::DOColor(fadeScreenBorder.get(), tint, 0.5f)
        .SetUpdate(true)
        .SetTarget(this)
        .OnComplete([self = engine::Ref<CheckAttendanceLevel>(this)] {
            if (self) self->HideVerdictButtons();
        });
}

void CheckAttendanceLevel::CorrectChoice(CheckAttendanceStudent* seat) {
    TintThenHideButtons(rightColor);
    if (Haptics()) Haptics()->TapPopVibrate();
    SoundManager::PlaySfx(correctAnswerAudioClip);
    ++correctChoices;
    PlaceAndPlay(smileyParticle.get(), seat);
}

void CheckAttendanceLevel::WrongChoice(CheckAttendanceStudent* seat) {
    TintThenHideButtons(wrongColor);
    SoundManager::PlaySfx(wrongAnswerAudioClip);
    if (Haptics()) Haptics()->TapNopeVibrate();
    Show(FineText, true);
    if (levelCompletePanel) levelCompletePanel->fineValue += kFine;
    PlaceAndPlay(questionMarkParticle.get(), seat);
}

// A due break outranks the last-pupil test, so the class may still have to end once the break is
// over; ContinueButton repeats that test.
void CheckAttendanceLevel::AfterChoice(bool breakDue) {
    if (breakDue) {
        if (questionBanner) questionBanner->gameObject()->SetActive(false);
        Show(continuePanel, true);
    } else if (IsLastStudent()) {
        LevelFinished();
    } else {
        AskNextQuestion();
    }
}

void CheckAttendanceLevel::HideVerdictButtons() {
    if (fadeScreenBorder) {
        // Alpha 0 clears the tint, so the next verdict fades in from a transparent border.
        engine::Color c = rightColor;
        c.a = 0;
        fadeScreenBorder->SetColor(c);
    }
    // A call already waiting for its answer keeps its buttons.
    if (canAnswer_) return;
    for (engine::Button* b : {RightButton.get(), WrongButton.get()}) {
        if (!b) continue;
        // Stored so ShowVerdictButtons can kill it. On completion the button is switched off
        // before its scale returns to 1, so it doesn't flash up at full size.
        hideTweens_.push_back(engine::DOScale(b->transform(), 0.0f, 0.4f)
                                  .SetEase(engine::Ease::InBack)
                                  .SetUpdate(true)
                                  .SetTarget(b->transform())
                                  .OnComplete([go = engine::Ref<engine::GameObject>(b->gameObject())] {
                                      if (!go) return;
                                      go->SetActive(false);
                                      go->transform()->SetLocalScale(engine::Vector3(1));
                                  }));
    }
}

// currentStudent has to move on before AskTheClassButton, which looks up the seat through it.
// Every pupil sits down first, so a hand raised for the last call can't be taken for an answer to
// the new one.
void CheckAttendanceLevel::AskNextQuestion() {
    if (finished_) return;
    if (bellBar) bellBar->Fill();
    ++currentStudent;
    for (auto& s : students) {
        if (!s) continue;
        s->Sit();
        SetFace(s.get(), idleExpressions);
    }
    AskTheClassButton();
}

// The break may have followed the final call, as with two pupils and a wrong second mark, so the
// class either ends or goes on to the next pupil.
void CheckAttendanceLevel::ContinueButton() {
    if (finished_) return;
    ResumeAfterBreak(continuePanel.get(), [this] {
        if (IsLastStudent())
            LevelFinished();
        else
            AskNextQuestion();
    });
}

// Ends the class from the break panel, whatever calls are left. Nothing happens if BreakUp returns
// false.
void CheckAttendanceLevel::EndClassButton() {
    if (finished_ || !BreakUp(continuePanel.get())) return;
    LevelFinished();
    continuePanel->SetActive(false);
}

// Ends the class once, whichever path gets here first: the last answer, the break panel or an
// empty room. finished_ is set before the rest so later presses and calls are refused.
void CheckAttendanceLevel::LevelFinished() {
    if (finished_) return;
    finished_ = true;
    canAnswer_ = false;
    // Cancels a call still in progress, so its remaining steps don't run after the end.
    callSeq_.Kill();
    if (bellBar) bellBar->Fill();
    CheerOrSulk();

    // Graded against the seats, not the calls: a register of as many seats as
    // calls can reach full marks. Bell, teacher view, pay, stars and the panel
    // after 1.2 s are every graded level's; the sentence is the register's own.
    FinishGraded(static_cast<int>(students.size()));
    if (levelCompletePanel && levelCompletePanel->correctChoicesText) {
        levelCompletePanel->correctChoicesText->SetTerm(kCorrectTerm);
        // Uses the same total as the grade, so the count line and the result agree.
        levelCompletePanel->ShowCount(type, correctChoices, static_cast<int>(students.size()));
    }

    // Waits kCompletePanelDelay before the completion sound plays, the question banner goes away
    // and the ad banner is requested.
    engine::Tweens::DelayedCall(kCompletePanelDelay, [self = engine::Ref<CheckAttendanceLevel>(this)] {
        if (!self) return;
        SoundManager::PlaySfx(self->levelCompleteAudioClip);
        if (self->questionBanner) self->questionBanner->gameObject()->SetActive(false);
        if (AdsManager::instance) AdsManager::instance->ShowAdmobBanner();
    }).SetTarget(this);
}

void CheckAttendanceLevel::CheerOrSulk() {
    auto self = engine::Ref<CheckAttendanceLevel>(this);
    // One right answer is enough for the happy reaction; only a class with none gets the sad one.
    const bool happy = correctChoices > 0;
    engine::Tweens::DelayedCall(kTeacherDelay, [self, happy] {
        if (!self) return;
        engine::GameObject* t = self->CurrentTeacher();
        if (!t) return;
        t->SetActive(true);
        auto* teacher = t->GetComponent<Teacher>();
        // Prefers the animator set on the Teacher component and falls back to one found on the
        // object or its children, so a teacher without that component can still react.
        engine::Animator* anim = teacher && teacher->animator ? teacher->animator.get()
                                                              : t->GetComponentInChildren<engine::Animator>();
        if (anim) anim->SetTrigger(happy ? AnimParams::Happy : AnimParams::Sad);
        if (!happy) return;
        auto face = [teacher = engine::Ref<Teacher>(teacher)](Expression e) {
            if (teacher) teacher->SetExpression(e);
        };
        // These timers start when the teacher appears, 0.3 s after the end. From the end of class,
        // the shocked look comes at 1.1 s, the cheer at 1.6 s and the happy face at 1.9 s.
        engine::Tweens::DelayedCall(kShockedAfter, [face] {
            face(Expression::Shocked);
        }).SetTarget(self.get());
        engine::Tweens::DelayedCall(kShockedAfter + 0.8f, [face] {
            face(Expression::Happy);
        }).SetTarget(self.get());
        engine::Tweens::DelayedCall(kShockedAfter + 0.5f, [self] {
            if (!self) return;
            SoundManager::PlaySfx(GameData::CharacterType() == CharacterType::Female
                                      ? self->femaleHurrayAudioClip
                                      : self->maleHurrayAudioClip);
        }).SetTarget(self.get());
    }).SetTarget(this);
}
