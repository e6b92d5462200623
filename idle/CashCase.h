#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <functional>
#include <queue>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Text;
class Transform;
} // namespace engine

// A cash case standing in the school: walking onto it offers a rewarded
// +200; once used it is gone for 15 s, even if the teacher stays on it.
class CashCase : public engine::Component {
public:
    static constexpr float kCooldown = 15;
    bool isCashCaseAvailable = true;

    void DisableCase();
    void UnableCase();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    engine::GameObject* Model() const;
};

// The flying cash bundles paid into shop items: taken from a queue of idle
// ones, made when the queue is empty, never freed.
class CashPooling : public engine::Component {
public:
    static engine::Ref<CashPooling> Instance;

    engine::Prefab cashTemplate; // one bundle
    engine::Ref<engine::Transform> activeParent, inactiveParent;

    engine::GameObject* GetCash();
    void ReturnCash(engine::GameObject* cash);
    std::size_t idleCount() const { return pool.size(); }

    void Awake() override;
    void OnDestroy() override;
    bool wantsUpdate() const override { return false; }

private:
    std::queue<engine::Ref<engine::GameObject>> pool;
};

// A label that always shows "$" and the player's cash.
class CashBar : public engine::Component {
public:
    engine::Ref<engine::Text> cashText;

    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    void Show();
    engine::Subscription cashUpdate_;
};
