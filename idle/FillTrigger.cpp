/*
 * Runs the floor pads: a ring drains while the player stands on one, and the pad's action fires
 * when it is empty. Trigger callbacks start and stop the ring, ArcRing tweens the angle into the
 * material, and completion reaches the pad through the virtual RingEmpty. Each kind of pad adds
 * its own handling of arrows or pictures around that path. RingPad::Start must run first, since it
 * gives the ring its material.
 */
#include "idle/FillTrigger.h"

#include "idle/ClassRoom.h"
#include "idle/StudentHandler.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

// ---- the ring ------------------------------------------------------------------

void ArcRing::Write() {
    if (material) material->SetFloat(kArc, currentArc1);
}

// Each start drains from full, whatever was left before: with a duration of 2 s, the arc stands at
// 270 after half a second. The old tween is killed first so that two never write the same angle.
// The lambdas hold a bare pointer to the ring, so it must outlive the tween.
void ArcRing::StartFilling(engine::Object* owner, std::function<void()> done) {
    arcTween_.Kill();
    currentArc1 = 360;
    Write();
    arcTween_ = engine::Tweens::To<float>([this] { return currentArc1; },
                                          [this](float v) {
                                              currentArc1 = v;
                                              Write();
                                          },
                                          0.0f, fillDuration)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(owner)
                    .OnComplete(std::move(done));
}

void ArcRing::StopFilling() {
    arcTween_.Kill();
    currentArc1 = 360;
    Write();
}

// ---- the pads ---------------------------------------------------------------------

bool RingPad::IsPlayer(engine::Collider& other) {
    return other.gameObject()->CompareTag("Player");
}

void RingPad::Start() {
    ring_.fillDuration = fillDuration;
    if (CopiesMaterial() && spriteRenderer && spriteRenderer->sharedMaterial()) {
        ring_.material = std::make_shared<engine::Material>(*spriteRenderer->sharedMaterial());
        spriteRenderer->SetSharedMaterial(ring_.material);
    } else {
        // Pads that do not copy write straight into the assigned material, so those given the same
        // one show the same arc.
        ring_.material = radialFillMaterial;
    }
    ring_.Write();
}

void RingPad::StartFilling() {
    // Read again on each start, so a duration changed after Start still takes effect.
    ring_.fillDuration = fillDuration;
    ring_.StartFilling(this, [self = engine::Ref<RingPad>(this)] {
        if (self) self->RingEmpty();
    });
}

void RingPad::StopFilling() {
    ring_.StopFilling();
    if (spriteRenderer && ring_.material) spriteRenderer->SetSharedMaterial(ring_.material);
}

// ---- the counter pad -----------------------------------------------------------------

void CounterFillTrigger::OnEnable() {
    // Only a teacher status of None brings the arrow up here; in other states it is left as it
    // was.
    IdleGameController* c = IdleGameController::Instance.get();
    if (arrow && c && c->teacherStatus == IdleGameController::TeachStatus::None) arrow->SetActive(true);
}

void CounterFillTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // Without this, an arrow scheduled by an earlier exit could pop up while the player is
    // standing on the pad.
    pendingArrow_.Kill();
    if (arrow) arrow->SetActive(false);
    StartFilling();
}

void CounterFillTrigger::RingEmpty() {
    // The ring is shown full again before the teacher is sent to the counter, as the tween has
    // left it at 0.
    ring_.currentArc1 = 360;
    ring_.Write();
    if (IdleGameController::Instance) IdleGameController::Instance->GoToCounter();
}

void CounterFillTrigger::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    StopFilling();
    pendingArrow_.Kill();
    IdleGameController* c = IdleGameController::Instance.get();
    using TS = IdleGameController::TeachStatus;
    // In the other states no arrow is scheduled, and the kill above has already dropped an older
    // one.
    if (c && (c->teacherStatus == TS::InSchool || c->teacherStatus == TS::None)) ScheduleArrow(3);
}

void CounterFillTrigger::ScheduleArrow(float delay) {
    pendingArrow_ = engine::Tweens::DelayedCall(
                        delay,
                        [self = engine::Ref<CounterFillTrigger>(this)] {
                            if (self) self->ActiveArrow();
                        },
                        false)
                        .SetTarget(this);
}

// Reschedules itself until a student is in the admission row: after an exit, the checks come at
// about 3 s, 5 s, 7 s and so on. A missing handler counts as an empty row.
void CounterFillTrigger::ActiveArrow() {
    if (!StudentHandler::instance || StudentHandler::instance->IsNoStudentInAdmissionRow()) {
        ScheduleArrow(2);
        return;
    }
    if (arrow) arrow->SetActive(true);
}

// ---- the buy pad ------------------------------------------------------------------------

void RadialFillController::Start() {
    RingPad::Start();
    if (!classRoom) classRoom = GetComponentInParent<ClassRoom>();
    // Copied once, so a later change of the room's className does not reach this pad.
    if (classRoom) _classShop = classRoom->className;
}

void RadialFillController::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (classRoom && classRoom->arrow) classRoom->arrow->SetActive(false);
    StartFilling();
}

void RadialFillController::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // Restores the arrow from the room's flag instead of just showing it; the unlock routine
    // clears that flag, so the arrow of a bought room stays off.
    if (classRoom && classRoom->arrow) classRoom->arrow->SetActive(classRoom->isArrowActive);
    StopFilling();
}

void RadialFillController::RingEmpty() {
    // Refilled before the checks, so the pad is full again even when no offer opens.
    StopFilling();
    IdleGameController* c = IdleGameController::Instance.get();
    // An open room has nothing left to sell.
    if (!classRoom || !classRoom->isClassLock() || !c || !c->idleClassShop) return;
    c->idleClassShop->OpenClassUnlockPanel(classRoom.get(), _classShop);
}

// Calls the ring methods directly and not the pad's trigger handlers, so the room's arrow is left
// alone on this path.
void TriggerArcController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->CompareTag("Player") && radialFillController)
        radialFillController->StartFilling();
}

void TriggerArcController::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject()->CompareTag("Player") && radialFillController) radialFillController->StopFilling();
}

// ---- the mini-game pad ------------------------------------------------------------------

void MiniGameFillTrigger::ShowItem(bool on) {
    // The game's enum value is the index into items; a game without a picture is skipped.
    const auto i = static_cast<std::size_t>(miniGame);
    if (i < items.size() && items[i]) items[i]->SetActive(on);
}

void MiniGameFillTrigger::Start() {
    RingPad::Start();
    if (!classRoom) classRoom = GetComponentInParent<ClassRoom>();
    ShowItem(true);
}

// Also runs when RingEmpty switches the pad off, so the pad comes back with a full ring and its
// picture showing.
void MiniGameFillTrigger::OnDisable() {
    ring_.StopFilling();
    ShowItem(true);
}

void MiniGameFillTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    ShowItem(false);
    StartFilling();
}

void MiniGameFillTrigger::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    ShowItem(true);
    StopFilling();
}

void MiniGameFillTrigger::RingEmpty() {
    IdleGameController* c = IdleGameController::Instance.get();
    if (!c) return;
    if (classRoom && classRoom->miniGame) classRoom->miniGame->SetActive(false);
    // The room and the event name are set before StartMiniGame, so they already belong to this
    // game when it starts.
    c->CurrentClassRoomOfMiniGame = classRoom;
    c->nameEventMiniGame = c->miniGameEventName[static_cast<std::size_t>(miniGame)];
    c->StartMiniGame(transform()->position(), miniGame);
    gameObject()->SetActive(false);
}
