#pragma once

#include "services/ReviewService.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

// Runs the store's in-app review flow for the rating panels: a short wait,
// the service's request, then its launch, each answer waited for across
// frames. Errors are printed and end the flow; nothing is retried. Lives on
// the mediation controller's object, where the rating panels look for it.
class InappReviewManager : public engine::Component {
public:
    // The review service (the desktop stand-in, a test double); none: every flow ends at its request.
    std::shared_ptr<IReviewService> service;

    static constexpr double kStartDelay = 0.1; // real seconds before the request

    // The review component on the mediation controller's object, or null
    // when there is no controller or it has none.
    static InappReviewManager* OfController();
    // The review component on `controllerObject`, added when missing.
    static InappReviewManager* EnsureOn(engine::GameObject* controllerObject);

    // Starts the flow on this component (requireRate). A flow already
    // running is left to finish and the new one is not started.
    void showRateMenu();
    engine::Routine requireRate();

    bool running() const { return running_; }
    // Flows started and flows that reached the service's success, this run.
    static std::atomic<int> flowsStarted;
    static std::atomic<int> flowsSucceeded;

    bool wantsUpdate() const override { return false; }

private:
    struct Answer;
    // Until the step in progress has its answer.
    engine::Routine AwaitAnswer();
    bool running_ = false;
    std::shared_ptr<Answer> answer_;
};
