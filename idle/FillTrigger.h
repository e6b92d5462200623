#pragma once

#include "idle/IdleClassShop.h"
#include "idle/IdleGameController.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Material;
class MeshRenderer;
} // namespace engine
class ClassRoom;

// The ring of a floor pad: the material float "_Arc1" (degrees left, 360
// full) runs down to 0 over fillDuration while the player stands on the pad;
// the pad's action runs when it is empty, and stepping off fills it again.
class ArcRing {
public:
    static constexpr const char* kArc = "_Arc1";
    float currentArc1 = 360;
    float fillDuration = 2;
    std::shared_ptr<engine::Material> material;

    void StartFilling(engine::Object* owner, std::function<void()> done);
    void StopFilling();
    void Write();
    bool filling() const { return arcTween_.IsActive(); }

private:
    engine::Tween arcTween_;
};

// A pad whose ring belongs to it alone: its renderer's shared material is
// copied at start, so pads never empty each other's rings.
class RingPad : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> spriteRenderer;
    std::shared_ptr<engine::Material> radialFillMaterial;
    float fillDuration = 2;

    float currentArc1() const { return ring_.currentArc1; }
    bool filling() const { return ring_.filling(); }
    void StartFilling();
    void StopFilling();

    void Start() override;
    bool wantsUpdate() const override { return false; }

protected:
    static bool IsPlayer(engine::Collider& other);
    virtual void RingEmpty() = 0;
    // Whether Start copies the renderer's material (the counter and buy pads do).
    virtual bool CopiesMaterial() const { return true; }
    ArcRing ring_;
};

// The reception pad: standing on it seats the teacher at the counter. Its
// arrow shows until the first visit, and 3 s after the teacher walks off
// (then every 2 s) once a student waits in line.
class CounterFillTrigger : public RingPad {
public:
    engine::Ref<engine::GameObject> arrow;

    void ActiveArrow();

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void RingEmpty() override;

private:
    void ScheduleArrow(float delay);
    engine::Tween pendingArrow_;
};

// A locked room's buy pad: standing on it opens the class shop's offer.
class RadialFillController : public RingPad {
public:
    engine::Ref<ClassRoom> classRoom; // the enclosing room

    IdleClassShop::ClassStatus classShop() const { return _classShop; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void RingEmpty() override;

private:
    IdleClassShop::ClassStatus _classShop = IdleClassShop::ClassStatus::Food;
};

// Drives a buy pad from a trigger volume of its own.
class TriggerArcController : public engine::Component {
public:
    engine::Ref<RadialFillController> radialFillController;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};

// An unlocked room's mini-game pad: standing on it starts the room's
// mini-game inside the school. The pad hides until the game is over.
class MiniGameFillTrigger : public RingPad {
public:
    IdleGameController::MiniGame miniGame = IdleGameController::MiniGame::BookSort;
    std::vector<engine::Ref<engine::GameObject>> items; // the pad's picture per game
    engine::Ref<ClassRoom> classRoom;                   // the enclosing room

    float CurrentArc() const { return currentArc1(); }

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void RingEmpty() override;
    bool CopiesMaterial() const override { return false; }

private:
    void ShowItem(bool on);
};
