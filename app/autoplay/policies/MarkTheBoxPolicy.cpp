#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/lessons/markbox/MarkTheBoxContent.h"
#include "engine/core/GameObject.h"
#include "game/levels/lessons/markbox/MarkTheBoxLevel.h"
#include "game/levels/lessons/markbox/TestPaper.h"

namespace autoplay {
namespace {

namespace names = content::lessons::markbox::names;

bool Showing(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

// Marks papers mostly right, now and then a slip (seeded), following the
// tutorial's hints while they show.
bool MarkTheBoxPolicy(Level& level, AutoPlayer& player) {
    auto* lesson = dynamic_cast<MarkTheBoxLevel*>(&level);
    if (!lesson || lesson->finished()) return false;
    if (Showing(lesson->continuePanel))
        return player.TapNamed(player.Chance() < 0.85 ? names::ContinueButton : names::EndClassButton);
    if (!lesson->started()) return player.TapNamed(names::TapToStartButton);
    TestPaper* paper = lesson->testPaper.get();
    if (!paper || !paper->marking()) return false;
    const int i = paper->currentMark;
    if (i < 0 || i >= paper->boxCount()) return false;
    const bool isCorrect = paper->testData.testSheetAnswers[i].isCorrect;
    // A tutorial hint shows only the button it points at.
    if (Showing(lesson->rightTutorial) || Showing(lesson->wrongTutorial))
        return player.TapNamed(isCorrect ? names::RightButton : names::WrongButton);
    const bool judgeRight = player.Chance() < player.accuracy;
    return player.TapNamed(judgeRight == isCorrect ? names::RightButton : names::WrongButton);
}

} // namespace

void RegisterMarkTheBoxPolicy() {
    Policies::Register(LevelType::MarkTheBox, MarkTheBoxPolicy);
}

} // namespace autoplay
