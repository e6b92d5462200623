#include "services/AdNetworkSdk.h"
#include "services/AdsIds.h"
#include "services/AttributionClient.h"
#include "services/TenjinSdkInitializer.h"
#include "services/doubles/RecordingAttributionClient.h"

#include "tests/services/ServicesTest.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// An ad-network ad whose paid impressions the test raises.
class ScriptedPaidAd : public IPaidAdEvents {
public:
    engine::Event<const AdPaidValue&> paid;
    // Listeners cannot be removed again, so a subscriber that goes before the ad must make its own
    // listener harmless.
    void AddPaidListener(std::function<void(const AdPaidValue&)> listener) override {
        paid.Add(std::move(listener));
    }
};

class AttributionTest : public ServicesTest {
protected:
    ~AttributionTest() override {
        TenjinSdkInitializer::initializer.Reset();
        INetworkAdAttribution::Current().reset();
    }

    // Only creates the component and runs no frame, which lets a test look at the state between
    // creation and start.
    TenjinSdkInitializer* Make() {
        engine::Runtime::BuildScope scope(rt);
        auto* t = engine::GameObject::Create("Attribution")->AddComponent<TenjinSdkInitializer>();
        // Replaces the real lookup. Each request adds its key, so the size of keys tells how often
        // a client was asked for.
        t->getInstance = [this](const std::string& key) -> std::shared_ptr<IAttributionClient> {
            keys.push_back(key);
            return client;
        };
        return t;
    }

    std::shared_ptr<RecordingAttributionClient> client = std::make_shared<RecordingAttributionClient>();
    std::vector<std::string> keys;
};

TEST_F(AttributionTest, RegistrationsDoNothingUntilTheClientIsConnectedThenRunOnce) {
    // Registration is static and must cope with there being no initializer at all.
    TenjinSdkInitializer::AdmobBannerSubscription(nullptr, "no-initializer-yet");
    TenjinSdkInitializer* t = Make();
    // Created, not started: still nothing.
    TenjinSdkInitializer::AdmobBannerSubscription(nullptr, "before-start");
    EXPECT_FALSE(t->connected());
    EXPECT_TRUE(client->calls.empty());
    Frames(1);
    ASSERT_TRUE(t->connected());
    // The order matters: the store type is set before connecting and the mediation impressions are
    // followed after it. Neither of the two early registrations appears, so they were dropped, not
    // queued.
    EXPECT_EQ(client->calls, (std::vector<std::string>{"store:googleplay", "connect", "mediation"}));
    EXPECT_EQ(keys, std::vector<std::string>{AdsIds::TenjinKey()});
    client->calls.clear();
    TenjinSdkInitializer::AdmobBannerSubscription(nullptr, "unit-b");
    TenjinSdkInitializer::AdmobAdaptiveBannerViewSubscription(nullptr, "unit-ab");
    TenjinSdkInitializer::AdmobAppOpenSubscription(nullptr, "unit-ao");
    TenjinSdkInitializer::AdmobRewardedSubscription(nullptr, "unit-r");
    // Each call carries its own format name and unit, which would expose two formats being mixed
    // up.
    EXPECT_EQ(client->calls,
              (std::vector<std::string>{"follow:banner:unit-b", "follow:adaptive_banner:unit-ab",
                                        "follow:app_open:unit-ao", "follow:rewarded:unit-r"}));
    Frames(5);
    EXPECT_EQ(keys.size(), 1u) << "connected once per start";
}

TEST_F(AttributionTest, TheAdNetworksSlotIsFilledOnlyWhileAClientIsConnected) {
    EXPECT_FALSE(INetworkAdAttribution::Current());
    TenjinSdkInitializer* t = Make();
    Frames(1);
    ASSERT_TRUE(INetworkAdAttribution::Current());
    client->calls.clear();
    // The least an app-open ad can be: registration only needs an object with this interface, and
    // nothing here is ever shown.
    class NoView : public INetworkAppOpenAd {
    public:
        void SetListener(Listener) override {}
        bool CanShowAd() override { return true; }
        std::string ResponseInfo() override { return {}; }
        void Show() override {}
        void Destroy() override {}
    } ad;
    INetworkAdAttribution::Current()->RegisterAppOpen(ad, "unit-ao");
    EXPECT_EQ(client->calls, std::vector<std::string>{"follow:app_open:unit-ao"});
    // Destroying the initializer's object must empty the slot, or ad code would go on reaching a
    // client that is no longer connected.
    engine::Destroy(t->gameObject());
    Frames(1);
    EXPECT_FALSE(INetworkAdAttribution::Current());
}

// A throw from the client's connect is caught and logged as a warning. Only the store type was
// recorded, so neither the mediation step nor the later banner registration reached the client.
TEST_F(AttributionTest, AClientThatCannotConnectLeavesEveryRegistrationHarmless) {
    client->throwOnConnect = true;
    TenjinSdkInitializer* t = Make();
    Frames(1);
    EXPECT_FALSE(t->connected());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "attribution servers unreachable"));
    EXPECT_NO_THROW(TenjinSdkInitializer::AdmobBannerSubscription(nullptr, "unit-b"));
    EXPECT_EQ(client->calls, std::vector<std::string>{"store:googleplay"});
}

TEST_F(AttributionTest, AGoneInitializerTakesItsClientWithIt) {
    TenjinSdkInitializer* t = Make();
    Frames(1);
    engine::Destroy(t->gameObject());
    Frames(1);
    // The fixture still owns the client, so an empty list afterwards means that nothing was
    // forwarded, not that the client is gone.
    client->calls.clear();
    TenjinSdkInitializer::AdmobBannerSubscription(nullptr, "unit-b");
    EXPECT_TRUE(client->calls.empty());
}

// Android purchases carry a signature and no transaction id, iOS purchases the reverse; the field
// a store lacks stays an empty string.
TEST_F(AttributionTest, PurchaseReportsCarryTheFieldsOfTheirStore) {
    Make();
    Frames(1);
    TenjinSdkInitializer::CompletedAndroidPurchase("pack", "EUR", 2, 0.99, "receipt-a", "sig-a");
    TenjinSdkInitializer::CompletedIosPurchase("pack2", "USD", 1, 1.99, "tx-9", "receipt-i");
    ASSERT_EQ(client->purchases.size(), 2u);
    EXPECT_EQ(client->purchases[0].transactionId, "");
    EXPECT_EQ(client->purchases[0].signature, "sig-a");
    EXPECT_EQ(client->purchases[0].quantity, 2);
    EXPECT_EQ(client->purchases[1].transactionId, "tx-9");
    EXPECT_EQ(client->purchases[1].signature, "");
    EXPECT_EQ(client->purchases[1].receipt, "receipt-i");
}

TEST_F(AttributionTest, TheStandInWritesOneJsonObjectPerLineAndNeverTheKeyOrReceipt) {
    const std::string path = dataDir / "attribution.jsonl";
    ScriptedPaidAd lateAd; // outlives the client
    {
        StandInAttributionClient standIn(path);
        // Declared after the client, so it is destroyed first. The client must not touch the ad
        // when it is torn down itself.
        ScriptedPaidAd shortAd; // goes before the client
        standIn.SubscribeAdNetworkImpressions(AttributionAdFormat::MRec, &shortAd, "unit-short");
        standIn.SetAppStoreType("googleplay");
        standIn.Connect();
        standIn.SubscribeMediationImpressions();
        ScriptedPaidAd ad;
        standIn.SubscribeAdNetworkImpressions(AttributionAdFormat::Banner, &ad, "unit-b");
        standIn.SubscribeAdNetworkImpressions(AttributionAdFormat::AppOpen, &lateAd, "unit-late");
        // The amount is in millionths of the currency unit, so 1500 is 0.0015 USD; it is written
        // unconverted as value_micros.
        ad.paid.Invoke({1500, "USD"});
        MediationAdInfo info;
        info.networkName = "Net";
        info.adUnitId = "m-unit";
        info.revenue = 0.01;
        MediationImpressionRevenue().Invoke(info);
        // Receipt and signature both contain the word "secret", so one search of the file covers
        // the two.
        standIn.Transaction({"pack", "EUR", 1, 0.99, "", "secret-receipt", "secret-signature"});
        // Nine calls and impressions come before this but only seven lines, so not every step adds
        // one. The count read back from the file below must agree.
        EXPECT_EQ(standIn.linesWritten(), 7);
    }
    // Gone with its client: impressions after that are not written, from either SDK.
    MediationImpressionRevenue().Invoke(MediationAdInfo{});
    // The amount 99 is used nowhere else, so its absence from the file shows that this late
    // impression was ignored.
    lateAd.paid.Invoke({99, "USD"});
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    int lines = 0;
    for (char ch : text)
        lines += ch == '\n';
    // Counts line ends, so a last line without its newline would be missed and fail the test.
    EXPECT_EQ(lines, 7);
    EXPECT_EQ(text.find("\"value_micros\":99"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("value_micros":1500)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("unit":"m-unit")"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    // An empty key would be found at position 0 of any text, so the search below needs a key with
    // content.
    ASSERT_FALSE(AdsIds::TenjinKey().empty());
    EXPECT_EQ(text.find(AdsIds::TenjinKey()), std::string::npos) << text;
}

TEST_F(AttributionTest, TheAppTrackingFlagIsStoredAtOnce) {
    EXPECT_FALSE(GoogleAppTrackingConstants::hasShownGpAppTrackiing());
    GoogleAppTrackingConstants::setAppTracking(1);
    EXPECT_TRUE(GoogleAppTrackingConstants::hasShownGpAppTrackiing());
    // No write is pending right after the setter, so the flag does not depend on a later save.
    EXPECT_EQ(engine::PlayerPrefs::pendingWriteCount(), 0u);
}

} // namespace
