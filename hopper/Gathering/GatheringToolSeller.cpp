/*
 * Sells one tool by moving its price out of the money variable and its database index into the
 * owned list. Start and Buy raise the same event, so listeners see an owned tool alike whether it
 * was bought now or earlier.
 */
#include "hopper/Gathering/GatheringToolSeller.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "hopper/Economy/FloatingTextResourceAnimator.h"
#include "hopper/Gathering/GatheringTool.h"

namespace Hopper::Interactables {

bool GatheringToolSeller::Owned() const {
    return _toolList && _gatheringToolDefinition &&
           _toolList->Contains(_gatheringToolDefinition->DatabaseIndex());
}

void GatheringToolSeller::Start() {
    if (Owned()) _buyCompleted.Invoke();
}

bool GatheringToolSeller::Buy() {
    if (!_money || !_toolList || !_gatheringToolDefinition) return false;
    // Exact money is enough: 50 for a price of 50 leaves 0.
    if (_money->RuntimeValue() < _price) return false;
    // Paying twice for the same tool would buy nothing.
    if (Owned()) {
        engine::Log::Warning("The tool " + _gatheringToolDefinition->name() + " is already owned", this);
        return false;
    }
    if (_floatingTextResourceAnimator) {
        // Looked up on first use, then kept for later purchases.
        if (!_camera)
            if (engine::Camera* cam = engine::Camera::main()) _camera = cam->transform();
        _floatingTextResourceAnimator->Play(transform(), _camera.get(), _price);
    }
    _money->SetRuntimeValue(_money->RuntimeValue() - _price);
    _toolList->AddElement(_gatheringToolDefinition->DatabaseIndex());
    // Raised last, so listeners find the money and the list already updated.
    _buyCompleted.Invoke();
    return true;
}

} // namespace Hopper::Interactables
