#pragma once

#include "services/AdConstants.h"
#include "services/ReviewService.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A review service whose answers the test scripts: each step's error name
// (empty: success), whether it answers at once or is held for the test to
// release, or whether it throws. Records every call and the app-open guard
// flag as it stood at the call.
class ScriptedReviewService : public IReviewService {
public:
    std::string requestError, launchError;
    bool throwOnRequest = false;
    bool holdLaunch = false; // keep the launch's answer until ReleaseLaunch
    int requests = 0, launches = 0;
    std::vector<bool> adWasShowingAtCall; // at each request and launch, in order
    std::function<void(std::string)> heldLaunch;

    void RequestReviewFlow(std::function<void(std::string, ReviewFlowInfo)> done) override {
        ++requests;
        adWasShowingAtCall.push_back(AdConstants::IsAdWasShowing);
        if (throwOnRequest) throw std::runtime_error("review service unavailable");
        done(requestError, {requestError.empty() ? "scripted" : ""});
    }
    void LaunchReviewFlow(const ReviewFlowInfo&, std::function<void(std::string)> done) override {
        ++launches;
        adWasShowingAtCall.push_back(AdConstants::IsAdWasShowing);
        if (holdLaunch) {
            heldLaunch = std::move(done);
            return;
        }
        done(launchError);
    }
    void ReleaseLaunch() {
        auto done = std::move(heldLaunch);
        heldLaunch = nullptr;
        if (done) done(launchError);
    }
};
