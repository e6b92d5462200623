#pragma once

namespace Hopper::Interactables {

// Something a trigger area asks before it moves items to or from it: the
// avatar standing still, a worker at its spot, or a stand that always takes.
class IInteractor {
public:
    virtual ~IInteractor() = default;
    virtual bool Interactable() const = 0;
};

} // namespace Hopper::Interactables
