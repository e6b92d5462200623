#include "content/attendance/AttendanceContent.h"

#include "content/kit/ClassroomKit.h"
#include "content/kit/FigurePoser.h"
#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/JsonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/attendance/CheckAttendanceLevel.h"
#include "game/levels/attendance/CheckAttendanceStudent.h"
#include "game/progress/LevelTemplates.h"
#include "game/skins/Teacher.h"

#include <utility>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::attendance {
namespace {

namespace pal = engine::palette;

const Color kBanner = pal::Get(pal::kBoard);
const Color kFaceFrame = pal::Get(pal::kCream);

// Where seat i stands, behind one of the room's pupil desks: the outer desks
// of the front row, then of the back row, then the middle ones; further seats
// fill rows behind.
Vector3 SeatPosition(int i) {
    static const Vector3 kDesks[] = {{-1.6f, 0, 0},    {1.6f, 0, 0}, {-1.6f, 0, -1.4f},
                                     {1.6f, 0, -1.4f}, {0, 0, 0},    {0, 0, -1.4f}};
    if (i < 6) return kDesks[i];
    const int row = 2 + (i - 6) / 3, col = (i - 6) % 3;
    return {-1.6f + 1.6f * col, 0, -1.4f * row};
}

// A seat: where the model sits, and the marker over a raised hand. The
// room's chair shows when the pupil is away; seats behind the room's two
// rows bring their own desk and chair.
CheckAttendanceStudent* BuildSeat(const std::string& name, int index, engine::Transform* parent) {
    auto* seatGo = GameObject::Create(name, parent);
    seatGo->transform()->SetLocalPosition(SeatPosition(index));
    auto* seat = seatGo->AddComponent<CheckAttendanceStudent>();
    seatGo->AddComponent<kit::FigurePoser>();
    auto* st = seatGo->transform();
    if (!kit::seats::IsRoomSeat(SeatPosition(index))) kit::SeatFurniture(st);
    seat->modelPos = GameObject::Create("ModelPos", st)->transform();
    auto* arrow = kit::Prop("Arrow", engine::PrimitiveType::Box, {0, 1.75f, 0}, Vector3(0.18f),
                            pal::Get(pal::kYellow), st);
    arrow->transform()->SetLocalEulerAngles({45, 0, 45});
    arrow->SetActive(false);
    seat->arrow = arrow->transform();
    return seat;
}

// The call: the pupil's portrait in a round frame and "Is … Present?". It
// grows over the wall above the class, never over the back row, then settles
// under the bell bar.
void BuildCallBanner(CheckAttendanceLevel* level, engine::Transform* ct) {
    level->questionBannerStartPos = GameObject::Create("BannerStart", ct)->transform();
    kit::Rect(level->questionBannerStartPos->gameObject(), {0.5f, 0.5f}, {0, 262}, {10, 10});
    level->questionBannerEndPos = GameObject::Create("BannerEnd", ct)->transform();
    kit::Rect(level->questionBannerEndPos->gameObject(), {0.5f, 0.5f}, {0, 290}, {10, 10});
    auto* banner = kit::UiBox("QuestionBanner", ct, {0.5f, 0.5f}, {0, 290}, {500, 150}, kBanner);
    banner->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* frame = kit::UiBox("FaceFrame", banner->transform(), {0, 0.5f}, {80, 0}, {124, 124}, kFaceFrame,
                             engine::sprites::kCircle);
    frame->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* pic = kit::UiBox("StudentPic", frame->transform(), {0.5f, 0.5f}, {0, 0}, {108, 108}, Color::White(),
                           engine::sprites::kFaces[0]);
    level->studentPic = pic->GetComponent<engine::Image>();
    level->studentPic->SetRaycastTarget(false);
    level->questionBannerText = kit::Term("QuestionText", banner->transform(), {0.5f, 0.5f}, {70, 0},
                                          {330, 130}, "CA_TakeAttendance", 32);
    level->questionBannerText->GetComponent<engine::Text>()->SetBold(true);
    banner->SetActive(false);
    level->questionBanner = banner->transform();
}

// The start, present and absent buttons, and the break panel.
void BuildButtons(CheckAttendanceLevel* level, engine::Transform* ct) {
    engine::Ref<CheckAttendanceLevel> self(level);
    auto* start = kit::MakeButton(names::StartButton, ct, {0.5f, 0}, {0, 150}, {320, 90}, "CA_TakeAttendance",
                                  kit::kButton, [self] {
                                      if (self) self->AskTheClassButton();
                                  });
    level->askTheClassQuestionButton = start->gameObject();

    const kit::VerdictPair verdicts = kit::VerdictButtons(ct,
                                                          {names::PresentButton, "CA_Present",
                                                           [self] {
                                                               if (self) self->PresentButtonPressed();
                                                           }},
                                                          {names::AbsentButton, "CA_Absent", [self] {
                                                               if (self) self->AbsentButtonPressed();
                                                           }});
    level->RightButton = verdicts.right;
    level->WrongButton = verdicts.wrong;
    // Tick and cross beside the words: the verdict never rests on colour alone.
    for (auto [button, sprite] : {std::pair{level->RightButton.get(), engine::sprites::kTick},
                                  std::pair{level->WrongButton.get(), engine::sprites::kCross}}) {
        kit::Icon("Icon", button->transform(), {0, 0.5f}, {30, 0}, {30, 30}, sprite);
        if (auto* label = button->transform()->Find("Label"))
            label->GetComponent<engine::RectTransform>()->SetAnchoredPosition({14, 0});
        button->gameObject()->SetActive(false);
    }

    level->continuePanel = kit::BreakPanel(
        ct, "CA_Break",
        [self] {
            if (self) self->ContinueButton();
        },
        [self] {
            if (self) self->EndClassButton();
        });
}

CheckAttendanceTuning ShippedTuning() {
    CheckAttendanceTuningResult loaded = CheckAttendanceTuningLoader::Load();
    if (loaded.ok) return loaded.tuning;
    // The loader named the problem; the level still plays on a plain room of four.
    engine::Log::Error("Check attendance: using the built-in room of four seats");
    CheckAttendanceTuning fallback;
    fallback.noOfStudents = 4;
    fallback.seats = {"Seat0", "Seat1", "Seat2", "Seat3"};
    return fallback;
}

} // namespace

engine::Prefab CheckAttendanceTemplate(const CheckAttendanceTuning& tuning) {
    return engine::Prefab("CheckAttendance", [tuning] {
        auto* root = GameObject::Create("CheckAttendance");
        auto* level = root->AddComponent<CheckAttendanceLevel>();
        level->type = LevelType::CheckAttendance;
        level->noOfStudents = tuning.noOfStudents;
        level->studentAnimController = kit::SeatedPupilController();
        auto* rt = root->transform();

        auto* camPos = kit::Point("CamPos", rt, {0, 2.6f, -4.2f}, 0);
        camPos->transform()->SetLocalEulerAngles({12, 0, 0});
        level->camPos = camPos->transform();
        level->roomPos = kit::Point("RoomPos", rt, {0, 0, 0}, 0)->transform();
        // The teacher at the front, facing the class.
        level->maleTeach = kit::DressedTeacher(CharacterType::Male, rt, {1.2f, 0, 2.3f}, 200)->gameObject();
        level->femaleTeach =
            kit::DressedTeacher(CharacterType::Female, rt, {1.2f, 0, 2.3f}, 200)->gameObject();

        // Views: before and after the roll call, the class from high at the back with the teacher
        // at the front over the pupils' heads, wide enough for both outer columns; while calling,
        // the whole class from above the board.
        const Vector3 shotFrom{-3.0f, 4.5f, -4.3f}, shotAt{1.0f, 0.3f, 0.4f};
        level->teacherCam =
            kit::VirtualCam("TeacherCam", rt, shotFrom,
                            engine::math::ToEuler(engine::math::LookRotation(shotAt - shotFrom)), 20, 66);
        level->askingCamPos =
            kit::VirtualCam("AskingCam", rt, {0, 4.3f, 3.6f}, {41, 180, 0}, 10, 72)->transform();
        // The calling view looks at the wall behind the class.
        kit::BuildRearWall(rt);

        auto* seats = GameObject::Create("Seats", rt);
        for (std::size_t i = 0; i < tuning.seats.size(); ++i)
            level->students.push_back(BuildSeat(tuning.seats[i], static_cast<int>(i), seats->transform()));

        level->smileyParticle =
            kit::Burst("SmileyParticle", rt, {0, 1.6f, 0}, pal::Get(pal::kYellow), engine::sprites::kSmiley);
        level->questionMarkParticle = kit::Burst("QuestionMarkParticle", rt, {0, 1.6f, 0},
                                                 pal::Get(pal::kPurple), engine::sprites::kQuestion);

        engine::Transform* ct = kit::LevelCanvas(rt);
        kit::BuildLevelUi(level, ct);
        // The fine shows just under the resting call banner.
        level->FineText->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 180});
        level->FineText->transform()->SetAsLastSibling();

        // The verdict tints the screen's border; it never catches a tap.
        auto* border = kit::UiBox("FadeScreenBorder", ct, {0.5f, 0.5f}, {0, 0}, {540, 960}, Color(0, 0, 0, 0),
                                  engine::sprites::kVignette);
        level->fadeScreenBorder = border->GetComponent<engine::Image>();
        level->fadeScreenBorder->SetRaycastTarget(false);
        level->rightColor = pal::Get(pal::kGreen);
        level->wrongColor = pal::Get(pal::kCoral);
        Color clear = level->rightColor;
        clear.a = 0;
        level->fadeScreenBorder->SetColor(clear);

        BuildCallBanner(level, ct);
        BuildButtons(level, ct);
        // The completion panel covers everything else.
        level->levelCompletePanel->transform()->SetAsLastSibling();

        kit::SeatedClassCues(level);
        level->talkingExpressions = {Expression::Mouth, Expression::TeethFace};
        return root;
    });
}

void RegisterCheckAttendance() {
    if (!LevelTemplates::Find(LevelType::CheckAttendance)) {
        const CheckAttendanceTuning tuning = ShippedTuning();
        LevelTemplates::Register(
            {LevelType::CheckAttendance, CheckAttendanceTemplate(tuning),
             [defaultCount = tuning.noOfStudents](const engine::Json& values, engine::JsonReader& reader,
                                                  const std::string& context) {
                 auto v = std::make_shared<CheckAttendanceLevelValues>();
                 v->noOfStudents = reader.Count(values, "noOfStudents", defaultCount, context);
                 return std::shared_ptr<const ::LevelValues>(v);
             }});
    }
}

} // namespace content::attendance
