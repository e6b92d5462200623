#pragma once

namespace Hopper::Interactables {

// Whoever holds an inventory: items move to or from it only while
// Interactable (an avatar standing still, a worker waiting at a stop).
class IInteractor {
public:
    virtual ~IInteractor() = default;
    virtual bool Interactable() const = 0;
};

// For inventories whose object has no interactor: always open.
class AlwaysEnableInteraction final : public IInteractor {
public:
    bool Interactable() const override { return true; }
};

} // namespace Hopper::Interactables
