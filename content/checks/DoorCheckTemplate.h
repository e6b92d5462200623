#pragma once

#include "content/checks/ChecksContent.h"
#include "content/kit/DoorKit.h"
#include "content/kit/LevelKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteIds.h"
#include "engine/ui/Button.h"
#include "game/levels/checks/DoorCheckLevel.h"

#include <string>

// What the door-check templates build alike: the sounds and the camera,
// the queue's points and slot, and the buttons wired to the level.
namespace content::checks {

// Where a door check's queue stands in the room: the spawn point, the
// checking spot and the two exits, each a position and a yaw.
struct DoorQueuePoints {
    engine::Vector3 spawn;
    float spawnYaw = 180;
    engine::Vector3 checking;
    float checkingYaw = 180;
    engine::Vector3 allow;
    float allowYaw = -60;
    engine::Vector3 dontAllow{4.4f, 0, -1.8f};
    float dontAllowYaw = 90;
};

// The fine panel's place and title (its note sits 60 below the title).
struct FinePanelLayout {
    engine::Vector2 anchor;
    engine::Vector2 pos;
    engine::Vector2 size;
    const char* title;
    float titleY;
    float buttonsY;
};

// The pupils' state machine, the cheers and the completion sound, and the
// level's camera spot.
template <class Slot> void DoorLevelBasics(DoorCheckLevel<Slot>* level, engine::Transform* rt) {
    level->studentAnimController = kit::StudentController();
    level->maleHurrayAudioClip = engine::ClipSynth::Cheer();
    level->femaleHurrayAudioClip = engine::ClipSynth::Cheer();
    level->levelCompleteAudioClip = engine::ClipSynth::Coin();
    kit::DoorCamera(level, rt);
}

// The queue's parent, its points and the slot template `slotName`, a Slot
// with its model spot.
template <class Slot>
void DoorQueueStage(DoorCheckLevel<Slot>* level, engine::Transform* rt, const DoorQueuePoints& p,
                    const std::string& slotName) {
    using engine::GameObject;
    level->studentParent = GameObject::Create("Queue", rt)->transform();
    level->studentSpawnPos = kit::Point("SpawnPos", rt, p.spawn, p.spawnYaw)->transform();
    level->studentCheckingPos = kit::Point("CheckingPos", rt, p.checking, p.checkingYaw)->transform();
    level->allowPos = kit::Point("AllowPos", rt, p.allow, p.allowYaw)->transform();
    level->dontAllowPos = kit::Point("DontAllowPos", rt, p.dontAllow, p.dontAllowYaw)->transform();
    level->studentSlotTemplate = engine::Prefab(slotName, [slotName] {
        auto* slot = GameObject::Create(slotName);
        auto* s = slot->AddComponent<Slot>();
        s->modelPos = GameObject::Create("ModelPos", slot->transform())->transform();
        return slot;
    });
}

// The decision pair wired to the level's Allow / Don't-allow.
template <class Slot>
engine::GameObject* DoorDecisionButtons(DoorCheckLevel<Slot>* level, engine::Transform* ct,
                                        const std::string& allowTerm, const std::string& refuseTerm) {
    engine::Ref<DoorCheckLevel<Slot>> ref(level);
    return kit::DecisionButtons(
        ct, allowTerm, refuseTerm,
        [ref] {
            if (ref) ref->AllowButton();
        },
        [ref] {
            if (ref) ref->DontAllowButton();
        });
}

// The tap-to-start prompt wired to the level.
template <class Slot>
engine::Button* DoorTapToStart(DoorCheckLevel<Slot>* level, engine::Transform* ct, const std::string& term) {
    engine::Ref<DoorCheckLevel<Slot>> ref(level);
    return kit::TapToStartPrompt(ct, term, [ref] {
        if (ref) ref->TapToStartButton();
    });
}

// The break panel wired to the level's Continue / End class.
template <class Slot> engine::GameObject* DoorBreak(DoorCheckLevel<Slot>* level, engine::Transform* ct) {
    engine::Ref<DoorCheckLevel<Slot>> ref(level);
    return kit::DoorBreakPanel(
        ct,
        [ref] {
            if (ref) ref->ContinueButton();
        },
        [ref] {
            if (ref) ref->EndClassButton();
        });
}

// The fine panel of a wrong refusal: title, note, Pay fine and Detention
// (with the ad badge), hidden until a fine is due.
template <class Slot>
engine::GameObject* DoorFinePanel(FinedDoorCheck<Slot>* level, engine::Transform* ct,
                                  const FinePanelLayout& l) {
    engine::Ref<FinedDoorCheck<Slot>> ref(level);
    auto* fine = kit::UiBox("FinePanel", ct, l.anchor, l.pos, l.size, kit::kPanel);
    kit::Term("Title", fine->transform(), {0.5f, 1}, {0, l.titleY}, {420, 50}, l.title, 32);
    kit::Term("Note", fine->transform(), {0.5f, 1}, {0, l.titleY - 60}, {420, 60}, "FineNote", 22);
    kit::MakeButton(names::PayFine, fine->transform(), {0.5f, 0}, {-105, l.buttonsY}, {190, 80}, "PayFine",
                    kit::kButton, [ref] {
                        if (ref) ref->PayFineButton();
                    });
    auto* detention = kit::MakeButton(names::Detention, fine->transform(), {0.5f, 0}, {105, l.buttonsY},
                                      {190, 80}, "Detention", kit::kGreen, [ref] {
                                          if (ref) ref->DetentionButton();
                                      });
    kit::UiBox("AdBadge", detention->transform(), {1, 1}, {-10, -10}, {26, 26}, kit::kRed,
               engine::sprites::kAdBadge);
    fine->SetActive(false);
    level->fineUi = fine;
    return fine;
}

} // namespace content::checks
