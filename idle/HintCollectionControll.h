#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Transform;
}

// A coin fountain: its child coins burst out to the fountain positions, fly
// one by one to the cash icon and pay 1 cash each as they land. The coins fly
// on real time; the start waits 0.1 s of game time.
class HintCollectionControll : public engine::Component {
public:
    int index = 0;
    int index1 = 0;
    int index2 = 0;
    engine::Ref<engine::Transform> TargetPosition;
    engine::Ref<engine::Transform> StartingPosition;
    engine::Ref<engine::Transform> CentrePosition;
    std::vector<engine::Vector3> PosCash;

    void NextCashFloat();
    void MoveToTarget();
    void AnimateCashs();
    void Deactive();

    void Start() override;
    void OnEnable() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Transform* Coin(int i) const;
    int coinCount() const;
};
