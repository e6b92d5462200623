#pragma once

#include "services/AdsManager.h"
#include "services/FbRemoteValues.h"
#include "services/ServiceBackends.h"
#include "services/ZPRemoteConfig.h"

#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"

// Every test starts with no back end, default remote values and an open input gate.
class ServicesTest : public sdtest::EngineTest {
protected:
    ServicesTest() {
        ServiceBackends::ClearAll();
        ZPRemoteConfig::ResetToDefaults();
        FbRemoteValues::ResetToDefaults();
        AdsManager::interactable = true;
        savedLevel_ = engine::Log::minLevel();
    }
    ~ServicesTest() override {
        ServiceBackends::ClearAll();
        ZPRemoteConfig::ResetToDefaults();
        engine::Log::SetMinLevel(savedLevel_);
    }

    // Frames of 1/64 s: exact in binary, so whole-second and half-second
    // marks fall on frame boundaries without rounding drift.
    static constexpr double kDt = 1.0 / 64.0;
    void Advance(double seconds) { rt.Advance(seconds, kDt); }
    void Frames(int n) { rt.StepFrames(n, kDt); }

    // An ads facade with its ad-break notice, as the boot scene builds it.
    AdsManager* MakeAdsManager() {
        auto* go = engine::GameObject::Create("AdsManager");
        auto* ads = go->AddComponent<AdsManager>();
        auto* panel = engine::GameObject::Create("AdBreakPanel", go->transform());
        panel->SetActive(false);
        ads->adBreakPanel = panel;
        return ads;
    }
    bool PanelShown(AdsManager* ads) { return ads->adBreakPanel && ads->adBreakPanel->activeSelf(); }

private:
    engine::LogLevel savedLevel_ = engine::LogLevel::Debug;
};
