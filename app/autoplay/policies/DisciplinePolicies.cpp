#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/discipline/DisciplineContent.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/discipline/breakfight/BreakTheFightLevel.h"
#include "game/levels/discipline/breakfight/FightingStudent.h"
#include "game/levels/discipline/cheater/CheaterStudent.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevel.h"
#include "game/levels/discipline/cheater/LookAroundCam.h"
#include "game/levels/discipline/hall/MonitorTheHallLevel.h"
#include "game/levels/discipline/spotfight/FightStudentPair.h"
#include "game/levels/discipline/spotfight/SpotTheFightingLevel.h"
#include "game/levels/discipline/tools/FireExtinguisher.h"
#include "game/levels/discipline/tools/MultiAimFireExtinguisher.h"
#include "game/levels/discipline/tools/StunGun.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace autoplay {
namespace {

namespace names = content::discipline::names;
using engine::Vector2;
using engine::Vector3;

// Input queued earlier (a drag, a held spray) is still being played out.
bool FingerBusy() {
    return engine::Runtime::Current().GetSystem<engine::InputState>().pendingEventCount() > 0;
}

// Where a world point falls on the screen's plane (off its edges too); none behind the camera.
std::optional<Vector2> Projected(const Vector3& world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    const Vector3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0) return std::nullopt;
    return Vector2(s.x, s.y);
}

// Where a world point shows on the screen; none behind the camera or off screen.
std::optional<Vector2> OnScreen(const Vector3& world) {
    engine::Camera* cam = engine::Camera::main();
    const auto p = Projected(world);
    if (!cam || !p || p->x < 0 || p->y < 0 || p->x > cam->pixelWidth() || p->y > cam->pixelHeight())
        return std::nullopt;
    return p;
}

// The drag (in pixels) that turns a rig of `sensitivity` degrees per pixel so
// that `target` comes under `aim`: screen pixels to degrees by the lens.
Vector2 DragToward(Vector2 target, Vector2 aim, float sensitivity) {
    engine::Camera* cam = engine::Camera::main();
    const float pxPerDegree = cam ? static_cast<float>(cam->pixelHeight()) / cam->fieldOfView() : 16.0f;
    return (target - aim) / (pxPerDegree * sensitivity);
}

// A finger dragged by `by` from low in the middle of the screen, one step a frame, then lifted.
void Drag(Vector2 by, int steps = 8) {
    engine::Camera* cam = engine::Camera::main();
    const Vector2 from(cam ? cam->pixelWidth() * 0.5f : 540.0f, cam ? cam->pixelHeight() * 0.35f : 600.0f);
    engine::InputFeed::Drag(from, from + by, steps);
}

// A finger pressed and held still for `frames` frames.
void Hold(int frames) {
    engine::Camera* cam = engine::Camera::main();
    const Vector2 at(cam ? cam->pixelWidth() * 0.5f : 540.0f, cam ? cam->pixelHeight() * 0.35f : 600.0f);
    engine::InputFeed::PointerMove(at);
    engine::InputFeed::PointerDown(at);
    for (int i = 0; i < frames; ++i) {
        engine::InputFeed::NextFrame();
        engine::InputFeed::PointerMove(at);
    }
    engine::InputFeed::NextFrame();
    engine::InputFeed::PointerUp(at);
}

Vector2 ReticleAt(const engine::Ref<engine::RectTransform>& reticle) {
    return reticle ? reticle->screenRect().center() : Vector2(0);
}

// Aims the tool in hand at the bully and stuns it (a release fires) or holds the spray on it.
bool UseTool(MonitorTheHallLevel& hall) {
    HallStudents* target = hall.currentStudent();
    if (!target) return false;
    const auto at = OnScreen(target->transform()->position() + Vector3(0, 0.8f, 0));
    if (StunGun* gun = hall.stunGun.get(); gun && gun->enabled()) {
        if (gun->stunned || !at) return false;
        const Vector2 off = *at - ReticleAt(gun->reticle);
        if (std::hypot(off.x, off.y) < 14) {
            engine::InputFeed::Tap(ReticleAt(gun->reticle));
        } else {
            Drag(DragToward(*at, ReticleAt(gun->reticle), gun->sensitivity));
        }
        return true;
    }
    if (FireExtinguisher* foam = hall.fireExtinguisher.get(); foam && foam->enabled() && at) {
        const Vector2 off = *at - ReticleAt(foam->reticle);
        if (std::hypot(off.x, off.y) < 18)
            Hold(75); // a little over a second of spray fills the bar
        else
            Drag(DragToward(*at, ReticleAt(foam->reticle), foam->sensitivity));
        return true;
    }
    return false;
}

// Watches the hall: calls a marked pupil over by tapping it, judges its task
// list mostly right, and at the bully now and then takes up a tool.
bool MonitorTheHallPolicy(Level& level, AutoPlayer& player) {
    auto* hall = dynamic_cast<MonitorTheHallLevel*>(&level);
    if (!hall || hall->finished() || FingerBusy()) return false;
    if (!hall->started()) return player.TapNamed(names::HallStart);
    if (hall->toolInHand()) return UseTool(*hall);
    if (hall->selecting()) {
        std::vector<HallStudents*> marked;
        for (auto& s : hall->selectableStudents)
            if (s && s->arrowShowing()) marked.push_back(s.get());
        if (marked.empty()) return false;
        const auto pick = static_cast<std::size_t>(player.Chance() * static_cast<double>(marked.size()));
        HallStudents* s = marked[std::min(pick, marked.size() - 1)];
        const auto at = OnScreen(s->transform()->position() + Vector3(0, 0.8f, 0));
        if (!at || hall->StudentAt(*at) != s) return false;
        engine::InputFeed::Tap(*at);
        return true;
    }
    if (!hall->deciding() || !hall->selectedStudent) return false;
    const bool right = player.Chance() < player.accuracy;
    const bool bully = hall->selectedStudent->type == HallStudentType::Bully;
    const bool punish = bully ? right : right != hall->AllCorrect();
    if (!punish) return player.TapNamed(names::LetGo);
    const double c = player.Chance();
    if (bully && c < 0.3) return player.TapNamed(names::StunGun);
    if (bully && c < 0.6) return player.TapNamed(names::Foam);
    const char* choice = c < 0.7 ? names::Office : c < 0.85 ? names::Scale : names::Slap;
    return player.TapNamed(choice) || player.TapNamed(names::Office);
}

// Starts the exam watch, then turns the view to whoever leans over to copy
// and holds the reticle on the cheater until the catch bar fills.
bool FindTheCheaterPolicy(Level& level, AutoPlayer& player) {
    auto* exam = dynamic_cast<FindTheCheaterLevel*>(&level);
    if (!exam || exam->finished() || FingerBusy()) return false;
    if (!exam->hunting()) return player.TapNamed(names::FindCheaters);
    CheaterStudent* cheater = exam->currentCheater.get();
    LookAroundCam* look = exam->standingCam ? exam->standingCam->GetComponent<LookAroundCam>() : nullptr;
    if (!cheater || !cheater->isCheating || !look || !cheater->detectCollider) return false;
    const auto* box = cheater->detectCollider->GetComponent<engine::Collider>();
    // On target (or just lost it): hold still while the bar fills or the lock passes.
    if (look->onTarget() || !look->canDetect) return false;
    // Off the screen's edges the projection still says which way to turn.
    const auto at = Projected(box ? box->bounds().center : cheater->transform()->position());
    if (!at) {
        Drag({300, 0}); // behind the view: turn round
        return true;
    }
    const Vector2 off = *at - ReticleAt(look->reticle);
    if (std::hypot(off.x, off.y) < 8) return false;
    Drag(DragToward(*at, ReticleAt(look->reticle), look->sensitivity));
    return true;
}

// Starts the break watch, then drags the spotlight onto whichever pair fights.
bool SpotTheFightingPolicy(Level& level, AutoPlayer& player) {
    auto* yard = dynamic_cast<SpotTheFightingLevel*>(&level);
    if (!yard || yard->finished() || FingerBusy()) return false;
    if (!yard->spotting()) return player.TapNamed(names::SpotStart);
    FightStudentPair* pair = yard->currentPair.get();
    if (!pair || !pair->isFighting || !yard->spotlight) return false;
    const Vector3 gap = pair->transform()->position() - yard->spotlight->position();
    if (std::hypot(gap.x, gap.z) < 0.3f) return false;
    // World units per pixel of drag in one frame of this length.
    const float dt = engine::Time::deltaTime() > 0 ? engine::Time::deltaTime() : 1.0f / 60.0f;
    const float perPixel = yard->spotLightSenstivity * std::clamp(yard->lerpVal * dt, 0.0f, 1.0f);
    if (perPixel <= 0) return false;
    Vector2 drag(gap.x / perPixel, gap.z / perPixel);
    const float length = std::hypot(drag.x, drag.y);
    if (length > 700) drag *= 700 / length; // a finger's sweep at a time
    Drag(drag, 12);
    return true;
}

// A screen point on `fighter` whose ray from the camera reaches it first, if any.
std::optional<Vector2> VisiblePoint(FightingStudent& fighter) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    const Vector3 right = cam->transform()->right();
    for (float height : {0.9f, 1.25f, 0.6f})
        for (float side : {0.0f, -0.22f, 0.22f}) {
            const auto at = OnScreen(fighter.transform()->position() + Vector3(0, height, 0) + right * side);
            if (!at) continue;
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(cam->ScreenPointToRay(*at), hit) && hit.collider &&
                hit.collider->gameObject()->GetComponentInParent<FightingStudent>() == &fighter)
                return at;
        }
    return std::nullopt;
}

// The way chosen for this fight: spraying (now and then) or tapping.
struct BreakChoice {
    const Level* level = nullptr;
    bool spray = false;
};

// Starts, then taps Break it up as fast as a keen player, or now and then
// sprays every fighter in turn until each one's bar is full.
bool BreakTheFightPolicy(Level& level, AutoPlayer& player, BreakChoice& choice) {
    auto* fight = dynamic_cast<BreakTheFightLevel*>(&level);
    if (!fight || fight->ended() || FingerBusy()) return false;
    if (!fight->started()) return player.TapNamed(names::BreakStart);
    if (choice.level != &level) choice = {&level, player.Chance() < 0.3};
    if (fight->choosing()) {
        // Spray is tried once: if its ad does not come (no fill, "Try Later"), the choice is still up
        // and the player breaks the fight up by tapping, as a player would.
        const bool spray = choice.spray;
        choice.spray = false;
        return player.TapNamed(spray ? names::Spray : names::BreakItUp);
    }
    MultiAimFireExtinguisher* foam = fight->fireExtinguisher.get();
    if (!fight->spraying() || !foam || !foam->enabled()) return false;
    for (auto& s : fight->students) {
        if (!s || s->isComplete) continue;
        // A point of this fighter that the spray can reach (not behind another one).
        const auto at = VisiblePoint(*s);
        if (!at) continue;
        const Vector2 off = *at - ReticleAt(foam->reticle);
        if (std::hypot(off.x, off.y) < 18)
            Hold(80);
        else
            Drag(DragToward(*at, ReticleAt(foam->reticle), foam->sensitivity));
        return true;
    }
    return false;
}

} // namespace

void RegisterDisciplinePolicies() {
    Policies::Register(LevelType::MonitorTheHall, MonitorTheHallPolicy);
    Policies::Register(LevelType::FindTheCheater, FindTheCheaterPolicy);
    Policies::Register(LevelType::SpotTheFighting, SpotTheFightingPolicy);
    auto choice = std::make_shared<BreakChoice>();
    Policies::Register(LevelType::BreakTheFight, [choice](Level& level, AutoPlayer& player) {
        return BreakTheFightPolicy(level, player, *choice);
    });
}

} // namespace autoplay
