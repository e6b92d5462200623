/*
 * Builds and registers the level where pupils bring practical work to be accepted or refused
 * against an assignment card. The assignments are loaded once, with PracticleWork as the lookup
 * for the models, and the same shared set goes into the values of each level read. The build
 * function sets up the room first and then fills the canvas from back to front: card, decision
 * buttons, start prompt, level UI, fine panel, break panel. Registration hands over the work
 * lookup before it touches the templates.
 */
#include "content/checks/ChecksContent.h"
#include "content/checks/DoorCheckTemplate.h"
#include "content/kit/DoorKit.h"
#include "content/kit/LevelKit.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/JsonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/checks/CheckThePracticleLevel.h"
#include "game/levels/checks/PracticleLevelValues.h"
#include "game/levels/checks/PracticleStudent.h"
#include "game/progress/LevelTemplates.h"

using engine::Color;
using engine::GameObject;

namespace content::checks {
using namespace content::kit;
namespace pal = engine::palette;

namespace {

const Color kWoodDoor = pal::Get(pal::kWoodDark);

// The JSON is ignored: whatever a level's entry holds, its values point at the one shared
// assignment set.
std::shared_ptr<const LevelValues> ReadPracticleValues(const engine::Json&, engine::JsonReader&,
                                                       const std::string&) {
    auto out = std::make_shared<PracticleLevelValues>();
    out->subjectQuestions = PracticleAssignments();
    return out;
}

// The assignment card: the statement on the left, the picture of the work
// that meets it on the right, framed like a worksheet.
GameObject* AssignmentPanel(CheckThePracticleLevel* level, engine::Transform* ct) {
    // The card itself is returned for the caller to store, while the question text and the picture
    // are written straight into the level's fields.
    auto* card = UiBox("CorrectParticleBg", ct, {0.5f, 1}, {0, -205}, {500, 170}, pal::Get(pal::kCream));
    auto* t = card->transform();
    auto* title = Term("Title", t, {0, 1}, {165, -26}, {300, 32}, "CTP_Assignment", 22);
    auto* titleText = title->GetComponent<engine::Text>();
    titleText->SetBold(true);
    titleText->SetColor(pal::Get(pal::kOrange));
    titleText->SetAlignment(engine::TextAnchor::MiddleLeft);
    level->questionText = Term("QuestionText", t, {0, 1}, {165, -95}, {300, 100}, "CTP_Task_Science", 26);
    auto* question = level->questionText->GetComponent<engine::Text>();
    question->SetColor(pal::Get(pal::kNavy));
    question->SetAlignment(engine::TextAnchor::UpperLeft);
    // Longer statements (and languages) shrink to fit the card.
    question->SetResizeTextForBestFit(true);
    question->SetResizeTextMinSize(16);
    // The upper limit equals the 26 the text is created with, so short statements keep their full
    // size.
    question->SetResizeTextMaxSize(26);

    auto* frame = UiBox("PictureFrame", t, {1, 0.5f}, {-85, 8}, {136, 136}, pal::Get(pal::kGreen));
    // The nested sizes make the borders: 136 less 126 leaves 5 units of green on each side, and
    // the 112 picture leaves 7 units of paper around it.
    UiBox("Paper", frame->transform(), {0.5f, 0.5f}, {0, 0}, {126, 126}, pal::Get(pal::kChalk));
    level->correctPracticleImage = UiBox("CorrectPracticleImage", frame->transform(), {0.5f, 0.5f}, {0, 0},
                                         {112, 112}, Color::White(), engine::sprites::kWorks[5])
                                       ->GetComponent<engine::Image>();
    // The picture is only looked at, so it must not catch taps.
    level->correctPracticleImage->SetRaycastTarget(false);
    UiBox("Tick", frame->transform(), {1, 1}, {-4, -4}, {34, 34}, pal::Get(pal::kGreen),
          engine::sprites::kTick);
    auto* caption = Term("Caption", t, {1, 0}, {-85, 8}, {150, 24}, "CTP_CorrectWork", 16);
    caption->GetComponent<engine::Text>()->SetColor(pal::Get(pal::kNavy));
    // The card starts hidden; the level's handle for showing it is correctParticleBg.
    card->SetActive(false);
    return card;
}

} // namespace

std::shared_ptr<const CheckThePracticleSubjectQuestions> PracticleAssignments() {
    // Loading waits for the first call. Later calls return the same pointer, so all holders share
    // one set, which is const and must stay unchanged.
    static const std::shared_ptr<const CheckThePracticleSubjectQuestions> assignments =
        CheckThePracticleSubjectQuestions::Load(PracticleWork).questions;
    return assignments;
}

engine::Prefab CheckThePracticleTemplate() {
    // Nothing is captured: no tuning is built into this template, and the assignments travel in
    // the level values made by ReadPracticleValues.
    return engine::Prefab("CheckThePracticle", [] {
        auto* root = GameObject::Create("CheckThePracticle");
        auto* level = root->AddComponent<CheckThePracticleLevel>();
        auto* rt = root->transform();
        DoorLevelBasics(level, rt);

        // Pupils line up in the aisle between the desks, step out to the spot
        // in front of the class, then go to the left (in) or back out of the
        // door on the right (refused).
        Prop("Door", engine::PrimitiveType::Box, {3.9f, 1.1f, -1.8f}, {0.1f, 2.2f, 1.1f}, kWoodDoor, rt);
        // The mat lies under the second point given to DoorQueueStage, x 0.6 and z -1.8, so the
        // two have to move together.
        Prop("Mat", engine::PrimitiveType::Plane, {0.6f, 0.01f, -1.8f}, {0.07f, 1, 0.05f}, kButton, rt);
        DoorQueueStage(level, rt, {{0.8f, 0, -0.3f}, 180, {0.6f, 0, -1.8f}, 180, {-3.2f, 0, -1.7f}, -90},
                       "PracticleSlot");
        level->studentPosGap = 0.6f;

        // Sparkles over the work as the teacher looks it over.
        auto* particles = GameObject::Create("ScanParticles", rt);
        particles->transform()->SetLocalPosition({0.6f, 0.85f, -1.55f});
        auto* ps = particles->AddComponent<engine::ParticleSystem>();
        ps->startColor = pal::Get(pal::kYellow);
        ps->sprite = std::string(engine::sprites::kStar);
        // All 16 stars leave at time 0, as one puff rather than a steady stream.
        ps->bursts.push_back({0, 16});
        ps->startSpeed = 1.2f;
        ps->startLifetime = 0.7f;
        ps->coneAngle = 180;
        ps->shapeRadius = 0.25f;
        level->scanParticles = ps;

        DoorTeachers(level, rt);

        auto* canvasGo = GameObject::Create("LevelCanvas", rt);
        canvasGo->AddComponent<engine::RectTransform>();
        auto* canvas = canvasGo->AddComponent<engine::Canvas>();
        // Sizes and offsets on this canvas are in units of a 540 by 960 screen, so the 500-wide
        // card nearly fills the width.
        canvas->SetReferenceResolution({540, 960});
        canvas->SetSortingOrder(10);
        auto* ct = canvasGo->transform();

        // As the first child of the canvas the card is drawn beneath everything added after it.
        level->correctParticleBg = AssignmentPanel(level, ct);

        level->AllowDontAllowButtons = DoorDecisionButtons(level, ct, "CTP_Accept", "CTP_Refuse");

        // Under the level's panels, so a class that ends early covers it.
        level->tapToStartPrompt = DoorTapToStart(level, ct, "CTP_TapToStart")->gameObject();

        // The lines below dereference level->FineText, so they have to stay after the step that
        // fills it. The fine and break panels also follow this call, which puts them above the
        // level UI.
        BuildLevelUi(level, ct);
        // The fine label sits under the assignment card.
        if (auto* fineRect = level->FineText->GetComponent<engine::RectTransform>())
            fineRect->SetAnchoredPosition({0, 150});

        // Low on the screen, so the angry pupil's face stays in view.
        DoorFinePanel(level, ct, {{0.5f, 0}, {0, 175}, {460, 290}, "CTP_FineTitle", -45, 70});
        level->continuePanel = DoorBreak(level, ct);
        return root;
    });
}

void RegisterPracticleLevel() {
    // This stands outside the guard, so the lookup is set again on each call, even when the
    // template is already registered.
    CheckThePracticleSubjectQuestions::SetKnownWorks(PracticleWork);
    if (!LevelTemplates::Find(LevelType::CheckThePracticle))
        LevelTemplates::Register(
            {LevelType::CheckThePracticle, CheckThePracticleTemplate(), ReadPracticleValues});
}

} // namespace content::checks
