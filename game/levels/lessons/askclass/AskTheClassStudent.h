#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/levels/lessons/askclass/AskTheClassQuestion.h"

#include <functional>
#include <optional>

namespace engine {
class Animator;
class Localize;
class Transform;
} // namespace engine

class AskTheClassLevel;
class StudentModel;

// One seat of the class: the pupil sitting there, its raised hand and its answer.
class AskTheClassStudent : public engine::Component {
public:
    engine::Ref<engine::Transform> arrow;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> modelPos;
    std::optional<Answer> answer;
    engine::Ref<AskTheClassLevel> level;
    engine::Ref<engine::GameObject> speechBubble;
    engine::Ref<engine::Localize> answerText;
    engine::Ref<engine::GameObject> answerCam;
    bool HandRaised = false;
    engine::Ref<StudentModel> model;

    static constexpr float kBubbleGrowSeconds = 0.5f;

    void RaiseHands();
    void Sit(bool answerGiven);
    // Shows the answer in the bubble, then calls OnAnswer once it has grown.
    void GiveAnswer(std::function<void()> OnAnswer);
    void ReactToMarking(bool mark);
    // The tap on the pupil's collider.
    void OnTap();

    // A seat that holds an answer with something to say.
    bool HasSpokenAnswer() const { return answer && !answer->answerStatement.empty(); }

    void Awake() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Vector3 bubbleScale_{1};
};
