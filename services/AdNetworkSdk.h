#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

// What the ad-network SDK is asked to do and what it reports back: banner
// views (the bottom banner, the collapsible banner) and app-open ads. Its
// notifications may come from any thread; the managers move them to the
// main thread.

enum class NetworkEventKind { Loaded, LoadFailed, Paid, Impression, Clicked, Opened, Closed, FailedToOpen };

// A load or show error as the SDK describes it.
struct NetworkAdError {
    int code = 0;
    std::string domain;
    std::string message;
    std::string adapterClassName; // the mediation adapter that answered
    std::string response;
    std::string ToString() const {
        return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
    }
};

struct NetworkEvent {
    NetworkEventKind kind = NetworkEventKind::Loaded;
    NetworkAdError error;      // LoadFailed, FailedToOpen
    std::string response;      // Loaded: the response info
    long long valueMicros = 0; // Paid
    std::string currency;      // Paid
};

// A banner size in density-independent pixels.
struct NetworkAdSize {
    int width = 320;
    int height = 50;
};

// Where a banner view is anchored.
enum class NetworkBannerPosition { Top = 0, Bottom = 1, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class INetworkBannerView {
public:
    using Listener = std::function<void(const NetworkEvent&)>;
    virtual ~INetworkBannerView() = default;
    virtual void SetListener(Listener listener) = 0;
    // Loads with a request carrying these extra parameters ("collapsible" = "bottom").
    virtual void Load(const std::map<std::string, std::string>& extras) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual float HeightInPixels() = 0;
    // The loaded fill is a collapsible banner.
    virtual bool IsCollapsible() = 0;
};

class INetworkAppOpenAd {
public:
    using Listener = std::function<void(const NetworkEvent&)>;
    virtual ~INetworkAppOpenAd() = default;
    virtual void SetListener(Listener listener) = 0;
    virtual bool CanShowAd() = 0;
    virtual std::string ResponseInfo() = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class IAdNetworkSdk {
public:
    virtual ~IAdNetworkSdk() = default;
    // Calls onComplete (from any thread) once the SDK has started.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<INetworkBannerView>
    CreateBannerView(const std::string& unitId, NetworkAdSize size, NetworkBannerPosition position) = 0;
    // Answers once (from any thread) with an ad, or with none and an error.
    using AppOpenAnswer = std::function<void(std::shared_ptr<INetworkAppOpenAd>, const NetworkAdError*)>;
    virtual void LoadAppOpenAd(const std::string& unitId, AppOpenAnswer answer) = 0;
    // The full-width anchored adaptive size for the current orientation.
    virtual NetworkAdSize AnchoredAdaptiveSize() = 0;
    // The display density the Android activity reports (getDisplayMetrics().density).
    virtual float DisplayDensity() = 0;
};

// The attribution SDK's ad registrations (it counts the ad-network's revenue).
class INetworkAdAttribution {
public:
    virtual ~INetworkAdAttribution() = default;
    virtual void RegisterBanner(INetworkBannerView& view, const std::string& unitId) = 0;
    virtual void RegisterAdaptiveBanner(INetworkBannerView& view, const std::string& unitId) = 0;
    virtual void RegisterAppOpen(INetworkAppOpenAd& ad, const std::string& unitId) = 0;
    // The registered attribution, if one started (none: registrations are skipped).
    static std::shared_ptr<INetworkAdAttribution>& Current() {
        static std::shared_ptr<INetworkAdAttribution> current;
        return current;
    }
};
