#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/chores/ChoresContent.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintableMesh.h"
#include "game/levels/chores/EraseTheBlackboardLevel.h"
#include "game/levels/chores/RefillInk.h"
#include "game/levels/chores/SharpenThePencilLevel.h"

#include <cmath>
#include <memory>

namespace autoplay {
namespace {

// Where the finger goes down for the desk chores: the middle of the desk,
// clear of every button.
engine::Vector2 DeskPoint() {
    return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.45f};
}

bool Holding() {
    return engine::Input::GetMouseButton(0);
}

bool InputPending() {
    return engine::Runtime::Current().GetSystem<engine::InputState>().pendingEventCount() > 0;
}

bool Press() {
    if (Holding() || InputPending()) return true;
    engine::InputFeed::PointerMove(DeskPoint());
    engine::InputFeed::PointerDown(DeskPoint());
    return true;
}

bool Release() {
    if (Holding() && !InputPending()) engine::InputFeed::PointerUp(DeskPoint());
    return true;
}

// What the player has in mind for the object in hand: the pass it is on,
// whether it means to wait for a sharp tip (or a full pen), and since when
// it has been working.
struct Hand {
    const Level* level = nullptr;
    int object = -1;
    bool careful = true;
    double since = -1;

    void Track(const Level* l, int index, AutoPlayer& player, double carefulChance) {
        if (level == l && object == index) return;
        level = l;
        object = index;
        careful = player.Chance() < carefulChance;
        since = -1;
    }
};

// Sharpens as a player watching the tip would: holds, and lets go on a
// moment the tip looks sharp, most of the time; now and then it lets go
// early and sharpens again.
bool SharpenPolicy(Level& level, AutoPlayer& player, Hand& hand) {
    using S = SharpenPencilLevelState;
    auto* chore = dynamic_cast<SharpenThePencilLevel*>(&level);
    if (!chore || chore->levelState == S::Complete || chore->finishing()) return false;
    hand.Track(chore, chore->currentPencilIndex, player, 0.9);
    switch (chore->levelState) {
    case S::Idle:
    case S::PencilPicked:
    case S::PencilGoingToSharpen:
        return Press();
    case S::PencilRemoving:
        return true; // a touch now would send it back in before it is judged
    case S::PencilRemoved:
        if (SharpenThePencilLevel::Judge(chore->currentTip()) == SharpenThePencilLevel::Verdict::Perfect)
            return Release();
        hand.since = -1;
        hand.careful = true; // the second try waits for the sharp tip
        return Press();
    case S::PencilSharpening: {
        const double now = engine::Time::unscaledTime();
        if (hand.since < 0) hand.since = now;
        if (now - hand.since < 0.5) return true;
        const bool sharp =
            SharpenThePencilLevel::Judge(chore->currentTip()) == SharpenThePencilLevel::Verdict::Perfect;
        return sharp || !hand.careful ? Release() : true;
    }
    default:
        return false;
    }
}

// Fills each pen to the top, mostly in one go; sometimes it lets go early
// and goes back to the bottle.
bool RefillPolicy(Level& level, AutoPlayer& player, Hand& hand) {
    using S = RefillInkLevelState;
    auto* chore = dynamic_cast<RefillInk*>(&level);
    if (!chore || chore->levelState == S::Complete || chore->finishing()) return false;
    hand.Track(chore, chore->currentPenIndex, player, 0.8);
    const bool full = chore->CurrentPen().fillAmount >= 1;
    switch (chore->levelState) {
    case S::Idle:
    case S::PenPicked:
    case S::PenGoingToFill:
        return Press();
    case S::PenRemoving:
        return full ? Release() : true;
    case S::PenRemoved:
        if (full) return Release();
        hand.careful = true;
        hand.since = -1;
        return Press();
    case S::PenFilling: {
        const double now = engine::Time::unscaledTime();
        if (hand.since < 0) hand.since = now;
        return !hand.careful && now - hand.since > 0.4 ? Release() : true;
    }
    default:
        return false;
    }
}

// Presses the start button, then wipes the board in rows, left to right and
// back, each pass between the last one's rows.
struct Wipes {
    const Level* level = nullptr;
    int passes = 0;
};

bool BoardPolicy(Level& level, AutoPlayer& player, Wipes& wipes) {
    auto* chore = dynamic_cast<EraseTheBlackboardLevel*>(&level);
    if (!chore || chore->cleaned()) return false;
    if (wipes.level != chore) wipes = {chore, 0};
    if (player.TapNamed(content::chores::names::CleanTheBoard)) return true;
    if (!chore->canClean || !chore->cam || !chore->boardMeshRenderer || InputPending()) return false;
    const engine::Transform* board = chore->boardMeshRenderer->transform();
    const engine::Vector3 half = board->lossyScale() * 0.5f;
    auto onScreen = [&](float u, float v) {
        const engine::Vector3 world = board->position() + board->right() * ((u - 0.5f) * 2 * half.x) +
                                      board->up() * ((v - 0.5f) * 2 * half.y);
        const engine::Vector3 s = chore->cam->WorldToScreenPoint(world);
        return engine::Vector2(s.x, s.y);
    };
    // Rows a little closer than the duster is tall, so they overlap.
    const float aspect = half.x / std::max(half.y, 1e-4f);
    const auto* brush = chore->duster ? chore->duster->GetComponent<engine::EraseBrush>() : nullptr;
    const float radiusV = (brush ? brush->radius : 0.05f) * aspect;
    const int rows = std::max(2, static_cast<int>(std::ceil(1.0f / (1.4f * radiusV))));
    const float offset = (wipes.passes % 2) * 0.5f / rows;
    ++wipes.passes;
    constexpr int kStepsPerRow = 18;
    constexpr int kDwell = 5;
    bool first = true;
    for (int r = 0; r < rows; ++r) {
        const float v = 1 - (r + 0.5f) / rows - offset;
        const bool rightwards = r % 2 == 0;
        // A few frames still at each end, so the duster (which trails the
        // finger) reaches the board's edge before the row turns.
        for (int k = 0; k <= kStepsPerRow + kDwell; ++k) {
            const float t = static_cast<float>(std::min(k, kStepsPerRow)) / kStepsPerRow;
            const float u = 0.03f + 0.94f * (rightwards ? t : 1 - t);
            const engine::Vector2 p = onScreen(u, std::clamp(v, 0.03f, 0.97f));
            if (first) {
                engine::InputFeed::PointerMove(p);
                engine::InputFeed::PointerDown(p);
                // The duster comes over from where it last stopped before the first row starts.
                for (int wait = 0; wait < 12; ++wait) {
                    engine::InputFeed::NextFrame();
                    engine::InputFeed::PointerMove(p);
                }
                first = false;
            } else {
                engine::InputFeed::NextFrame();
                engine::InputFeed::PointerMove(p);
            }
        }
    }
    engine::InputFeed::NextFrame();
    engine::InputFeed::PointerUp(onScreen(0.5f, 0.5f));
    return true;
}

} // namespace

void RegisterChorePolicies() {
    auto sharpen = std::make_shared<Hand>();
    Policies::Register(LevelType::SharpenThePencil, [sharpen](Level& level, AutoPlayer& player) {
        return SharpenPolicy(level, player, *sharpen);
    });
    auto refill = std::make_shared<Hand>();
    Policies::Register(LevelType::RefillInk, [refill](Level& level, AutoPlayer& player) {
        return RefillPolicy(level, player, *refill);
    });
    auto wipes = std::make_shared<Wipes>();
    Policies::Register(LevelType::CleanTheBoard, [wipes](Level& level, AutoPlayer& player) {
        return BoardPolicy(level, player, *wipes);
    });
}

} // namespace autoplay
