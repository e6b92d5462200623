#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// What the mediation SDK is asked to do and what it reports back. The
// controller talks to the SDK only through this; the SDK may report from
// any thread.

enum class MediationFormat { Banner, Mrec, Interstitial, Rewarded, AppOpen };
enum class MediationEventKind {
    Initialized,
    Loaded,
    LoadFailed,
    DisplayFailed,
    Displayed,
    Clicked,
    Closed,
    RewardReceived,
    RevenuePaid,
};

// The ad information the SDK hands over with revenue.
struct MediationAdInfo {
    double revenue = 0;
    std::string networkName;
    std::string adUnitId;
    std::string adFormat;
    std::string placement;
};

struct MediationEvent {
    MediationFormat format = MediationFormat::Banner;
    MediationEventKind kind = MediationEventKind::Loaded;
    std::string errorCode; // the SDK error code's name, for failures
    MediationAdInfo info;
};

// Where a banner or MREC goes: an anchor name, or computed coordinates in
// density-independent pixels from the top-left of the safe area.
struct MediationLayout {
    std::string anchor; // "BottomCenter", "TopCenter", ...; empty: use x, y
    float x = 0, y = 0;
    float width = 320;
    bool adaptive = false;
    float backgroundAlpha = 0;
};

class IMediationSdk {
public:
    using Listener = std::function<void(const MediationEvent&)>;
    virtual ~IMediationSdk() = default;

    // Where notifications go; the SDK may call it from any thread.
    virtual void SetListener(Listener listener) = 0;
    virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
    virtual void SetConsent(bool hasUserConsent, bool doNotSell) = 0;
    // Reports Initialized (Banner format) when done.
    virtual void Initialize() = 0;

    virtual void Create(MediationFormat format, const std::string& unitId, const MediationLayout& layout) = 0;
    virtual void Load(MediationFormat format, const std::string& unitId) = 0;
    virtual bool IsReady(MediationFormat format, const std::string& unitId) = 0;
    virtual void Show(MediationFormat format, const std::string& unitId, const std::string& placement) = 0;
    virtual void Hide(MediationFormat format, const std::string& unitId) = 0;
    virtual void SetPlacement(MediationFormat format, const std::string& unitId,
                              const std::string& placement) = 0;

    // Layout facts for the computed MREC position.
    virtual float ScreenDensity() { return 1; }
    virtual float BannerHeightDp() { return 50; }
    virtual void SafeArea(float& widthPx, float& heightPx) {
        widthPx = 1080;
        heightPx = 1920;
    }
};

// A multicast notification that may be subscribed, left and raised from any
// thread: the listener list is copied under the lock and called outside it.
template <class... Args> class SharedHook {
public:
    using Handler = std::function<void(Args...)>;
    int Add(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(++last_, std::move(h));
        return last_;
    }
    void Remove(int token) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [token](const auto& p) { return p.first == token; });
    }
    void Invoke(Args... args) {
        std::vector<std::pair<int, Handler>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& [token, h] : copy)
            if (h) h(args...);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<int, Handler>> handlers_;
    int last_ = 0;
};
