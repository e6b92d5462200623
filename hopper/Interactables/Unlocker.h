#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "hopper/Items/ItemDefinition.h"

#include <vector>

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine
namespace Hopper::Storage {
class Inventory;
}

namespace Hopper::Interactables {

// A pay station: while a payer stands on it the price drains from the payer
// (its carried items of the resource first, else its counter variable) with
// a counting-down label, a progress bar and items jumping in, until the
// price is paid and the unlock event fires.
class Unlocker : public engine::Component {
public:
    static constexpr int VISUAL_FEEDBACK_SPAWN_RATE_MAX = 40;

    engine::Event<> _onUnlocked;
    engine::Ref<engine::Text> _resourceCountText;
    engine::Ref<engine::Image> _progressBar;
    Items::ItemDefinitionPtr _requiredResource;
    int _requiredResourceAmount = 100;
    engine::Ease _spendingSpeedCurve = engine::Ease::Linear;
    float _spendingDuration = 1;
    bool _workMultipleTimes = false;
    int _visualFeedbackSpawnRate = 20;
    float _jumpHeight = 1;
    float _jumpDuration = 0.4f;
    engine::Ref<engine::Transform> _jumpPoint;

    // A new price, progress cleared.
    void SetRequiredResource(int amount);
    // The draining count's step to `x` paid in all.
    void SpendMoney(int x);

    // A payer steps on or off (what the trigger volume reports).
    void Enter(Storage::Inventory* inventory);
    void Leave(Storage::Inventory* inventory);

    int collected() const { return _collectedResource; }
    bool draining() const { return _spendingTween.IsActive(); }
    Storage::Inventory* payer() const { return _inventory.get(); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void StartDraining();
    void StopDraining();
    void JumpIn(engine::Transform* t);
    void ShowProgress();

    engine::Ref<Storage::Inventory> _inventory;
    // Payers who came while another was paying: they take their turn after.
    std::vector<engine::Ref<Storage::Inventory>> waiting_;
    engine::Tween _spendingTween;
    bool waitingForStill_ = false;
    float waitClock_ = 0;
    int _previousResourceSpentAmount = 0;
    int _collectedResource = 0;
    int _spawnCount = 0;
};

// Fires once several unlockers have fired (and again on every later one).
class MultipleUnlocker : public engine::Component {
public:
    int _unlockerCount = 2;
    engine::Event<> _onUnlocked;
    void Unlock();
    int unlocked() const { return _currentUnlocked; }
    bool wantsUpdate() const override { return false; }

private:
    int _currentUnlocked = 0;
};

} // namespace Hopper::Interactables
