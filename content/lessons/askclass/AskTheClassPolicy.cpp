/*
 * Plays the lesson for the automatic player, making at most one tap per call. Play reads the
 * level's state in a fixed order: the break panel, the ask button, an answer to judge, then a
 * raised hand to pick. Buttons are tapped by name, pupils through TapSeat because they stand in
 * the 3D scene. A false result means nothing was tapped this time.
 */
#include "content/lessons/askclass/AskTheClassPolicy.h"

#include "app/autoplay/AutoPlayer.h"
#include "content/lessons/askclass/AskTheClassContent.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/levels/lessons/askclass/AskTheClassLevel.h"
#include "game/levels/lessons/askclass/AskTheClassStudent.h"

#include <vector>

namespace content::lessons::askclass {

bool TapSeat(AskTheClassStudent& seat) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    // The head first: a pupil in the back row shows above the one in front.
    for (float height : {1.3f, 1.0f, 0.6f}) {
        const engine::Vector3 screen =
            camera->WorldToScreenPoint(seat.transform()->position() + engine::Vector3(0, height, 0));
        if (screen.z <= 0) continue;
        const engine::Vector2 point(screen.x, screen.y);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(camera->ScreenPointToRay(point), hit) || !hit.collider) continue;
        if (hit.collider->gameObject()->GetComponentInParent<AskTheClassStudent>() != &seat) continue;
        engine::InputFeed::PointerMove(point);
        engine::InputFeed::Tap(point);
        return true;
    }
    return false;
}

namespace {

bool Play(Level& level, autoplay::AutoPlayer& player) {
    auto* lesson = dynamic_cast<AskTheClassLevel*>(&level);
    if (!lesson || lesson->finished()) return false;
    if (lesson->continuePanel && lesson->continuePanel->activeInHierarchy())
        return player.TapNamed(player.Chance() < 0.85 ? names::ContinueButton : names::EndClassButton);
    if (lesson->askTheClassQuestionButton && lesson->askTheClassQuestionButton->activeInHierarchy())
        return player.TapNamed(names::AskButton);
    if (lesson->canGiveAnswer && lesson->currentPickedStudent) {
        const auto& answer = lesson->currentPickedStudent->answer;
        // A missing answer counts as a wrong one.
        const bool isCorrect = answer && answer->isCorrect;
        const bool judgeRight = player.Chance() < player.accuracy;
        // Comparing the two flags picks the button: a wrong answer judged badly gives false ==
        // false, so Right is tapped, which is the mistake intended.
        return player.TapNamed(judgeRight == isCorrect ? names::RightButton : names::WrongButton);
    }
    if (lesson->canPickStudent) {
        std::vector<AskTheClassStudent*> raised;
        for (auto& s : lesson->students)
            if (s && s->HandRaised) raised.push_back(s.get());
        if (raised.empty()) return false;
        const auto pick = static_cast<std::size_t>(player.Chance() * static_cast<double>(raised.size()));
        // With three hands up, a draw of 0.5 gives index 1; a draw of 1.0 would give 3, so it
        // falls back to the last pupil.
        return TapSeat(*raised[pick < raised.size() ? pick : raised.size() - 1]);
    }
    return false;
}

} // namespace

void RegisterAskTheClassPolicy() {
    // Registers once; a later call finds the policy and leaves it in place.
    if (!autoplay::Policies::Find(LevelType::AskTheClass))
        autoplay::Policies::Register(LevelType::AskTheClass, Play);
}

} // namespace content::lessons::askclass
