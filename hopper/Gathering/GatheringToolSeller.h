#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "hopper/Data/IntVariable.h"
#include "hopper/Data/UniqueIntListVariable.h"

#include <memory>

namespace engine {
class Transform;
}
namespace Hopper::Economy {
class FloatingTextResourceAnimator;
}
namespace Hopper::Gathering {
class GatheringToolDefinition;
}

namespace Hopper::Interactables {

// A stand that sells one gathering tool. Owning it means its index is in the
// saved tool list, which the gatherer's lookup follows, so a bought tool is
// usable at once and stays bought in the next run.
class GatheringToolSeller : public engine::Component {
public:
    std::shared_ptr<Data::IntVariable> _money;
    std::shared_ptr<Economy::FloatingTextResourceAnimator> _floatingTextResourceAnimator;
    std::shared_ptr<Data::UniqueIntListVariable> _toolList;
    const Gathering::GatheringToolDefinition* _gatheringToolDefinition = nullptr;
    int _price = 0;
    engine::Ref<engine::Transform> _camera; // the main camera's when not set
    engine::Event<> _buyCompleted;

    bool Owned() const;
    // Pays the price and adds the tool to the list. Refused (false, money
    // untouched) when the money is short or the tool is already owned.
    bool Buy();

    void Start() override;
    bool wantsUpdate() const override { return false; }
};

} // namespace Hopper::Interactables
