#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/discipline/DisciplineContent.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/discipline/cheater/CheaterStudent.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevel.h"
#include "game/levels/discipline/cheater/LookAroundCam.h"
#include "game/levels/discipline/hall/MonitorTheHallLevel.h"
#include "game/levels/discipline/tools/FireExtinguisher.h"
#include "game/levels/discipline/tools/StunGun.h"

#include <cmath>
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

// Where a world point shows on the screen; none behind the camera or off screen.
std::optional<Vector2> OnScreen(const Vector3& world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    const Vector3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > cam->pixelWidth() || s.y > cam->pixelHeight())
        return std::nullopt;
    return Vector2(s.x, s.y);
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
    const auto at = OnScreen(box ? box->bounds().center : cheater->transform()->position());
    if (!at) {
        // Off screen: turn towards it by its side of the room.
        Drag({cheater->transform()->position().x > 0 ? -120.0f : 120.0f, 0});
        return true;
    }
    const Vector2 off = *at - ReticleAt(look->reticle);
    if (std::hypot(off.x, off.y) < 28) return false; // on target: hold still while the bar fills
    Drag(DragToward(*at, ReticleAt(look->reticle), look->sensitivity));
    return true;
}

} // namespace

void RegisterDisciplinePolicies() {
    Policies::Register(LevelType::MonitorTheHall, MonitorTheHallPolicy);
    Policies::Register(LevelType::FindTheCheater, FindTheCheaterPolicy);
}

} // namespace autoplay
