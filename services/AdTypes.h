#pragma once

// Full-screen and banner kinds the mediation controller knows; the facade
// passes them through unchanged.
enum class AdType {
    STATIC = 0,
    INTERSTITIAL = 1,
    REWARDED = 2,
    REWARDED_INTERSTITIAL = 3,
    NO_AD = 4,
    OPEN_AD = 5,
    OPEN_AD_MAX = 6,
    INTERSTITIAL_LIMITED = 7,
};

// NATIVE is the medium rectangle (MREC).
enum class BannerAdTypes { BANNER = 0, ADAPTIVE = 1, NATIVE = 2, IDLE_NATIVE = 3 };

// The analytics names of the kinds ("ad_interstitial", "ad_banner"); empty for kinds without one.
inline const char* AdAnalysisName(AdType t) {
    switch (t) {
    case AdType::STATIC:
        return "ad_static";
    case AdType::INTERSTITIAL:
        return "ad_interstitial";
    case AdType::REWARDED:
        return "ad_rewarded";
    case AdType::REWARDED_INTERSTITIAL:
        return "ad_rewarded_interstitial";
    case AdType::NO_AD:
        return "ad_no_reward";
    case AdType::OPEN_AD:
        return "ad_app_open";
    case AdType::OPEN_AD_MAX:
        return "ad_app_open_max";
    case AdType::INTERSTITIAL_LIMITED:
        return "ad_limited_interstitial";
    }
    return "";
}
inline const char* AdAnalysisName(BannerAdTypes t) {
    switch (t) {
    case BannerAdTypes::BANNER:
        return "ad_banner";
    case BannerAdTypes::ADAPTIVE:
        return "ad_adaptive_banner";
    case BannerAdTypes::NATIVE:
        return "ad_native";
    case BannerAdTypes::IDLE_NATIVE:
        return "";
    }
    return "";
}
