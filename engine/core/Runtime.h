#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation;

// The engine instance: scenes, the frame loop, time, routines and systems.
// Exactly one is current at a time (the program's, or a test's); static
// facades such as Time and SceneManager read the current one.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // One frame of realDeltaTime seconds (capped at Time::maxDeltaTime).
    void Step(double realDeltaTime);
    // Steps whole frames of dt for `seconds` of real time; what is left over
    // (less than a frame) counts towards the next Advance.
    void Advance(double seconds, double dt = 1.0 / 60.0);
    void StepFrames(int frames, double dt = 1.0 / 60.0);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // Scenes.
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(sceneTable_.size()); }
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Loads happen between frames: at the start of the next Step.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Runs a pending load now (the program calls this once before its first frame).
    void ProcessPendingLoad();
    Event<Scene&> sceneLoaded;

    void DontDestroyOnLoad(GameObject* go);
    // Deferred to the end of the frame. OnDisable runs before OnDestroy.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* go);

    // While a build scope is open, Awake/OnEnable of new components wait for
    // the scope to close, so builders can set fields first (as an editor would).
    class BuildScope {
    public:
        explicit BuildScope(Runtime& rt) : rt_(rt) { ++rt_.buildDepth_; }
        ~BuildScope() { rt_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Runtime& rt_;
    };

    // Systems, created on first use and kept for the runtime's life.
    template <class S> S& GetSystem() {
        const std::size_t id = detail::SystemTypeId<S>();
        if (id >= systemsById_.size()) systemsById_.resize(id + 1, nullptr);
        if (!systemsById_[id]) {
            auto owned = std::make_unique<S>();
            systemsById_[id] = owned.get();
            systems_.push_back(std::move(owned));
        }
        return *static_cast<S*>(systemsById_[id]);
    }
    template <class S> S* FindSystem() {
        const std::size_t id = detail::SystemTypeId<S>();
        return id < systemsById_.size() ? static_cast<S*>(systemsById_[id]) : nullptr;
    }

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(Component* owner);
    std::size_t routineCount() const;

    // Application messages to every live component.
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);
    void BroadcastQuit();

    // Live components of type T (or derived), in scene order: the active
    // scene, then the persistent one. Read from the type registry, so the cost
    // is in the number of T, not of all components.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : registry_.OfType<T>(active_.get()))
            if (Listed(c, includeInactive)) out.push_back(CastTo<T>(c));
        return out;
    }
    // FindObjectsOfType without the vector, for per-frame readers (the
    // renderer): `visit(T*)` for each, in the same order. It must not attach or
    // free components while it runs.
    template <class T, class Visit>
    void ForEachObjectOfType(Visit&& visit, bool includeInactive = false) const {
        for (Component* c : registry_.OfType<T>(active_.get()))
            if (Listed(c, includeInactive)) visit(CastTo<T>(c));
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : registry_.OfType<T>(active_.get()))
            if (Listed(c, includeInactive)) return CastTo<T>(c);
        return nullptr;
    }
    // Components alive in this runtime (attached and not yet freed).
    std::size_t componentCount() const { return registry_.liveCount(); }
    GameObject* Find(std::string_view name) const;

    std::size_t updatingComponentCount() const {
        std::size_t n = 0;
        for (const Component* c : updateList_)
            n += c != nullptr;
        return n;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    static bool Listed(const Component* c, bool includeInactive) {
        return (includeInactive || c->gameObject()->activeInHierarchy()) && !c->pendingDestroy();
    }
    template <class T> static T* CastTo(Component* c) {
        if constexpr (requires { static_cast<T*>(c); })
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c); // an interface beside Component
    }

    void EndBuild();
    void ComponentAttached(Component* c);
    void ActivateComponent(Component* c);   // Awake if needed, OnEnable if enabled
    void DeactivateComponent(Component* c); // OnDisable if OnEnable ran
    void ObjectActivated(GameObject* go);   // after activeInHierarchy turned true
    void ObjectDeactivated(GameObject* go); // after activeInHierarchy turned false
    void AddToUpdate(Component* c);
    void RemoveFromUpdate(Component* c);
    void RunStarts();
    void RunPass(int which);
    void RunRoutines();
    void Resume(RoutineState& state);
    bool WaitSatisfied(const Routine::Wait& w) const;
    void FlushDestroyQueue();
    void KillObject(GameObject* go);
    void KillComponent(Component* c, bool viaObject);
    void DoLoad(int buildIndex);
    void MoveSubtree(GameObject* go, Scene& target);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> sceneTable_;
    // Before the scenes, so it outlives anything they still free.
    mutable ComponentRegistry registry_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    int pendingLoad_ = -1;
    std::vector<std::weak_ptr<AsyncOperation>> asyncOps_;

    TimeState time_;
    double advanceTarget_ = 0;
    std::vector<Component*> updateList_;
    bool updateListDirty_ = false;
    std::vector<Component*> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    int buildDepth_ = 0;
    std::vector<Component*> deferred_;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::uint64_t lastRoutineId_ = 0;
    bool routinesDirty_ = false;

    std::vector<std::unique_ptr<System>> systems_;
    std::vector<System*> systemsById_;

    Runtime* previous_ = nullptr;
};

// Progress of an asynchronous scene load. The scene switches at the start of
// the first frame after the request where allowSceneActivation is true.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Event<AsyncOperation&> completed;

private:
    friend class Runtime;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
};

// Static facade matching the usual engine calls.
class SceneManager {
public:
    static void LoadScene(int buildIndex) { Runtime::Current().LoadScene(buildIndex); }
    static void LoadScene(const std::string& name) { Runtime::Current().LoadScene(name); }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
        return Runtime::Current().LoadSceneAsync(buildIndex);
    }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
        return Runtime::Current().LoadSceneAsync(name);
    }
    static Scene& GetActiveScene() { return Runtime::Current().activeScene(); }
};

inline void Destroy(GameObject* go) {
    Runtime::Current().Destroy(go);
}
inline void Destroy(Component* c) {
    Runtime::Current().Destroy(c);
}
inline void DontDestroyOnLoad(GameObject* go) {
    Runtime::Current().DontDestroyOnLoad(go);
}

} // namespace engine
