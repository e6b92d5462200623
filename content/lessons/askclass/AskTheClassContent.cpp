/*
 * Builds the whole lesson in code and makes it available to the level registry. The template's
 * function creates cameras, teachers, seats and UI under one root and stores the pieces in fields
 * of the AskTheClassLevel component, while the buttons call back into that component. Seats come
 * before the canvas because each gets a speech bubble there. RegisterAskTheClass pairs the
 * template with a function that turns JSON into values through MakeValues. TapSeat works on the
 * finished scene, turning a seat into a screen point and tapping it.
 */
#include "content/lessons/askclass/AskTheClassContent.h"

#include "content/kit/ClassroomKit.h"
#include "content/kit/FigurePoser.h"
#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/JsonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/lessons/askclass/AskTheClassLevel.h"
#include "game/levels/lessons/askclass/AskTheClassLevelValues.h"
#include "game/levels/lessons/askclass/AskTheClassStudent.h"
#include "game/progress/LevelTemplates.h"
#include "game/skins/Teacher.h"

#include <functional>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::lessons::askclass {
namespace {

const Color kGold = Color::FromHex(0xFFD23F);
const Color kBoard = Color::FromHex(0x2F5D46);
const Color kBubble = Color::FromHex(0xFFFBEA);
const Color kInk = Color::FromHex(0x2A2A35);

// The ring round the bell that fills as the class ends, laid behind the bell icon.
void BuildSchoolBellFiller(Level* level) {
    // Without a bar that has a "BellIcon" child, nothing is built and the level's filler field is
    // left as it was.
    engine::Transform* bar = level->schoolBellBar.get();
    engine::Transform* icon = bar ? bar->Find("BellIcon") : nullptr;
    if (!icon) return;
    auto* iconRect = icon->gameObject()->GetComponent<engine::RectTransform>();
    // The ring copies the icon's anchored position, which puts the two in the same place only
    // while the icon is also anchored at the bar's right middle.
    engine::Image* ring = kit::Icon("BellFiller", bar, {1, 0.5f}, iconRect->anchoredPosition(), {46, 46},
                                    engine::sprites::kCircle, Color(1, 1, 1, 0.6f));
    ring->SetType(engine::Image::Type::Filled);
    ring->SetFillMethod(engine::Image::FillMethod::Radial360);
    ring->SetFillAmount(0);
    // The new ring is the bar's last child and would cover the icon. Taking the icon's index
    // pushes the icon one place later: with the icon at 2, the ring becomes 2 and the icon 3, so
    // the icon is drawn on top.
    ring->transform()->SetSiblingIndex(icon->GetSiblingIndex());
    level->schoolBellFiller = ring;
}

} // namespace

engine::Prefab AskTheClassTemplate() {
    return engine::Prefab("AskTheClass", [] {
        auto* root = GameObject::Create("AskTheClass");
        auto* level = root->AddComponent<AskTheClassLevel>();
        // The button handlers capture this Ref instead of the raw pointer and test it before each
        // call, so a tap does nothing once the Ref reads empty.
        auto self = engine::Ref<AskTheClassLevel>(level);
        // Right and Wrong mark the pupil's answer; the tutorial hints carry a pair of their own.
        const auto makeVerdicts = [self](engine::Transform* parent) {
            // Each call builds a fresh pair under the given parent with the same handlers, so a
            // tap on a hint's pair marks the answer just as the main pair does.
            return kit::VerdictButtons(parent,
                                       {names::RightButton, "Right",
                                        [self] {
                                            // The flag is the player's verdict on the answer, not
                                            // whether the pupil was in fact right.
                                            if (self) self->MarkingAnswer(true);
                                        }},
                                       {names::WrongButton, "Wrong", [self] {
                                            if (self) self->MarkingAnswer(false);
                                        }});
        };
        level->type = LevelType::AskTheClass;
        level->studentAnimController = kit::SeatedPupilController();
        auto* rt = root->transform();

        // Shares its position and 12 degree pitch with TeacherCam below; changing one alone makes
        // the two views differ.
        auto* camPos = kit::Point("CamPos", rt, {0, 2.6f, -4.2f}, 0);
        camPos->transform()->SetEulerAngles({12, 0, 0});
        level->camPos = camPos->transform();
        level->roomPos = kit::Point("RoomPos", rt, {0, 0, 0}, 0)->transform();

        // The teacher stands by the board, turned towards the class.
        const Vector3 teacherAt{1.2f, 0, 2.3f};
        // Both teachers are built on the same spot, and the level keeps each in its own field. A
        // yaw of 200 faces them down the room towards the seats and, from x 1.2, slightly inwards.
        level->maleTeach = kit::DressedTeacher(CharacterType::Male, rt, teacherAt, 200)->gameObject();
        level->femaleTeach = kit::DressedTeacher(CharacterType::Female, rt, teacherAt, 200)->gameObject();

        // Views: the teacher at the desk, the class from the front, each pupil close up.
        level->teacherCam = kit::VirtualCam("TeacherCam", rt, {0, 2.6f, -4.2f}, {12, 0, 0}, 20);
        // The answering pupil is seen from in front, with the wall behind the class beyond.
        kit::BuildRearWall(rt);
        level->askingCamPos =
            kit::VirtualCam("AskingCam", rt, {0, 3.0f, 3.3f}, {28, 180, 0}, 10)->transform();

        // Six seats in two rows, the pupils facing the teacher.
        auto* seats = GameObject::Create("Seats", rt);
        for (int i = 0; i < kSeatCount; ++i) {
            // Columns are 1.6 apart around x 0, and the second row lies 1.4 further from the
            // teacher. Seat 0 lands at {-1.6, 0, 0} and seat 4, with column 1 and row 1, at {0, 0,
            // -1.4}.
            const int col = i % 3, row = i / 3;
            const Vector3 at{-1.6f + 1.6f * col, 0, 0.0f - 1.4f * row};
            auto* seatGo = GameObject::Create("Seat" + std::to_string(i), seats->transform());
            seatGo->transform()->SetLocalPosition(at);
            auto* seat = seatGo->AddComponent<AskTheClassStudent>();
            seatGo->AddComponent<kit::FigurePoser>();
            auto* modelPos = GameObject::Create("ModelPos", seatGo->transform());
            seat->modelPos = modelPos->transform();
            // The collider sits on a child, so code that hits it has to look up the parents for
            // the AskTheClassStudent, as TapSeat does. Its box runs from the floor to 1.6, which
            // covers the heights TapSeat aims at. At 0.9 by 0.8 it also leaves gaps between
            // neighbouring seats, so a ray hit belongs to one pupil.
            auto* hit = GameObject::Create("Hit", seatGo->transform());
            auto* box = hit->AddComponent<engine::BoxCollider>();
            box->SetSize({0.9f, 1.6f, 0.8f});
            box->SetCenter({0, 0.8f, 0});
            auto* arrow = kit::Prop("Arrow", engine::PrimitiveType::Box, {0, 2.0f, 0}, Vector3(0.18f), kGold,
                                    seatGo->transform());
            arrow->transform()->SetLocalEulerAngles({45, 0, 45});
            arrow->SetActive(false);
            seat->arrow = arrow->transform();
            // Face on, at eye height for the front row; a back-row pupil is
            // seen from over the head of the pupil in front (at eye height the
            // camera would stand in that head).
            const bool front = row == 0;
            // For a back-row seat the point passed has z -1.4 + 1.5 = 0.1, almost directly above
            // the front row at z 0; hence the height of 2.1 and the steeper 33 degree pitch.
            seat->answerCam = kit::VirtualCam("AnswerCam", seatGo->transform(),
                                              at + (front ? Vector3(0, 1.25f, 1.7f) : Vector3(0, 2.1f, 1.5f)),
                                              {front ? 10.0f : 33.0f, 180, 0}, 30);
            // The list keeps seat order, front row first, and the speech bubble loop below walks
            // it, so it must be full by then.
            level->students.push_back(seat);
        }

        level->smileyParticle =
            kit::Burst("SmileyParticle", rt, {0, 1.6f, 0}, kGold, engine::sprites::kSmiley);
        level->questionMarkParticle = kit::Burst("QuestionMarkParticle", rt, {0, 1.6f, 0},
                                                 Color::FromHex(0x9B7BC8), engine::sprites::kQuestion);

        engine::Transform* ct = kit::LevelCanvas(rt);

        // The verdict tints the screen's edges; it never catches a tap.
        level->fadeScreenBorder = kit::Icon("FadeScreenBorder", ct, {0.5f, 0.5f}, {0, 0}, {540, 960},
                                            engine::sprites::kVignette, Color(0, 0, 0, 0));
        level->rightColor = Color(0.36f, 0.73f, 0.44f, 1);
        level->wrongColor = Color(0.88f, 0.35f, 0.28f, 1);
        {
            // Starts in the right verdict's colour at alpha 0, so the tint stays invisible until
            // something raises the alpha.
            engine::Color c = level->rightColor;
            c.a = 0;
            level->fadeScreenBorder->SetColor(c);
        }

        // The question banner rises from the middle of the screen to rest under the bell bar.
        level->questionBannerStartPos = GameObject::Create("BannerStart", ct)->transform();
        kit::Rect(level->questionBannerStartPos->gameObject(), {0.5f, 0.5f}, {0, 60}, {10, 10});
        level->questionBannerEndPos = GameObject::Create("BannerEnd", ct)->transform();
        kit::Rect(level->questionBannerEndPos->gameObject(), {0.5f, 0.5f}, {0, 300}, {10, 10});
        auto* banner = kit::UiBox("QuestionBanner", ct, {0.5f, 0.5f}, {0, 300}, {500, 140}, kBoard);
        // UiBox catches taps by default; that is turned off here so the banner does not block the
        // pupils behind it.
        banner->GetComponent<engine::Image>()->SetRaycastTarget(false);
        level->questionBannerText =
            kit::Term("QuestionText", banner->transform(), {0.5f, 0.5f}, {0, 0}, {470, 120}, "ATC_Ask", 28);
        banner->SetActive(false);
        level->questionBanner = banner->transform();

        // One speech bubble per seat, in the same place on screen: only the picked pupil speaks.
        for (auto& seat : level->students) {
            auto* bubble = kit::UiBox("SpeechBubble", ct, {0.5f, 0.5f}, {0, -40}, {440, 130}, kBubble);
            bubble->GetComponent<engine::Image>()->SetRaycastTarget(false);
            auto* text =
                kit::Term("AnswerText", bubble->transform(), {0.5f, 0.5f}, {0, 0}, {420, 110}, "ATC_Ask", 30);
            // Term's default text is white, which would hardly show on the cream bubble.
            text->gameObject()->GetComponent<engine::Text>()->SetColor(kInk);
            bubble->SetActive(false);
            // The bubbles hang under the canvas, not under their seats, so these fields tie each
            // one to its pupil.
            seat->speechBubble = bubble;
            seat->answerText = text;
        }

        // Left active as built, while the banner, the bubbles and the verdict buttons are switched
        // off, so asking is the first step on offer.
        auto* ask = kit::MakeButton(names::AskButton, ct, {0.5f, 0}, {0, 150}, {300, 90}, "ATC_Ask",
                                    kit::kButton, [self] {
                                        if (self) self->AskTheClassButton();
                                    });
        level->askTheClassQuestionButton = ask->gameObject();

        const kit::VerdictPair verdicts = makeVerdicts(ct);
        level->RightButton = verdicts.right;
        level->WrongButton = verdicts.wrong;
        level->RightButton->gameObject()->SetActive(false);
        level->WrongButton->gameObject()->SetActive(false);

        // Tutorial hints: each carries its own verdict buttons.
        for (const char* hint : {"ATC_Tutorial1", "ATC_Tutorial2"}) {
            auto* overlay = GameObject::Create("Tutorial", ct);
            // The overlay is a bare rect with no image, and the note and its text ignore taps, so
            // within a hint only the verdict buttons respond.
            kit::Rect(overlay, {0.5f, 0.5f}, {0, 0}, {540, 960});
            auto* note =
                kit::UiBox("Hint", overlay->transform(), {0.5f, 0}, {0, 250}, {480, 90}, kit::kPanel);
            note->GetComponent<engine::Image>()->SetRaycastTarget(false);
            kit::Term("HintText", note->transform(), {0.5f, 0.5f}, {0, 0}, {460, 80}, hint, 24);
            // The returned pair can be dropped: its handlers are already wired, and switching the
            // overlay off hides the buttons along with the note.
            makeVerdicts(overlay->transform());
            overlay->SetActive(false);
            level->tutorialUi.push_back(overlay);
        }

        level->continuePanel = kit::BreakPanel(
            ct, "ATC_Break",
            [self] {
                if (self) self->ContinueButton();
            },
            [self] {
                if (self) self->EndClassButton();
            });

        // The next two lines use FineText and the bell bar, which nothing earlier here sets, so
        // this call has to come before them.
        kit::BuildLevelUi(level, ct, kit::LevelUiLook::Classroom);
        level->FineText->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 260});
        BuildSchoolBellFiller(level);

        kit::SeatedClassCues(level);
        level->talkingExpressions = {Expression::Mouth, Expression::TeethFace, Expression::Idle,
                                     Expression::HappyTeeth};
        return root;
    });
}

std::shared_ptr<const AskTheClassLevelValues> MakeValues(int numberOfQuestions) {
    auto values = std::make_shared<AskTheClassLevelValues>();
    // The values are filled while still mutable and handed out as a pointer to const, so holders
    // cannot change them through it.
    values->numberOfQuestions = numberOfQuestions;
    values->SubjectQuestions = AskTheClassSubjectQuestions::Shipped();
    return values;
}

// The Find check keeps a second call from registering again. Of the values, only the number of
// questions is read from JSON; the question banks are the shipped ones whatever the level data
// says.
void RegisterAskTheClass() {
    if (!LevelTemplates::Find(LevelType::AskTheClass)) {
        LevelTemplates::Register(
            {LevelType::AskTheClass, AskTheClassTemplate(),
             [](const engine::Json& values, engine::JsonReader& reader, const std::string& context) {
                 return std::shared_ptr<const ::LevelValues>(
                     MakeValues(reader.Count(values, "numberOfQuestions", 5, context)));
             }});
    }
}

bool TapSeat(AskTheClassStudent& seat) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    // The head first: a pupil in the back row shows above the one in front.
    for (float height : {1.3f, 1.0f, 0.6f}) {
        // Each height is projected to the screen and then cast back as a ray, which shows whether
        // this pupil is really what a tap there would meet.
        const engine::Vector3 screen =
            camera->WorldToScreenPoint(seat.transform()->position() + engine::Vector3(0, height, 0));
        // A point at or behind the camera has no usable screen position, so the next height is
        // tried.
        if (screen.z <= 0) continue;
        const engine::Vector2 point(screen.x, screen.y);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(camera->ScreenPointToRay(point), hit) || !hit.collider) continue;
        // Something else stands in front at this height, perhaps a pupil in the next row; a lower
        // point may still be clear.
        if (hit.collider->gameObject()->GetComponentInParent<AskTheClassStudent>() != &seat) continue;
        // The pointer is moved to the point first, so the tap comes from where the pointer already
        // is.
        engine::InputFeed::PointerMove(point);
        engine::InputFeed::Tap(point);
        return true;
    }
    return false;
}

} // namespace content::lessons::askclass
