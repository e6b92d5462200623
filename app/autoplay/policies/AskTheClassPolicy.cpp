/*
 * Plays the ask-the-class lesson for the automatic player, with at most one tap per call. The
 * policy keeps no state between calls: it reads the lesson's panels and flags afresh, and the
 * first stage that matches decides the tap. An open break panel therefore goes before asking,
 * judging or picking.
 */
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/lessons/askclass/AskTheClassContent.h"
#include "engine/core/GameObject.h"
#include "game/levels/lessons/askclass/AskTheClassLevel.h"
#include "game/levels/lessons/askclass/AskTheClassStudent.h"

#include <vector>

namespace autoplay {
namespace {

namespace names = content::lessons::askclass::names;
using content::lessons::askclass::TapSeat;

// Asks, picks a raised hand at random (tapping the pupil on screen), judges
// mostly right and mostly carries on at the break.
bool AskTheClassPolicy(Level& level, AutoPlayer& player) {
    auto* lesson = dynamic_cast<AskTheClassLevel*>(&level);
    if (!lesson || lesson->finished()) return false;
    if (lesson->continuePanel && lesson->continuePanel->activeInHierarchy())
        return player.TapNamed(player.Chance() < 0.85 ? names::ContinueButton : names::EndClassButton);
    if (lesson->askTheClassQuestionButton && lesson->askTheClassQuestionButton->activeInHierarchy())
        return player.TapNamed(names::AskButton);
    if (lesson->canGiveAnswer && lesson->currentPickedStudent) {
        const auto& answer = lesson->currentPickedStudent->answer;
        // A picked pupil without an answer counts as wrong.
        const bool isCorrect = answer && answer->isCorrect;
        const bool judgeRight = player.Chance() < player.accuracy;
        // A wrong answer judged well gives true == false, so WrongButton; misjudged, it gives
        // false == false, so RightButton.
        return player.TapNamed(judgeRight == isCorrect ? names::RightButton : names::WrongButton);
    }
    if (lesson->canPickStudent) {
        std::vector<AskTheClassStudent*> raised;
        for (auto& s : lesson->students)
            if (s && s->HandRaised) raised.push_back(s.get());
        if (raised.empty()) return false;
        const auto pick = static_cast<std::size_t>(player.Chance() * static_cast<double>(raised.size()));
        // With 3 hands up, a draw of 0.5 gives 1.5, cut to index 1; the bound keeps the index
        // inside the list.
        return TapSeat(*raised[pick < raised.size() ? pick : raised.size() - 1]);
    }
    return false;
}

} // namespace

void RegisterAskTheClassPolicy() {
    Policies::Register(LevelType::AskTheClass, AskTheClassPolicy);
}

} // namespace autoplay
