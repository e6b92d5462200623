/*
 * Sends a character around random points in an endless coroutine: pick a target, walk until close
 * or stuck, then idle for a random time. The coroutine runs from OnEnable to OnDisable, which also
 * drops the path and the walking flag, since the loop can be cut off in mid-walk. The agent is
 * tested again around each wait because it may be switched off between frames.
 */
#include "idle/AIWander.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"

void AIWander::Awake() {
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (!targetPositions.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(targetPositions.size()));
        if (engine::Transform* t = targetPositions[static_cast<std::size_t>(i)].get()) {
            // An enabled agent tracks its own place on the mesh, so it is warped; writing only the
            // transform could leave the two apart.
            if (agent && agent->enabled())
                agent->Warp(t->position());
            else
                transform()->SetPosition(t->position());
        }
    }
}

void AIWander::OnEnable() {
    // The handle guards against a second loop; OnDisable clears it so that the next enable can
    // start one.
    if (!wanderRoutine) wanderRoutine = StartCoroutine(Wander());
}

void AIWander::OnDisable() {
    StopCoroutine(wanderRoutine);
    wanderRoutine = {};
    if (agent && agent->isActiveAndEnabled() && agent->isOnNavMesh()) agent->ResetPath();
    SetWalking(false);
}

void AIWander::SetWalking(bool on) {
    if (animator && animator->HasParameter(engine::StringToHash("isWalking")))
        animator->SetBool("isWalking", on);
}

engine::Transform* AIWander::PickTarget() const {
    if (targetPositions.empty()) return nullptr;
    engine::Transform* pick = nullptr;
    // The limit matters when no point is far enough. With a single point 0.1 away and
    // arrivalDistance 0.3, all ten tries fail and that point is returned; Wander then skips its
    // walking loop and idles. A null entry on the last try gives null.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int i = engine::Random::Range(0, static_cast<int>(targetPositions.size()));
        pick = targetPositions[static_cast<std::size_t>(i)].get();
        if (pick && glm::length(pick->position() - transform()->position()) >= arrivalDistance) return pick;
    }
    return pick;
}

engine::Routine AIWander::Wander() {
    for (;;) {
        engine::Transform* target = PickTarget();
        if (!target) {
            // Waiting here is essential: continuing at once would spin forever without yielding a
            // frame.
            co_await engine::wait::Seconds(engine::Random::Range(idleTimeMin, idleTimeMax));
            continue;
        }
        // Held as a Ref because the point may be destroyed during the walk, which then ends the
        // loop below.
        const engine::Ref<engine::Transform> goal(target);
        if (agent && agent->isActiveAndEnabled()) agent->SetDestination(goal->position());
        SetWalking(true);
        while (goal && glm::length(goal->position() - transform()->position()) > arrivalDistance) {
            if (!agent || !agent->isActiveAndEnabled()) break;
            // Stopped short of an unreachable point: that is as far as it goes.
            if (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance()) break;
            co_await engine::wait::NextFrame();
        }
        if (agent && agent->isActiveAndEnabled() && agent->isOnNavMesh()) agent->ResetPath();
        SetWalking(false);
        co_await engine::wait::Seconds(engine::Random::Range(idleTimeMin, idleTimeMax));
    }
}
