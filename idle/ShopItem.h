#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace engine {
class Collider;
class GameObject;
class Material;
class MeshRenderer;
class TextMesh3D;
class Transform;
} // namespace engine

// A decoration bought drop by drop: while the teacher stands on it, a cash
// bundle jumps from the teacher into it every dropInterval seconds, and each
// one that lands pays cashValuePerDrop off its price. What is left to pay is
// stored per item ("remainingPrice<id>"), so a half-paid decoration survives
// a restart; once paid it shows its finished look for good.
class ShopItem : public engine::Component {
public:
    int totalPrice = 100;
    std::shared_ptr<engine::Material> fillMaterial; // "_FillAmount" = paid share
    engine::Ref<engine::Transform> cashStartPoint;
    engine::Ref<engine::Transform> cashEndPoint;
    engine::Ref<engine::TextMesh3D> priceText;
    float dropInterval = 0.2f;
    int cashValuePerDrop = 10;
    bool isPlayerInside = false;
    engine::RoutineHandle dropRoutine;
    int ItemId = 0;
    // The first decoration takes over the one remaining price older saves kept for all.
    bool readsSharedRemainingPrice = false;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::shared_ptr<engine::Material> mtrDecore;
    engine::Ref<engine::GameObject> radialEffect;
    engine::Ref<engine::GameObject> confitte;

    static constexpr float kJumpTime = 0.4f;
    static constexpr const char* kSharedRemainingKey = "remainingPrice";

    bool isDecoreLock() const;
    void SetIsDecoreLock(bool locked);
    int remainingPrice() const;
    void SetRemainingPrice(int value);
    void UpdateUI();
    void UpdateFill();

    // Drops in the air right now.
    int dropsInFlight() const { return inFlight_; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Routine Drops();
    void Land(engine::GameObject* cash);
    void ShowBought();
    std::string LockKey() const;
    std::string RemainingKey() const;
    int inFlight_ = 0;
};

// The day start menu of the classroom: the chosen teacher beside the
// class's room, with the shop menu panel shown.
class StartDayMenuController : public engine::Component {
public:
    engine::Ref<engine::GameObject> femaleTeach, maleTeach;
    engine::Ref<engine::Transform> roomPos;

    void OnEnable() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Ref<engine::GameObject> room_;
};
