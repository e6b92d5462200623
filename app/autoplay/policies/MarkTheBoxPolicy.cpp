#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/lessons/markbox/MarkTheBoxContent.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/lessons/gesture/GestureRecognition.h"
#include "game/levels/lessons/markbox/MarkImage.h"
#include "game/levels/lessons/markbox/MarkTheBoxLevel.h"
#include "game/levels/lessons/markbox/TestPaper.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace autoplay {
namespace {

namespace names = content::lessons::markbox::names;

bool Showing(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

// Strokes through these points (in box heights from the box's middle, y up),
// fed one point a frame as a finger would draw them.
void DrawOn(const engine::Rect& box, std::initializer_list<std::vector<engine::Vector2>> strokes) {
    const engine::Vector2 middle = box.center();
    auto at = [&](engine::Vector2 p) { return middle + p * box.height; };
    constexpr int kStepsPerSegment = 4;
    for (const std::vector<engine::Vector2>& stroke : strokes) {
        engine::InputFeed::PointerMove(at(stroke.front()));
        engine::InputFeed::PointerDown(at(stroke.front()));
        for (std::size_t i = 1; i < stroke.size(); ++i)
            for (int k = 1; k <= kStepsPerSegment; ++k) {
                engine::InputFeed::NextFrame();
                const float t = static_cast<float>(k) / kStepsPerSegment;
                engine::InputFeed::PointerMove(at(stroke[i - 1] + (stroke[i] - stroke[i - 1]) * t));
            }
        engine::InputFeed::NextFrame();
        engine::InputFeed::PointerUp(at(stroke.back()));
        engine::InputFeed::NextFrame();
    }
}

// Marks papers mostly right, now and then a slip (seeded), following the
// tutorial's hints while they show. On some papers it first draws the mark
// it means on the first box, as a player trying the pen would.
struct Drawn {
    const Level* level = nullptr;
    int paper = -1;
};

bool MarkTheBoxPolicy(Level& level, AutoPlayer& player, Drawn& drawn) {
    auto* lesson = dynamic_cast<MarkTheBoxLevel*>(&level);
    if (!lesson || lesson->finished()) return false;
    if (Showing(lesson->continuePanel))
        return player.TapNamed(player.Chance() < 0.85 ? names::ContinueButton : names::EndClassButton);
    if (!lesson->started()) return player.TapNamed(names::TapToStartButton);
    TestPaper* paper = lesson->testPaper.get();
    // A player reads the paper once it has arrived, and sees what the pen made of a drawing.
    if (!paper || !paper->marking() || !lesson->paperShown()) return false;
    if (GestureRecognition* pen = lesson->markRecognizer.get();
        pen && (pen->isRecognizing || pen->currentSprite))
        return false;
    const int i = paper->currentMark;
    if (i < 0 || i >= paper->boxCount()) return false;
    const bool isCorrect = paper->testData.testSheetAnswers[i].isCorrect;
    // A tutorial hint shows only the button it points at.
    if (Showing(lesson->rightTutorial) || Showing(lesson->wrongTutorial))
        return player.TapNamed(isCorrect ? names::RightButton : names::WrongButton);
    const bool judgeRight = player.Chance() < player.accuracy;
    const bool tick = judgeRight == isCorrect;
    if (i == 0 && (drawn.level != &level || drawn.paper != lesson->currentStudentIndex)) {
        drawn = {&level, lesson->currentStudentIndex};
        MarkImage* box = paper->markImages.empty() ? nullptr : paper->markImages[0].get();
        auto* rect = box ? box->GetComponent<engine::RectTransform>() : nullptr;
        if (rect && player.Chance() < 0.3) {
            const engine::Rect r = rect->screenRect();
            if (tick)
                DrawOn(r, {{{-0.3f, 0.05f}, {-0.1f, -0.3f}, {0.35f, 0.35f}}});
            else
                DrawOn(r, {{{-0.3f, 0.3f}, {0.3f, -0.3f}}, {{0.3f, 0.3f}, {-0.3f, -0.3f}}});
            return true;
        }
    }
    return player.TapNamed(tick ? names::RightButton : names::WrongButton);
}

} // namespace

void RegisterMarkTheBoxPolicy() {
    // The paper last considered for a drawing, so each is drawn on at most once.
    auto drawn = std::make_shared<Drawn>();
    Policies::Register(LevelType::MarkTheBox, [drawn](Level& level, AutoPlayer& player) {
        return MarkTheBoxPolicy(level, player, *drawn);
    });
}

} // namespace autoplay
