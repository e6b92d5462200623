/*
 * Boots the shell scenes on the test runtime and checks what the content builders leave behind.
 * The fixture registers three scenes; each test then loads scene 0, processes the pending load and
 * reads the built objects through their static instance pointers. One test goes on through several
 * scene changes to show that no process-wide object is doubled.
 */
#include "content/shell/ShellContent.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/Settings.h"
#include "game/settings/SoundManager.h"
#include "game/shell/Splash.h"
#include "game/shell/Transition.h"
#include "services/AdsManager.h"
#include "services/ServiceBackends.h"

#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace {

class ShellContentTest : public sdtest::EngineTest {
protected:
    ShellContentTest() {
        // The back ends are held statically, so they are cleared before any scene of this test is
        // built.
        ServiceBackends::ClearAll();
        rt.RegisterScene(0, "Splash", [](engine::Scene& s) { content::shell::BuildSplashScene(s); });
        rt.RegisterScene(1, "Classroom", [](engine::Scene&) { content::shell::BuildPersistentObjects(); });
        rt.RegisterScene(2, "School", [](engine::Scene&) { content::shell::BuildPersistentObjects(); });
    }
    template <class T> std::size_t Count() { return rt.FindObjectsOfType<T>(true).size(); }
};

// Boot, then back and forth between the modes: one of each process-wide object, all alive.
TEST_F(ShellContentTest, BootBuildsEachProcessWideObjectOnce) {
    rt.LoadScene(0);
    rt.ProcessPendingLoad();
    ASSERT_TRUE(Transition::instance);
    EXPECT_FALSE(Transition::instance->canvas->enabled()) << "the overlay blocks nothing between fades";
    EXPECT_FALSE(AdsManager::instance->adBreakPanel->activeSelf());
    EXPECT_FALSE(Settings::instance->canvas->enabled());
    EXPECT_FALSE(Settings::instance->languageCanvas->enabled());
    EXPECT_EQ(Settings::instance->langBtns.size(), 3u);
    // A fade has to cover the ad-break panel too, so the overlay may not sort below it.
    EXPECT_GE(Transition::instance->canvas->sortingOrder(),
              AdsManager::instance->adBreakPanel->GetComponent<engine::Canvas>()->sortingOrder());

    // The splash lasts two seconds and its load runs in a later frame, hence two extra frames of
    // 1/64 s.
    rt.Advance(2.0 + 2.0 / 64, 1.0 / 64);
    ASSERT_EQ(rt.activeScene().buildIndex(), 1);
    // Boot has already built scene 1, so with these three loads the persistent builder runs four
    // times, twice in each scene.
    for (int scene : {2, 1, 2}) {
        rt.LoadScene(scene);
        rt.StepFrames(2, 1.0 / 64);
    }
    EXPECT_EQ(Count<Transition>(), 1u);
    EXPECT_EQ(Count<AdsManager>(), 1u);
    EXPECT_EQ(Count<Settings>(), 1u);
    EXPECT_EQ(Count<SoundManager>(), 1u);
    EXPECT_EQ(Count<HapticFeedbackManager>(), 1u);
    EXPECT_EQ(Count<Splash>(), 0u);
}

TEST_F(ShellContentTest, LanguagePanelMarksTheCurrentLanguage) {
    rt.LoadScene(0);
    rt.ProcessPendingLoad();
    rt.StepFrames(1);
    Settings::OpenLanguagePanel();
    const std::string current = engine::LocalizationManager::CurrentLanguage();
    for (const LangBtn& b : Settings::instance->langBtns)
        EXPECT_EQ(b.btn->activeSelf(), b.lang == current) << b.lang;
}

} // namespace
