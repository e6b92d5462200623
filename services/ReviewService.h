#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The store's in-app review service as the game uses it: a request for a
// review flow, then the launch of that flow. The service alone decides
// whether a review sheet really appears; the game never learns whether the
// player left a review. Answers may come from any thread.

// What a successful request hands to the launch.
struct ReviewFlowInfo {
    std::string token;
};

class IReviewService {
public:
    virtual ~IReviewService() = default;
    // `done(errorName, info)`: an empty error name means the request succeeded.
    virtual void RequestReviewFlow(std::function<void(std::string error, ReviewFlowInfo info)> done) = 0;
    // `done(errorName)`: an empty error name means the flow ran to its end.
    virtual void LaunchReviewFlow(const ReviewFlowInfo& info,
                                  std::function<void(std::string error)> done) = 0;
};

// How the desktop's stand-in review service behaves, from the "review"
// section of assets/services/stand_in_platform.json: the error name each
// step ends with (empty: it succeeds).
struct StandInReviewSettings {
    std::string requestError;
    std::string launchError;

    static constexpr const char* kPath = "services/stand_in_platform.json";
    static StandInReviewSettings Load();
    static StandInReviewSettings Parse(std::string_view json, std::string_view source,
                                       std::vector<std::string>& errors);
};

// The desktop's review sheet: the launch shows it as a system dialog drawn
// in the game's UI ("Submit" or "Not now"); the flow ends when the player
// answers, whatever the answer.
class StandInReviewService : public IReviewService {
public:
    explicit StandInReviewService(StandInReviewSettings settings = {});
    void RequestReviewFlow(std::function<void(std::string, ReviewFlowInfo)> done) override;
    void LaunchReviewFlow(const ReviewFlowInfo& info, std::function<void(std::string)> done) override;

    // Sheets answered this run, and of them the ones the player submitted.
    int sheetsAnswered() const { return counts_->answered; }
    int reviewsSubmitted() const { return counts_->submitted; }

private:
    // Shared with the sheets on screen, which may be answered after the service is gone.
    struct Counts {
        int answered = 0;
        int submitted = 0;
    };
    StandInReviewSettings settings_;
    int requests_ = 0;
    std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
};
