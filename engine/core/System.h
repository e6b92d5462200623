#pragma once

#include <cstddef>

namespace engine {

class Scene;

// An engine service that takes part in the frame (physics, tweens, UI input,
// preferences). Each hook is called once per frame at its place in the
// order: EarlyUpdate (input) -> FixedStep* -> Update pass -> routines ->
// AfterRoutines (delayed calls, tweens) -> LateUpdate pass -> destroy queue
// -> EndOfFrame (commits).
class System {
public:
    virtual ~System() = default;
    virtual void EarlyUpdate() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterRoutines() {}
    virtual void AfterLateUpdate() {}
    virtual void EndOfFrame() {}
    // Before the old scene's objects are destroyed by a scene load.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    // After a new scene is built and its objects' hooks ran.
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

namespace detail {
std::size_t NextSystemTypeId();
template <class S> std::size_t SystemTypeId() {
    static const std::size_t id = NextSystemTypeId();
    return id;
}
} // namespace detail

} // namespace engine
