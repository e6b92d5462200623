/*
 * Drives scenes, components and routines through Step, which runs one frame: pending loads,
 * clocks, Start calls, the fixed, update, routine and late passes, then queued destruction.
 * Callbacks can create or destroy objects while lists are being walked. To allow for that, queues
 * are swapped out before use, update slots are set to null and compacted later, and Ref handles
 * read as null once their object is gone. The flags awoken_, enabledCalled_ and started_ on a
 * component record which callbacks it has had and keep them from repeating out of turn.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// The newest Runtime; each one remembers its predecessor and restores it on destruction, so
// runtimes must be destroyed in reverse order of creation.
Runtime* g_current = nullptr;
// Absorbs rounding in summed times, so a deadline missed by a few bits still counts as reached in
// this frame.
constexpr double kTimeEpsilon = 1e-9;
enum Pass { kFixed, kUpdate, kLate };
} // namespace

std::size_t detail::NextSystemTypeId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Runtime::Runtime()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)), previous_(g_current) {
    g_current = this;
}

// Systems outlive the scene objects, and g_current is restored last, so OnDisable and OnDestroy
// can still reach both.
Runtime::~Runtime() {
    // Stop routines first: their frames may hold refs into the scene.
    for (auto& r : routines_) {
        if (r->root) r->root.destroy();
        r->root = {};
    }
    routines_.clear();
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        // A copy, because KillObject removes each root from the scene's own list.
        const std::vector<Transform*> roots = scene->roots();
        for (Transform* root : roots)
            KillObject(root->gameObject());
    }
    systems_.clear();
    g_current = previous_;
}

Runtime& Runtime::Current() {
    // Needs a live Runtime; use HasCurrent where there may be none.
    return *g_current;
}
bool Runtime::HasCurrent() {
    return g_current != nullptr;
}

// ---------------------------------------------------------------- frame

void Runtime::Step(double realDeltaTime) {
    // Scenes change only here, so a LoadScene call made during a pass does not remove the scene
    // that pass is running on.
    ProcessPendingLoad();
    TimeState& t = time_;
    // Sums are kept in double from the exact frame time, so a run of 1/60 s
    // frames lands on whole seconds.
    const double realDt = std::clamp(realDeltaTime, 0.0, double(Time::maxDeltaTime)) * t.runSpeed;
    // Waits stamped with the previous frame number become eligible once this moves on.
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(realDt);
    t.deltaTime = static_cast<float>(realDt * t.timeScale);
    t.unscaledTime += realDt;
    // Only game time follows timeScale: 0.02 s of real time at scale 0.5 adds 0.02 to unscaledTime
    // and 0.01 here.
    t.time += realDt * t.timeScale;

    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->EarlyUpdate();
    MainThreadDispatcher::Drain();
    RunStarts();

    t.fixedAccumulator += realDt * t.timeScale;
    // With a fixed step of 0.02, a 0.05 s frame runs two steps and carries 0.01 over. The test for
    // a positive step prevents an endless loop.
    while (t.fixedAccumulator + kTimeEpsilon >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        RunPass(kFixed);
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
    // The epsilon can let a step run slightly early and leave a tiny negative remainder.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    // Runs again so that components made by systems or fixed steps get Start before their first
    // Update.
    RunStarts();
    RunPass(kUpdate);
    RunRoutines();
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->AfterRoutines();
    RunPass(kLate);
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->AfterLateUpdate();
    // Objects passed to Destroy stay usable through the passes above, and are gone by the time
    // systems get EndOfFrame.
    FlushDestroyQueue();
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->EndOfFrame();
}

// With dt 0.1, Advance(0.25) from time 0 at normal speed runs two steps and the next such call
// runs three, reaching 0.5. Every step must move unscaledTime forward or the loop cannot end, so
// dt has to be positive.
void Runtime::Advance(double seconds, double dt) {
    // Never runs past the total asked for; a remainder carries to the next call.
    advanceTarget_ = std::max(advanceTarget_, time_.unscaledTime) + std::max(0.0, seconds);
    while (time_.unscaledTime + dt <= advanceTarget_ + kTimeEpsilon)
        Step(dt);
}

void Runtime::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i)
        Step(dt);
}

void Runtime::RunStarts() {
    // Start may create more components; the outer loop starts those in the same call.
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        batch.swap(startQueue_);
        for (Component* c : batch) {
            // Cleared before the test below, so a component disabled before its Start can be
            // queued again when it is next enabled.
            c->inStartQueue_ = false;
            if (c->started_ || !c->enabledCalled_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Runtime::RunPass(int which) {
    // Compacts only before a pass begins, which keeps slot numbers steady while one is running.
    if (updateListDirty_) {
        std::erase(updateList_, nullptr);
        for (std::size_t i = 0; i < updateList_.size(); ++i)
            updateList_[i]->updateIndex_ = static_cast<std::int64_t>(i);
        updateListDirty_ = false;
    }
    // Components added during the pass lie beyond this count and wait for the next one.
    const std::size_t count = updateList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (!c || !c->started_) continue;
        switch (which) {
        case kFixed:
            c->FixedUpdate();
            break;
        case kUpdate:
            c->Update();
            break;
        default:
            c->LateUpdate();
            break;
        }
    }
}

void Runtime::AddToUpdate(Component* c) {
    // updateIndex_ is the component's slot, or -1 when it is not listed, so a second add does
    // nothing and removal needs no search.
    if (!c->wantsUpdate() || c->updateIndex_ >= 0) return;
    c->updateIndex_ = static_cast<std::int64_t>(updateList_.size());
    updateList_.push_back(c);
}

void Runtime::RemoveFromUpdate(Component* c) {
    if (c->updateIndex_ < 0) return;
    // Erasing here would shift the slots under a running RunPass; the null is skipped there.
    updateList_[static_cast<std::size_t>(c->updateIndex_)] = nullptr;
    c->updateIndex_ = -1;
    updateListDirty_ = true;
}

// ---------------------------------------------------------------- lifecycle

void Runtime::EndBuild() {
    // Only the outermost scope activates anything. A builder that instantiates another prefab
    // reaches depth 2, and the inner scope's end just brings it back to 1.
    if (--buildDepth_ > 0) return;
    std::vector<Component*> batch;
    batch.swap(deferred_);
    // Awake/OnEnable of one component may destroy another; only what is still attached runs.
    std::vector<Ref<Component>> refs(batch.begin(), batch.end());
    for (auto& ref : refs)
        if (Component* c = ref.get()) ActivateComponent(c);
}

void Runtime::ComponentAttached(Component* c) {
    // Nothing is lost for an inactive object: ObjectActivated handles its components when it
    // becomes active.
    if (!c->gameObject_->activeInHierarchy()) return;
    if (buildDepth_ > 0)
        deferred_.push_back(c);
    else
        ActivateComponent(c);
}

// Brings a component up in order: Awake once in its life, then OnEnable, with Start left to
// RunStarts. Calling it again on a component that is already up does nothing.
void Runtime::ActivateComponent(Component* c) {
    GameObject* go = c->gameObject_;
    if (!go || !go->activeInHierarchy() || c->pendingDestroy_) return;
    if (!c->awoken_) {
        // Set before the call, so a nested activation from inside Awake does not run Awake twice.
        c->awoken_ = true;
        c->Awake();
        // Awake may have switched its own object off; OnEnable then waits for the next activation.
        if (!go->activeInHierarchy()) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        // Listed before OnEnable runs, so if OnEnable disables the component, DeactivateComponent
        // finds the slot and clears it.
        AddToUpdate(c);
        if (!c->started_ && !c->inStartQueue_) {
            c->inStartQueue_ = true;
            startQueue_.push_back(c);
        }
        c->OnEnable();
    }
}

void Runtime::DeactivateComponent(Component* c) {
    // Pairs each OnDisable with an earlier OnEnable; a component that was not enabled gets
    // neither.
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    RemoveFromUpdate(c);
    c->OnDisable();
}

void Runtime::ObjectActivated(GameObject* go) {
    // The size is read again each round because callbacks can add components.
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (buildDepth_ > 0)
            deferred_.push_back(c);
        else
            ActivateComponent(c);
        // A callback may have deactivated the object, in which case the rest must stay asleep.
        if (!go->activeInHierarchy()) return;
    }
}

void Runtime::ObjectDeactivated(GameObject* go) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        // DeactivateComponent leaves routines running, so they are stopped separately.
        StopRoutines(c);
        DeactivateComponent(c);
    }
}

void Runtime::Destroy(GameObject* go) {
    // The flag makes repeated calls harmless: an object enters the queue once, and
    // FlushDestroyQueue frees it at the end of the frame.
    if (!go || go->pendingDestroy_) return;
    go->pendingDestroy_ = true;
    destroyQueue_.emplace_back(go);
}

void Runtime::Destroy(Component* c) {
    if (!c || c->pendingDestroy_) return;
    // Other code here follows a GameObject's transform_ without a null check, so the Transform
    // must last as long as its object.
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("A Transform cannot be destroyed; destroy its GameObject instead", c);
        return;
    }
    c->pendingDestroy_ = true;
    destroyQueue_.emplace_back(c);
}

void Runtime::DestroyImmediate(GameObject* go) {
    // Kills the object and its children before returning; raw pointers to them must not be used
    // afterwards.
    if (go) KillObject(go);
}

void Runtime::FlushDestroyQueue() {
    // OnDestroy can queue further objects, so this repeats until none are left.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& ref : batch) {
            Object* o = ref.get();
            // Already freed, for instance as part of a parent's subtree earlier in the batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                KillObject(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                KillComponent(c, false);
        }
    }
}

void Runtime::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    // Parents go in before their children; KillObject walks the list backwards to free the
    // children first.
    out.push_back(go);
    for (Transform* child : go->transform_->children())
        CollectSubtree(child->gameObject(), out);
}

// Works in three stages: disable the whole subtree, send OnDestroy, then detach and free. The refs
// are checked at each stage because callbacks may already have killed some of the objects.
void Runtime::KillObject(GameObject* go) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    // OnDisable for the whole subtree first, then OnDestroy.
    for (auto& ref : refs) {
        GameObject* o = ref.get();
        if (!o) continue;
        // Marked before any callback on this object, so ActivateComponent refuses to bring its
        // components back up.
        o->pendingDestroy_ = true;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->pendingDestroy_ = true;
            StopRoutines(c);
            DeactivateComponent(c);
        }
    }
    for (auto& ref : refs) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            StopRoutines(c); // OnDisable of a neighbour may have started one
            // A component that did not wake gets no OnDestroy. Clearing the flag first stops a
            // nested kill from sending it twice.
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
    }
    GameObject* top = refs.front().get();
    // A callback has already killed the top object, so there is nothing left to detach.
    if (!top) return;
    if (Transform* parent = top->transform_->parent())
        parent->RemoveChild(top->transform_);
    else if (top->scene_)
        top->scene_->RemoveRoot(top->transform_);
    top->transform_->parent_ = nullptr;
    // Free leaves first; children lists are not needed any more.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* o = it->get();
        if (!o) continue;
        for (auto& c : o->components_) {
            // The update list, start queue and routine states hold raw pointers, and OnDestroy may
            // have added some, so they are cleared before the memory goes.
            RemoveFromUpdate(c.get());
            if (c->routineCount_ > 0) StopRoutines(c.get());
            // Killed before its Start (a scene unloaded in the frame it was made).
            if (c->inStartQueue_) {
                std::erase(startQueue_, c.get());
                c->inStartQueue_ = false;
            }
        }
        o->transform_->children_.clear();
        if (o->scene_) o->scene_->Take(o).reset();
    }
}

void Runtime::KillComponent(Component* c, bool) {
    GameObject* go = c->gameObject_;
    StopRoutines(c);
    DeactivateComponent(c);
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    RemoveFromUpdate(c);
    // OnDestroy may have started a routine.
    StopRoutines(c);
    // A component that dies before its Start must leave the start queue.
    if (c->inStartQueue_) {
        std::erase(startQueue_, c);
        c->inStartQueue_ = false;
    }
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            // Taken out of the list first, so the component is still alive for registry_.Remove
            // and is freed on return, when the list is already consistent.
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            registry_.Remove(c);
            return;
        }
    }
}

void Runtime::MoveSubtree(GameObject* go, Scene& target) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* o : subtree) {
        // Objects already in the target scene, or in none, are left alone.
        if (o->scene_ == &target || !o->scene_) continue;
        target.Adopt(o->scene_->Take(o));
    }
}

void Runtime::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Moves the whole hierarchy from its root, even when `go` is a child deep inside it.
    Transform* root = go->transform_->root();
    GameObject* top = root->gameObject();
    if (top->scene_ == persistent_.get()) return;
    // The old scene is reached through scene_, so this comes before MoveSubtree hands the objects
    // over.
    if (top->scene_) top->scene_->RemoveRoot(root);
    MoveSubtree(top, *persistent_);
    persistent_->AddRoot(root);
}

GameObject* Runtime::Find(std::string_view name) const {
    // The active scene is searched before the persistent one, and the first match wins; inactive
    // objects and those awaiting destruction are passed over.
    for (const Scene* s : {active_.get(), persistent_.get()})
        for (auto& go : s->objects())
            if (go->activeInHierarchy() && !go->pendingDestroy() && go->name() == name) return go.get();
    return nullptr;
}

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    if (buildIndex < 0) return;
    // Registering index 3 first makes four entries; 0 to 2 have no builder, and LoadScene rejects
    // them until they are registered.
    if (static_cast<std::size_t>(buildIndex) >= sceneTable_.size()) sceneTable_.resize(buildIndex + 1);
    sceneTable_[buildIndex] = {std::move(name), std::move(builder)};
}

void Runtime::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings() || !sceneTable_[buildIndex].builder) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    // Only recorded here; ProcessPendingLoad acts on it in the next Step, and a later call before
    // then replaces it.
    pendingLoad_ = buildIndex;
}

void Runtime::LoadScene(const std::string& name) {
    for (std::size_t i = 0; i < sceneTable_.size(); ++i) {
        if (sceneTable_[i].name == name) {
            LoadScene(static_cast<int>(i));
            return;
        }
    }
    Log::Error("Scene '" + name + "' is not in the build");
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings() || !sceneTable_[buildIndex].builder) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        op->done_ = true;
        return op;
    }
    // Building a scene is synchronous here; it is "loaded" and waits for activation.
    op->progress_ = 0.9f;
    // The list keeps a weak pointer, so the caller must hold on to the operation; dropping it
    // cancels the load.
    asyncOps_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name) {
    for (std::size_t i = 0; i < sceneTable_.size(); ++i)
        if (sceneTable_[i].name == name) return LoadSceneAsync(static_cast<int>(i));
    Log::Error("Scene '" + name + "' is not in the build");
    auto op = std::make_shared<AsyncOperation>();
    op->done_ = true;
    return op;
}

void Runtime::ProcessPendingLoad() {
    if (pendingLoad_ >= 0) {
        const int index = pendingLoad_;
        // Cleared before DoLoad, so a LoadScene call from the new scene's builder is kept for the
        // next frame.
        pendingLoad_ = -1;
        DoLoad(index);
    }
    for (std::size_t i = 0; i < asyncOps_.size();) {
        auto op = asyncOps_[i].lock();
        if (!op || op->done_) {
            asyncOps_.erase(asyncOps_.begin() + static_cast<long>(i));
            continue;
        }
        if (op->allowSceneActivation) {
            // Removed before loading, so callbacks find the list without this entry; `op` keeps
            // the operation alive. The index stays put, since the next entry has moved into this
            // place.
            asyncOps_.erase(asyncOps_.begin() + static_cast<long>(i));
            DoLoad(op->buildIndex_);
            op->progress_ = 1.0f;
            op->done_ = true;
            op->completed.Invoke(*op);
            continue;
        }
        ++i;
    }
}

// Replaces the active scene and leaves the persistent one untouched. Systems hear of the unload
// while the old objects still exist.
void Runtime::DoLoad(int buildIndex) {
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnSceneUnloading(*active_);
    const std::vector<Transform*> roots = active_->roots();
    for (Transform* root : roots)
        KillObject(root->gameObject());
    active_ = std::make_unique<Scene>(sceneTable_[buildIndex].name, buildIndex);
    {
        // When this scope closes, Awake and OnEnable run for the new objects, so systems and
        // sceneLoaded listeners meet a scene that is already awake.
        BuildScope scope(*this);
        sceneTable_[buildIndex].builder(*active_);
    }
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnSceneLoaded(*active_);
    sceneLoaded.Invoke(*active_);
}

// ---------------------------------------------------------------- routines

RoutineHandle Runtime::StartRoutine(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    if (owner &&
        (!owner->gameObject_ || !owner->gameObject_->activeInHierarchy() || owner->pendingDestroy_)) {
        Log::Warning("Routine not started: its object is inactive", owner);
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = ++lastRoutineId_;
    state->owner = owner;
    state->root = routine.release();
    state->leaf = state->root;
    state->root.promise().root = state.get();
    RoutineState* raw = state.get();
    if (owner) ++owner->routineCount_;
    routines_.push_back(std::move(state));
    // Copied before Resume, which runs the body up to its first wait. If the routine finishes
    // there, the handle simply matches nothing.
    const RoutineHandle handle{raw->id};
    Resume(*raw);
    return handle;
}

// Continues the innermost coroutine, but judges completion by the root. The old wait is cleared
// first because the next co_await writes a new one.
void Runtime::Resume(RoutineState& state) {
    state.running = true;
    state.wait = {};
    state.leaf.resume();
    state.running = false;
    if (state.stopped || state.root.done()) {
        // The one place where a routine stopped during its own run is destroyed, once control has
        // left its frame.
        if (state.root) state.root.destroy();
        state.root = {};
        if (state.owner) --state.owner->routineCount_;
        state.owner = nullptr;
        routinesDirty_ = true;
    }
}

void Runtime::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& r : routines_) {
        if (r->id != handle.id || !r->root) continue;
        // A running coroutine must not be destroyed, so it is only marked; Resume finishes the
        // job.
        if (r->running) {
            r->stopped = true;
            return;
        }
        r->root.destroy();
        r->root = {};
        if (r->owner) --r->owner->routineCount_;
        r->owner = nullptr;
        routinesDirty_ = true;
        return;
    }
}

void Runtime::StopRoutines(Component* owner) {
    // The count spares components without routines a walk through the whole list.
    if (!owner || owner->routineCount_ <= 0) return;
    for (auto& r : routines_) {
        if (r->owner != owner || !r->root) continue;
        if (r->running) {
            r->stopped = true;
            continue;
        }
        r->root.destroy();
        r->root = {};
        --owner->routineCount_;
        r->owner = nullptr;
        routinesDirty_ = true;
    }
}

std::size_t Runtime::routineCount() const {
    std::size_t n = 0;
    // Leaves out finished entries awaiting cleanup and running ones already marked to stop.
    for (auto& r : routines_)
        n += r->root && !r->stopped;
    return n;
}

bool Runtime::WaitSatisfied(const Routine::Wait& w) const {
    switch (w.kind) {
    case Routine::WaitKind::None:
        return true;
    case Routine::WaitKind::NextFrame:
        return time_.frameCount > w.frame;
    case Routine::WaitKind::GameTime:
        return time_.frameCount > w.frame && time_.time + kTimeEpsilon >= w.deadline;
    case Routine::WaitKind::RealTime:
        return time_.frameCount > w.frame && time_.unscaledTime + kTimeEpsilon >= w.deadline;
    case Routine::WaitKind::Until:
        // The frame test comes first, so the predicate is not called in the frame that began the
        // wait.
        return time_.frameCount > w.frame && w.predicate();
    }
    return true;
}

void Runtime::RunRoutines() {
    // Routines started during this loop have already run to their first wait, so they are left for
    // the next frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* r = routines_[i].get();
        if (!r->root || r->stopped || r->running) continue;
        if (WaitSatisfied(r->wait)) Resume(*r);
    }
    if (routinesDirty_) {
        // States are erased only here, after the loop, so its indexes stay valid.
        std::erase_if(routines_,
                      [](const std::unique_ptr<RoutineState>& r) { return !r->root && !r->running; });
        routinesDirty_ = false;
    }
}

// ---------------------------------------------------------------- messages

template <class F> static void ForEachLiveComponent(Scene& a, Scene& b, F&& f) {
    // Gathers refs before calling anything, so callbacks can change the scenes freely; a component
    // killed by an earlier callback is skipped.
    std::vector<Ref<Component>> all;
    for (Scene* s : {&a, &b})
        for (auto& go : s->objects())
            if (go->activeInHierarchy())
                for (auto& c : go->components())
                    if (c->enabled() && !c->pendingDestroy()) all.emplace_back(c.get());
    for (auto& ref : all)
        if (Component* c = ref.get()) f(c);
}

void Runtime::BroadcastPause(bool paused) {
    ForEachLiveComponent(*active_, *persistent_, [&](Component* c) { c->OnApplicationPause(paused); });
}
void Runtime::BroadcastFocus(bool focused) {
    ForEachLiveComponent(*active_, *persistent_, [&](Component* c) { c->OnApplicationFocus(focused); });
}
void Runtime::BroadcastQuit() {
    // Only sends the message; objects are torn down in the destructor.
    ForEachLiveComponent(*active_, *persistent_, [&](Component* c) { c->OnApplicationQuit(); });
}

} // namespace engine
