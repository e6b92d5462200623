/*
 * Links a component to its object and passes its enable changes and routines on to the current
 * Runtime. The enabled flag is stored at once, but the Runtime hears of a change only while the
 * object is active in its hierarchy.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() {
    // Normally filed out before its destructors run; this covers any other way to die.
    if (registry_) registry_->Remove(this);
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !pendingDestroy_;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    Runtime& rt = Runtime::Current();
    if (value) {
        // While buildDepth_ is above zero the activation is queued in deferred_ instead of run
        // here; disabling has no such queue and goes straight through.
        if (rt.buildDepth_ > 0)
            rt.deferred_.push_back(this);
        else
            rt.ActivateComponent(this);
    } else {
        rt.DeactivateComponent(this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Runtime::Current().StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) {
    Runtime::Current().StopRoutine(handle);
}
void Component::StopAllCoroutines() {
    Runtime::Current().StopRoutines(this);
}

} // namespace engine
