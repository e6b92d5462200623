#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/sorting/SortingContent.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/levels/sorting/SortTheBooksLevel.h"
#include "game/levels/sorting/SortTheGeometryBox.h"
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

bool BooksPolicy(Level& level, AutoPlayer& player) {
    auto* books = dynamic_cast<SortTheBooksLevel*>(&level);
    if (!books || books->ending()) return false;
    if (!books->started()) return player.TapNamed(names::SortBooks);
    Book* book = books->currentBook.get();
    // The book can be taken once it has grown in (or landed back).
    if (Busy() || books->currentBookInHand || !book || !book->coll || !book->coll->enabled()) return false;
    const Shelf* right = books->ShelfFor(*book);
    const Shelf* target = right;
    engine::Vector3 drop = book->transform()->position() + engine::Vector3(0.6f, 0.2f, 0);
    if (player.Chance() >= kRightDrop) {
        std::vector<const Shelf*> all;
        for (const auto& s : books->shelves)
            all.push_back(s.get());
        target = OtherThan(all, right, player);
    }
    if (target) drop = target->transform()->position() + engine::Vector3(-0.1f, 0.15f, -0.1f);
    DragTo(OnScreen(book->transform()->position()), OnScreen(drop));
    return true;
}

bool GeometryPolicy(Level& level, AutoPlayer& player) {
    auto* box = dynamic_cast<SortTheGeometryBox*>(&level);
    if (!box || box->ending()) return false;
    if (!box->started()) return player.TapNamed(names::OpenBox);
    if (Busy() || box->currentItemInHand || !box->pickedItemPos || !box->dragCollider) return false;
    GeometryItem* item = nullptr;
    for (const auto& it : box->geometryItems)
        if (it && it->interactable && !it->placed && !it->automatic) {
            item = it.get();
            break;
        }
    engine::Camera* cam = SortingLevel::RayCamera();
    if (!item || !item->outline || !cam) return false;
    // The slot is tested along the view from the held item, so the finger
    // aims where the item must hang for that line to meet its slot.
    engine::Vector3 slot = item->outline->transform()->position();
    if (player.Chance() >= kRightDrop)
        slot += engine::Vector3(player.Chance() < 0.5 ? 0.35f : -0.35f, 0, -0.3f);
    const engine::Vector3 f = cam->transform()->forward();
    const float pickY = box->pickedItemPos->position().y;
    const engine::Vector3 hang = f.y < -0.01f ? slot - f * ((pickY - slot.y) / -f.y) : slot;
    const engine::Vector3 aim(hang.x, box->dragCollider->transform()->position().y, hang.z);
    DragTo(OnScreen(item->transform()->position()), OnScreen(aim));
    return true;
}

} // namespace

void RegisterSortingPolicies() {
    Policies::Register(LevelType::BookSorting, BooksPolicy);
    Policies::Register(LevelType::LibraryDuty, BooksPolicy);
    Policies::Register(LevelType::GeometryBoxSorting, GeometryPolicy);
    Policies::Register(LevelType::SortThePencils, PencilsPolicy);
    Policies::Register(LevelType::SortTheCrayons, PencilsPolicy);
}

} // namespace autoplay
