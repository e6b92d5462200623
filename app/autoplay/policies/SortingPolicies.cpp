#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/sorting/SortingContent.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/levels/sorting/SortThePencils.h"

#include <vector>

namespace autoplay {
namespace {

namespace names = content::sorting::names;

// Chance that a drag goes to the right place; the rest go to a wrong one
// (another target, or nowhere), as a hurried player's would.
constexpr double kRightDrop = 0.85;

// A drag still being fed (or a piece still in the hand) waits for its end.
bool Busy() {
    return engine::Runtime::Current().GetSystem<engine::InputState>().pendingEventCount() > 0;
}

engine::Vector2 OnScreen(const engine::Vector3& world) {
    engine::Camera* cam = SortingLevel::RayCamera();
    if (!cam) return {0, 0};
    const engine::Vector3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y};
}

// Press on `from`, move to `to` over a few frames, hold there while the
// piece catches up with the finger, release.
void DragTo(engine::Vector2 from, engine::Vector2 to) {
    constexpr int kMoveFrames = 14;
    constexpr int kHoldFrames = 24;
    engine::InputFeed::PointerMove(from);
    engine::InputFeed::PointerDown(from);
    for (int k = 1; k <= kMoveFrames; ++k) {
        engine::InputFeed::NextFrame();
        engine::InputFeed::PointerMove(from + (to - from) * (static_cast<float>(k) / kMoveFrames));
    }
    for (int k = 0; k < kHoldFrames; ++k)
        engine::InputFeed::NextFrame();
    engine::InputFeed::PointerUp(to);
}

// Where a wrong drag ends: another of the targets, or nowhere in particular.
template <class T> const T* OtherThan(const std::vector<const T*>& all, const T* right, AutoPlayer& player) {
    std::vector<const T*> others;
    for (const T* t : all)
        if (t && t != right) others.push_back(t);
    if (others.empty() || player.Chance() < 0.3) return nullptr;
    return others[static_cast<std::size_t>(player.Chance() * static_cast<double>(others.size())) %
                  others.size()];
}

bool PencilsPolicy(Level& level, AutoPlayer& player) {
    auto* pencils = dynamic_cast<SortThePencils*>(&level);
    if (!pencils || pencils->ending()) return false;
    if (!pencils->arranged()) return player.TapNamed(names::ArrangePencils);
    if (Busy() || pencils->currentPencilInHand) return false;
    SortingPencil* loose = nullptr;
    for (const auto& p : pencils->spawnedPencils())
        if (p && p->interactable) {
            loose = p.get();
            break;
        }
    if (!loose) return false;
    const PencilHolder* right = pencils->HolderFor(loose->type);
    const PencilHolder* target = right;
    engine::Vector3 drop = loose->transform()->position() + engine::Vector3(0.5f, 0.6f, 0);
    if (player.Chance() >= kRightDrop) {
        std::vector<const PencilHolder*> all;
        for (const auto& h : pencils->pencilHolders)
            all.push_back(h.get());
        target = OtherThan(all, right, player);
    }
    if (target) drop = target->transform()->position() + engine::Vector3(0, 0.2f, 0);
    DragTo(OnScreen(loose->transform()->position()), OnScreen(drop));
    return true;
}

} // namespace

void RegisterSortingPolicies() {
    Policies::Register(LevelType::SortThePencils, PencilsPolicy);
    Policies::Register(LevelType::SortTheCrayons, PencilsPolicy);
}

} // namespace autoplay
