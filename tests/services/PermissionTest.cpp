/*
 * Tests when the notification permission is asked for, using a scripted platform that records
 * checks and requests. Start plays one launch of the game: it builds the component, gives it the
 * platform, runs a frame so that it acts, then destroys it. The launch count is kept in
 * PlayerPrefs and so carries over from one Start to the next within a test, and the tests that
 * need a first launch again delete the preferences. The closing tests cover the desktop platform
 * and the parsing of its settings.
 */
#include "services/AdConstants.h"
#include "services/NotificationPermission.h"
#include "services/PermissionPlatform.h"
#include "services/doubles/ScriptedPermissionPlatform.h"

#include "tests/services/ServicesTest.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class PermissionTest : public ServicesTest {
protected:
    // A request changes the static ad mark, so the constants are put back both before and after
    // each test.
    PermissionTest() { AdConstants::ResetToDefaults(); }
    ~PermissionTest() override { AdConstants::ResetToDefaults(); }

    // One start of the game: the component starts, then goes with its run.
    template <class C = ZP_NotificationPermission> int Start() {
        C* c = nullptr;
        {
            engine::Runtime::BuildScope scope(rt);
            c = engine::GameObject::Create("Permission")->AddComponent<C>();
            c->platform = platform;
        }
        return Finish(c);
    }
    int Finish(ZP_NotificationPermission* c) {
        Frames(1);
        // Read before the destroy, because the pointer is no longer valid after the next frame.
        const int made = c->requestsMade();
        engine::Destroy(c->gameObject());
        Frames(1);
        return made;
    }

    std::shared_ptr<ScriptedPermissionPlatform> platform = std::make_shared<ScriptedPermissionPlatform>();
};

TEST_F(PermissionTest, ThePermissionIsAskedOnCountedStartsOneSixAndEleven) {
    for (int start = 1; start <= 12; ++start) {
        const std::size_t before = platform->requests.size();
        Start();
        // The turns are five starts apart. Starts in between ask nothing but still raise the
        // count, as the last check in the loop shows.
        const bool expected = start == 1 || start == 6 || start == 11;
        EXPECT_EQ(platform->requests.size() - before, expected ? 1u : 0u) << "start " << start;
        EXPECT_EQ(ZP_NotificationPermission::PremissionCount(), start) << "start " << start;
    }
    ASSERT_FALSE(platform->requests.empty());
    EXPECT_EQ(platform->requests[0], std::vector<std::string>{IPermissionPlatform::kPostNotifications});
}

TEST_F(PermissionTest, BelowApiLevelThirtyThreeNothingIsCountedOrAsked) {
    // 33 is the first Android level where notifications need a runtime permission. At 32 the
    // component stops before counting or even checking.
    platform->apiLevel = 32;
    for (int start = 1; start <= 6; ++start)
        Start();
    EXPECT_EQ(ZP_NotificationPermission::PremissionCount(), 0);
    EXPECT_TRUE(platform->requests.empty());
    EXPECT_EQ(platform->checks, 0);
}

TEST_F(PermissionTest, AGrantedPermissionIsCountedButNotAskedAgain) {
    platform->granted = true;
    Start();
    EXPECT_EQ(ZP_NotificationPermission::PremissionCount(), 1);
    // The first start is an asking turn, so the platform is checked once; the grant it finds is
    // what prevents the request.
    EXPECT_EQ(platform->checks, 1);
    EXPECT_TRUE(platform->requests.empty());
}

TEST_F(PermissionTest, TheRequestGuardsAgainstAnAppOpenAdOnTheReturn) {
    AdConstants::IsAdWasShowing = false;
    Start();
    ASSERT_EQ(platform->adWasShowingAtRequest.size(), 1u);
    // The platform notes the mark at the moment of the request, so setting it only afterwards
    // would fail here.
    EXPECT_TRUE(platform->adWasShowingAtRequest[0]);
}

TEST_F(PermissionTest, BothComponentsShareTheCount) {
    Start<ZP_NotificationPermission>();
    Start<NotificationPermission>();
    EXPECT_EQ(ZP_NotificationPermission::PremissionCount(), 2);
    // The second start counts as number 2, which is not an asking turn, so the single request
    // comes from the first component.
    EXPECT_EQ(platform->requests.size(), 1u);
}

TEST_F(PermissionTest, FailingPlatformCallsAreLoggedAndTheStartGoesOn) {
    struct Case {
        bool apiLevel, check, request;
        int countAfter;
    };
    // The expected count shows the order of the steps: the level is read before counting, so a
    // failure there leaves 0, while the check and the request come after it and leave 1.
    const Case cases[] = {{true, false, false, 0}, {false, true, false, 1}, {false, false, true, 1}};
    for (const Case& c : cases) {
        // Resets the count, so each case is a first start and reaches the request step unless
        // something fails earlier.
        engine::PlayerPrefs::DeleteAll();
        platform = std::make_shared<ScriptedPermissionPlatform>();
        platform->throwOnApiLevel = c.apiLevel;
        platform->throwOnCheck = c.check;
        platform->throwOnRequest = c.request;
        log->Clear();
        EXPECT_NO_THROW(Start());
        EXPECT_EQ(ZP_NotificationPermission::PremissionCount(), c.countAfter);
        EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Notification permission"));
        EXPECT_TRUE(platform->requests.empty());
    }
    // The next start still counts and, on its turn, asks.
    engine::PlayerPrefs::DeleteAll();
    platform = std::make_shared<ScriptedPermissionPlatform>();
    Start();
    EXPECT_EQ(platform->requests.size(), 1u);
}

TEST_F(PermissionTest, NoPlatformMeansNoPermission) {
    // A null platform must be tolerated: the start ends quietly and is not counted.
    platform = nullptr;
    EXPECT_NO_THROW(Start());
    EXPECT_EQ(ZP_NotificationPermission::PremissionCount(), 0);
}

TEST_F(PermissionTest, TheStandInPlatformKeepsThePlayersAnswerAcrossRuns) {
    StandInPermissionPlatform standIn;
    EXPECT_EQ(standIn.CheckSelfPermission(IPermissionPlatform::kPostNotifications),
              IPermissionPlatform::kDenied);
    engine::PlayerPrefs::SetInt(StandInPermissionPlatform::kGrantKey, 1);
    EXPECT_EQ(standIn.CheckSelfPermission(IPermissionPlatform::kPostNotifications),
              IPermissionPlatform::kGranted);
    // The stored grant covers notifications only; another permission stays denied even while the
    // key is set.
    EXPECT_EQ(standIn.CheckSelfPermission("android.permission.CAMERA"), IPermissionPlatform::kDenied);
}

TEST_F(PermissionTest, TheStandInSettingsNameTheFileAndFieldOfABadValue) {
    std::vector<std::string> errors;
    auto s = StandInPermissionSettings::Parse(R"({"permissions": {"apiLevel": "new"}})", "p.json", errors);
    // A value of the wrong type falls back to 33 and adds one error, which names the file and the
    // path of the field.
    EXPECT_EQ(s.apiLevel, 33);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("p.json: permissions.apiLevel"), std::string::npos) << errors[0];
    errors.clear();
    s = StandInPermissionSettings::Parse(R"({"permissions": {"apiLevel": 32}})", "p.json", errors);
    EXPECT_EQ(s.apiLevel, 32);
    EXPECT_TRUE(errors.empty());
    s = StandInPermissionSettings::Parse("{broken", "p.json", errors);
    // Text that cannot be parsed gives the default level again, not the 32 from the parse before
    // it.
    EXPECT_EQ(s.apiLevel, 33);
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
