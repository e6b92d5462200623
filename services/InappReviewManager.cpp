#include "services/InappReviewManager.h"

#include "services/AdConstants.h"
#include "services/AdController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <exception>

std::atomic<int> InappReviewManager::flowsStarted{0};
std::atomic<int> InappReviewManager::flowsSucceeded{0};

// The answer of the step in progress, written from whatever thread the service uses.
struct InappReviewManager::Answer {
    std::mutex mutex;
    std::optional<std::string> error;
    ReviewFlowInfo info;
};

namespace {
// A warning, so it is seen also where the service side's plain lines are hidden.
void PrintError(const std::string& name) {
    engine::Log::Warning(AdConstants::Colorize(name, "orange", false));
}
} // namespace

InappReviewManager* InappReviewManager::OfController() {
    AdController* controller = AdController::instance.get();
    return controller ? controller->GetComponent<InappReviewManager>() : nullptr;
}

InappReviewManager* InappReviewManager::EnsureOn(engine::GameObject* controllerObject) {
    if (!controllerObject) return nullptr;
    if (auto* existing = controllerObject->GetComponent<InappReviewManager>()) return existing;
    return controllerObject->AddComponent<InappReviewManager>();
}

void InappReviewManager::showRateMenu() {
    if (running_) {
        engine::Log::Info("Review flow already running; this request is left out.");
        return;
    }
    StartCoroutine(requireRate());
}

engine::Routine InappReviewManager::requireRate() {
    if (running_) co_return;
    running_ = true;
    ++flowsStarted;
    // The review sheet takes the app to the store's screen and back: that
    // return must not count as a return from the background for an app-open ad.
    AdConstants::IsAdWasShowing = true;
    co_await engine::wait::RealSeconds(kStartDelay);

    answer_ = std::make_shared<Answer>();
    std::shared_ptr<Answer> answer = answer_;
    try {
        if (!service) throw std::runtime_error("no review service");
        service->RequestReviewFlow([answer](std::string error, ReviewFlowInfo info) {
            std::lock_guard lock(answer->mutex);
            answer->error = std::move(error);
            answer->info = std::move(info);
        });
    } catch (const std::exception& e) {
        std::lock_guard lock(answer->mutex);
        answer->error = e.what();
    }
    co_await AwaitAnswer();
    std::string error;
    ReviewFlowInfo info;
    {
        std::lock_guard lock(answer_->mutex);
        error = *answer_->error;
        info = answer_->info;
    }
    if (!error.empty()) {
        PrintError(error);
        running_ = false;
        co_return;
    }

    answer_ = std::make_shared<Answer>();
    answer = answer_;
    // Set again at the launch: an app-open attempt in between may have used it up.
    AdConstants::IsAdWasShowing = true;
    try {
        service->LaunchReviewFlow(info, [answer](std::string launchError) {
            std::lock_guard lock(answer->mutex);
            answer->error = std::move(launchError);
        });
    } catch (const std::exception& e) {
        std::lock_guard lock(answer->mutex);
        answer->error = e.what();
    }
    co_await AwaitAnswer();
    {
        std::lock_guard lock(answer_->mutex);
        error = *answer_->error;
    }
    if (!error.empty()) {
        PrintError(error);
    } else {
        ++flowsSucceeded;
        engine::Log::Info(AdConstants::Colorize("Rate Us operation successfull", "green", false));
    }
    running_ = false;
}

engine::Routine InappReviewManager::AwaitAnswer() {
    co_await engine::wait::Until([this] {
        std::lock_guard lock(answer_->mutex);
        return answer_->error.has_value();
    });
}
