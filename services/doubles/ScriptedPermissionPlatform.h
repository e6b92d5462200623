#pragma once

#include "services/AdConstants.h"
#include "services/PermissionPlatform.h"

#include <stdexcept>
#include <string>
#include <vector>

// A permission platform with a scripted API level and grant, and failures
// on demand; records each request with the app-open guard flag at the call.
class ScriptedPermissionPlatform : public IPermissionPlatform {
public:
    int apiLevel = 33;
    bool granted = false;
    bool throwOnApiLevel = false, throwOnCheck = false, throwOnRequest = false;
    int checks = 0;
    std::vector<std::vector<std::string>> requests;
    std::vector<bool> adWasShowingAtRequest;

    int ApiLevel() override {
        if (throwOnApiLevel) throw std::runtime_error("no build information");
        return apiLevel;
    }
    int CheckSelfPermission(const std::string&) override {
        ++checks;
        if (throwOnCheck) throw std::runtime_error("activity gone");
        return granted ? kGranted : kDenied;
    }
    void RequestPermissions(const std::vector<std::string>& permissions, int) override {
        adWasShowingAtRequest.push_back(AdConstants::IsAdWasShowing);
        if (throwOnRequest) throw std::runtime_error("request refused by the platform");
        requests.push_back(permissions);
    }
};
