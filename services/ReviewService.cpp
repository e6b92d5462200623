/*
 * Plays the store's review service on the desktop: settings decide which step fails, a request
 * hands out a numbered token, and a launch with a token shows a confirm dialog. A launch therefore
 * needs the info of an earlier successful request. The request and the launch's early failures
 * call `done` before they return, while a sheet calls it when the player answers.
 */
#include "services/ReviewService.h"

#include "services/NativePopups.h"
#include "services/SettingsFile.h"

#include "engine/core/Log.h"
#include "engine/i18n/LocalizationManager.h"

#include <nlohmann/json.hpp>

#include <utility>

StandInReviewSettings StandInReviewSettings::Parse(std::string_view json, std::string_view source,
                                                   std::vector<std::string>& errors) {
    StandInReviewSettings s;
    const std::string src(source);
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // that the next test catches.
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(src + ": not a JSON object; the review service succeeds at every step.");
        return s;
    }
    const auto section = j.find("review");
    // A file without this section is valid: no error is added and both steps succeed.
    if (section == j.end()) return s;
    if (!section->is_object()) {
        errors.push_back(src + ": review: must be an object; the review service succeeds at every step.");
        return s;
    }
    // Each JSON name is paired with the field it fills. An entry of the wrong type is reported and
    // leaves its field empty, and the other entry is still read.
    for (auto [name, field] : {std::pair{"requestError", &s.requestError}, {"launchError", &s.launchError}}) {
        auto it = section->find(name);
        if (it == section->end()) continue;
        if (it->is_string())
            *field = it->get<std::string>();
        else
            errors.push_back(src + ": review." + name + ": must be an error name, or \"\" for none.");
    }
    return s;
}

StandInReviewSettings StandInReviewSettings::Load() {
    return LoadSettingsFile<StandInReviewSettings>(kPath, &StandInReviewSettings::Parse);
}

StandInReviewService::StandInReviewService(StandInReviewSettings settings) : settings_(std::move(settings)) {
}

void StandInReviewService::RequestReviewFlow(std::function<void(std::string, ReviewFlowInfo)> done) {
    ++requests_;
    if (!settings_.requestError.empty()) {
        done(settings_.requestError, {});
        return;
    }
    done({}, {"stand-in-review-" + std::to_string(requests_)});
}

void StandInReviewService::LaunchReviewFlow(const ReviewFlowInfo& info,
                                            std::function<void(std::string)> done) {
    if (!settings_.launchError.empty() || info.token.empty()) {
        // A configured launch error wins over the empty-token error, so "InvalidRequest" appears
        // only when the settings ask for no failure.
        done(settings_.launchError.empty() ? "InvalidRequest" : settings_.launchError);
        return;
    }
    using engine::LocalizationManager;
    NativePopups::ShowConfirm(LocalizationManager::GetTranslation("ReviewSheetTitle"),
                              LocalizationManager::GetTranslation("ReviewSheetMessage"),
                              LocalizationManager::GetTranslation("ReviewSheetSubmit"),
                              LocalizationManager::GetTranslation("ReviewSheetNotNow"),
                              [counts = counts_, done = std::move(done)](bool submitted) {
                                  // The counts are updated before `done` runs, so a caller that
                                  // reads them from its callback sees this answer included.
                                  ++counts->answered;
                                  counts->submitted += submitted;
                                  engine::Log::Info(submitted ? "Review sheet: review submitted"
                                                              : "Review sheet: closed without a review");
                                  // Like the store's flow: it ends the same way whatever the player chose.
                                  done({});
                              });
}
