#pragma once

#include "idle/StudentRecord.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Localize;
class Text;
class Transform;
} // namespace engine
class Student;
class StudentModel;

// The admission card: filled from the next record with the head student's
// name and face, flown in front of the seated teacher, and judged once with
// admit or reject. A right decision pays 20 at once; a wrong one costs a fine
// (10 for a wrong admission, 20 for a wrong rejection) when the card is back,
// 4.6 s later. Then the student is seated or walked out.
class AdmisstionSheet : public engine::Component {
public:
    engine::Ref<engine::Transform> testPaperStartPos;
    engine::Ref<engine::Transform> testPaperEndPos;
    engine::Ref<engine::Transform> testPaperObj;
    engine::Ref<engine::Text> FineText;
    engine::Ref<engine::Localize> TextName;
    engine::Ref<engine::Text> TextAge;
    engine::Ref<engine::Localize> TextGrade; // the grade in the player's language
    engine::Ref<engine::Localize> TextRecord;
    engine::Ref<engine::Image> imageFace;
    int indexStudentRecord = 0;
    std::vector<StudentRecord> studentRecord;
    bool isRightAdmisstion = true;
    bool isTeacherPerfectMarking = false;
    std::string studentAnimName;
    int totalFine = 10;
    bool isFine = false;
    bool isStudentAdmistion = false;
    engine::Ref<StudentModel> model;
    float delayforHandBack = 3;

    static constexpr int kReward = 20;
    static constexpr int kFineWrongAdmission = 10;
    static constexpr int kFineWrongRejection = 20;

    // The head student's card routine deals the card of `student`.
    void ShowPaper(Student* student);
    // The decision buttons: true admits. One decision per card; a tap with no
    // card waiting for one is ignored.
    void CheckAdmission(bool teacherResponse);
    void Disablefine();

    // The teacher got up: a card on its way back is settled at once (the fine
    // due, the student seated or sent out) and the teacher is not stood up again.
    void TeacherLeft();
    // The student's card was taken back before a decision.
    void CardCancelled(const Student* student);

    // A card is up and waits for admit or reject.
    bool awaitingDecision() const { return decisionOpen_; }
    Student* cardStudent() const { return cardStudent_.get(); }
    // The record on the card shown, or null.
    const StudentRecord* shownRecord() const;

    void Start() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Routine HandBack();
    void ApplyFine();
    void Settle();

    engine::Ref<Student> cardStudent_;
    bool decisionOpen_ = false;
    bool handingBack_ = false;
    int shownIndex_ = -1;
    engine::RoutineHandle handBack_;
};
