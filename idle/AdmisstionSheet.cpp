/*
 * Runs the admission desk one card at a time. ShowPaper fills the card from the current record and
 * opens a decision; CheckAdmission judges the answer, pays a reward or notes a fine, and starts
 * HandBack, which returns the card and lets the student go. decisionOpen_ allows one answer per
 * card, and handingBack_ keeps new cards away until the old one is settled. TeacherLeft ends a
 * hand-back early, while CardCancelled withdraws a card not yet answered. Both endings of a
 * hand-back charge the fine before Settle.
 */
#include "idle/AdmisstionSheet.h"

#include "idle/IdleGameController.h"
#include "idle/Student.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localize.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/levels/students/StudentModel.h"
#include "game/progress/GameData.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"

#include <cstdio>
#include <string>

namespace {

// The card's grade in the player's language: "Grade 3" through the numbered
// term, the named years through their own, anything else as the records write it.
void ShowGrade(engine::Localize& label, const std::string& grade) {
    int year = 0;
    char more = 0;
    // The extra %c detects trailing text, so only a bare number gives 1: "Grade 3" does, while
    // "Grade 3b" gives 2 and falls through to the last branch.
    if (std::sscanf(grade.c_str(), "Grade %d%c", &year, &more) == 1) {
        label.SetParameterValue("N", year);
        label.SetTerm("GradeNumber");
    } else if (grade == "Nursery" || grade == "Reception") {
        // "Nursery" turns into the term "GradeNursery".
        label.SetTerm("Grade" + grade);
    } else {
        label.SetTerm(grade);
    }
}
// One id shared by the move, turn and scale tweens, so a single Kill stops the whole flight.
constexpr const char* kShowIdCard = "ShowIdCard";
constexpr float kCardFlight = 0.6f;

void FlyCard(engine::Transform* card, const engine::Transform* pose, std::function<void()> onScaled) {
    engine::DOLocalMove(card, pose->localPosition(), kCardFlight).SetId(kShowIdCard);
    engine::DOLocalRotate(card, pose->localEulerAngles(), kCardFlight, engine::RotateMode::Fast)
        .SetId(kShowIdCard);
    auto scale = engine::DOScale(card, pose->localScale(), kCardFlight).SetId(kShowIdCard);
    // The three tweens last equally long, so the end of the scaling stands for the end of the
    // flight.
    if (onScaled) scale.OnComplete(std::move(onScaled));
}

IdleGameController* Controller() {
    return IdleGameController::Instance.get();
}
} // namespace

void AdmisstionSheet::Start() {
    // Any starting number will do, since ShowPaper wraps it to the size of the record list.
    indexStudentRecord = engine::Random::Range(0, 20);
}

const StudentRecord* AdmisstionSheet::shownRecord() const {
    // Out of range covers the -1 left by a cancelled card as well as an emptied list.
    if (shownIndex_ < 0 || shownIndex_ >= static_cast<int>(studentRecord.size())) return nullptr;
    return &studentRecord[static_cast<std::size_t>(shownIndex_)];
}

void AdmisstionSheet::ShowPaper(Student* student) {
    if (!student) return;
    if (studentRecord.empty()) {
        engine::Log::WarningOnce("AdmisstionSheet.noRecords", "AdmisstionSheet: no admission records to show",
                                 this);
        return;
    }
    if (handingBack_) return; // the last card is still on its way back
    StudentModel* look = student->model();
    model = look;
    if (IdleGameController* c = Controller()) SoundManager::PlaySfx(c->AdmissionCardAudioClip);
    const int count = static_cast<int>(studentRecord.size());
    // Wrapped twice so that a negative index also lands in the list: with 20 records, 23 gives 3
    // and -1 gives 19.
    shownIndex_ = ((indexStudentRecord % count) + count) % count;
    const StudentRecord& rec = studentRecord[static_cast<std::size_t>(shownIndex_)];
    if (TextName && look) TextName->SetTerm(look->studentName);
    if (TextAge) TextAge->SetText(std::to_string(rec.age));
    if (TextGrade) ShowGrade(*TextGrade, rec.grade);
    if (TextRecord) TextRecord->SetTerm(StudentRecord::NameOf(rec.record));
    if (imageFace && look) imageFace->SetSprite(look->faceSprite);
    if (testPaperObj && testPaperStartPos) {
        engine::Transform* card = testPaperObj.get();
        // A flight still running would pull the card away from the start pose set next.
        engine::Tweens::Kill(kShowIdCard);
        card->SetLocalPosition(testPaperStartPos->localPosition());
        card->SetLocalRotation(testPaperStartPos->localRotation());
        card->SetLocalScale(testPaperStartPos->localScale());
        card->gameObject()->SetActive(true);
        if (testPaperEndPos) FlyCard(card, testPaperEndPos.get(), nullptr);
    }
    // The correct answer is stored with the card, and CheckAdmission compares the teacher's
    // response with it.
    isRightAdmisstion = rec.canAdmission;
    cardStudent_ = student;
    decisionOpen_ = true;
}

void AdmisstionSheet::CheckAdmission(bool teacherResponse) {
    // One decision per card, bound to the student who showed it.
    if (!decisionOpen_ || !cardStudent_) return;
    decisionOpen_ = false;
    StudentModel* look = cardStudent_->model();
    model = look;
    isFine = false;
    isStudentAdmistion = teacherResponse;
    IdleGameController* c = Controller();
    const bool right = teacherResponse == isRightAdmisstion;
    ::Expression face = ::Expression::Happy;
    // The student's mood follows the answer, the money follows its correctness. Rejecting an unfit
    // student is right and earns the reward though the student is sad; admitting one leaves the
    // student happy but costs kFineWrongAdmission. Rejecting a fit student causes anger and costs
    // kFineWrongRejection.
    if (isRightAdmisstion && teacherResponse) {
        studentAnimName = "Happy";
    } else if (!isRightAdmisstion && !teacherResponse) {
        studentAnimName = "Sad";
        face = ::Expression::Sad;
    } else if (!isRightAdmisstion && teacherResponse) {
        studentAnimName = "Happy";
        totalFine = kFineWrongAdmission;
    } else {
        studentAnimName = "Angry";
        face = ::Expression::Angry;
        totalFine = kFineWrongRejection;
    }
    if (look) look->SetExpression(face);
    isTeacherPerfectMarking = right;
    // A fine is only noted here and charged by ApplyFine once the card is back, whereas the reward
    // is paid at once.
    isFine = !right;
    if (right) {
        if (c) SoundManager::PlaySfx(c->perfectMarkingAudioClip);
        if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
        GameData::SetCash(GameData::Cash() + kReward);
        if (c) c->SetPrice();
    } else {
        if (c) SoundManager::PlaySfx(c->badMarkingAudioClip);
        if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapNopeVibrate();
    }
    // Moves on only after an answer, so a cancelled card's record is shown again to the next
    // student.
    ++indexStudentRecord;
    handingBack_ = true;
    handBack_ = StartCoroutine(HandBack());
}

engine::Routine AdmisstionSheet::HandBack() {
    if (cardStudent_) cardStudent_->PlayAnimation("Card");
    co_await engine::wait::RealSeconds(delayforHandBack);
    if (testPaperObj && testPaperStartPos) {
        FlyCard(testPaperObj.get(), testPaperStartPos.get(), [self = engine::Ref<AdmisstionSheet>(this)] {
            if (!self) return;
            if (self->testPaperObj) self->testPaperObj->gameObject()->SetActive(false);
            if (Student* s = self->cardStudent_.get()) {
                if (StudentModel* m = s->model(); m && m->paperInHand) m->paperInHand->SetActive(true);
                s->PlayAnimation(self->studentAnimName);
            }
        });
    }
    // Longer than the 0.6 s flight, which leaves about a second for the student's reaction before
    // Settle.
    co_await engine::wait::RealSeconds(1.6);
    ApplyFine();
    // Cleared before Settle, so that a card shown in response to the student leaving is not
    // refused.
    handingBack_ = false;
    Settle();
}

void AdmisstionSheet::ApplyFine() {
    if (!isFine) return;
    // Cleared before charging, so a repeated call cannot take the same fine twice.
    isFine = false;
    if (FineText) {
        FineText->SetText("FINE \n-$" + std::to_string(totalFine));
        FineText->gameObject()->SetActive(true);
        engine::Tweens::DelayedCall(1.5f, [self = engine::Ref<AdmisstionSheet>(this)] {
            if (self) self->Disablefine();
        }).SetTarget(this);
    }
    // Not clamped: a fine may take the cash below zero.
    GameData::SetCash(GameData::Cash() - totalFine);
    if (IdleGameController* c = Controller()) c->SetPrice();
}

void AdmisstionSheet::Settle() {
    Student* student = cardStudent_.get();
    // The sheet forgets the student before calling out, so code reached from these calls finds no
    // card in progress. If the student was destroyed, the counter is still released, with a null
    // student.
    cardStudent_ = nullptr;
    if (student) student->CardSettled();
    if (IdleGameController* c = Controller()) c->LeaveCounter(isStudentAdmistion, student);
}

void AdmisstionSheet::TeacherLeft() {
    if (!handingBack_) return;
    // Stopped first, or the coroutine would wake later and settle a second time.
    StopCoroutine(handBack_);
    handingBack_ = false;
    engine::Tweens::Kill(kShowIdCard);
    if (testPaperObj) testPaperObj->gameObject()->SetActive(false);
    // The reaction is played here because the flight that would have triggered it on landing has
    // been killed.
    if (Student* s = cardStudent_.get()) s->PlayAnimation(studentAnimName);
    ApplyFine();
    Settle();
}

void AdmisstionSheet::CardCancelled(const Student* student) {
    // Only the student whose card awaits an answer can cancel it. Once answered, the hand-back
    // runs its course and this does nothing.
    if (!decisionOpen_ || cardStudent_.get() != student) return;
    decisionOpen_ = false;
    cardStudent_ = nullptr;
    shownIndex_ = -1;
    if (testPaperObj) testPaperObj->gameObject()->SetActive(false);
}

void AdmisstionSheet::Disablefine() {
    if (FineText) FineText->gameObject()->SetActive(false);
}
