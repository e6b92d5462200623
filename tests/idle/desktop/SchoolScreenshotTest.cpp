// The school as a player sees it, rendered offscreen: the hall with students
// in the admission line, and the counter view with a card up.
#include "content/Scenes.h"
#include "idle/AdmisstionSheet.h"
#include "idle/IdleGameController.h"
#include "idle/ShopItem.h"
#include "idle/StudentHandler.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Palette.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameData.h"
#include "game/settings/Settings.h"
#include "platform/desktop/DesktopPlatform.h"
#include "services/ZPRemoteConfig.h"
#include "tests/support/EngineTest.h"
#include "tests/support/desktop/OffscreenShot.h"

#include <cstdlib>
#include <set>

using namespace engine;

namespace {

using sdtest::HexRgb;
using sdtest::Near;
using sdtest::Rgb;

class SchoolScreenshotTest : public sdtest::EngineTest, protected sdtest::OffscreenShot {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenOffscreen());
        PlayerPrefs::Open(dataDir.path());
        GameData::ResetMemoryState();
        GameData::SetCharacterType(CharacterType::Female);
        ZPRemoteConfig::schl_timerad = 100000;
        content::RegisterScenes(rt);
        rt.LoadScene(content::kSchoolScene);
        Frames(1);
    }
    void TearDown() override {
        ZPRemoteConfig::ResetToDefaults();
        PlayerPrefs::Close();
    }

    void Shoot() {
        Frames(2);
        ASSERT_TRUE(ShootTo(rt, dataDir / "shot.png"));
    }
    Camera* MainCamera() {
        for (Camera* c : rt.FindObjectsOfType<Camera>())
            if (c->gameObject()->CompareTag("MainCamera")) return c;
        return nullptr;
    }
};

TEST_F(SchoolScreenshotTest, StudentsStandInTheAdmissionLine) {
    Advance(24); // four arrivals, the last one at its slot
    StudentHandler* handler = StudentHandler::instance.get();
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->lineLength(), 4);
    Shoot();
    std::set<int> colours;
    for (std::size_t i = 0; i < pixels.size(); i += 3 * 89)
        colours.insert((pixels[i] / 16) << 8 | (pixels[i + 1] / 16) << 4 | (pixels[i + 2] / 16));
    EXPECT_GT(colours.size(), 12u) << "a lit school, not a blank frame";
    Camera* cam = MainCamera();
    ASSERT_NE(cam, nullptr);
    // The heads of the students in view are drawn over the floor.
    const Rgb floor = HexRgb(palette::kFloor);
    int drawn = 0, inView = 0;
    for (std::size_t k = 0; k < handler->admisionParent->childCount(); ++k) {
        const Vector3 head = handler->admisionParent->GetChild(k)->position() + Vector3(0, 1.05f, 0);
        const Vector3 p = cam->WorldToScreenPoint(head);
        if (p.z <= 0 || p.x < 0 || p.x >= w || p.y < 0 || p.y >= h) continue;
        ++inView;
        drawn += !Near(AtScreen({p.x, p.y}), floor, 24);
    }
    EXPECT_GE(inView, 3) << "the line is in the picture";
    EXPECT_EQ(drawn, inView);
    // The cash on its navy badge, top right.
    EXPECT_TRUE(Near(AtScreen({float(w) - 40, float(h) - 44}), HexRgb(palette::kNavy), 14));
}

TEST_F(SchoolScreenshotTest, TheCounterViewShowsTheCard) {
    Advance(8);
    IdleGameController& c = *IdleGameController::Instance;
    c.GoToCounter();
    Advance(2.2);
    c.TapToContinue();
    Advance(3.5);
    ASSERT_TRUE(c.admisstionSheet->awaitingDecision());
    Shoot();
    // The cream card in the middle, its green admit button low on its right.
    EXPECT_TRUE(Near(AtScreen({float(w) / 2 - 120, float(h) / 2 + 60}), HexRgb(palette::kCream), 16));
    // Around the card the view is the hall and the line, never the bare sky over the walls.
    Camera* cam = MainCamera();
    ASSERT_NE(cam, nullptr);
    const Color bg = cam->backgroundColor();
    const Rgb sky{int(bg.r * 255 + 0.5f), int(bg.g * 255 + 0.5f), int(bg.b * 255 + 0.5f)};
    int bare = 0, all = 0;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4, ++all)
            bare += Near(AtScreen({float(x), float(y)}), sky, 6);
    EXPECT_LT(bare * 100, all) << "no sky in the counter's view";
    // The heads of the first three places in line (the head at the counter, then 2 m apart along -x).
    const Vector3 slot0 = StudentHandler::instance->PosAtReception->position();
    for (int k = 0; k < 3; ++k) {
        const Vector3 p = cam->WorldToScreenPoint(slot0 + Vector3(-2.0f * float(k), 1.05f, 0));
        EXPECT_TRUE(p.z > 0 && p.x >= 0 && p.x < w && p.y >= 0 && p.y < h) << "place " << k << " in view";
    }
}

// Back from the school: the classroom's day start menu, with the chosen
// teacher's face under the end-of-day menu.
class DayStartMenuScreenshotTest : public sdtest::EngineTest, protected sdtest::OffscreenShot {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenOffscreen());
        PlayerPrefs::Open(dataDir.path());
        GameData::ResetMemoryState();
        GameData::SetCharacterType(CharacterType::Female);
        Settings::SetLanguageSet(true);
        GameManager::SetLevelNum(0);
        GameData::ComeBackFromGameSchool = true;
        content::RegisterScenes(rt);
        rt.LoadScene(content::kClassroomScene);
        Frames(3);
    }
    void TearDown() override {
        GameData::ComeBackFromGameSchool = false;
        PlayerPrefs::Close();
    }
};

TEST_F(DayStartMenuScreenshotTest, TheTeachersFaceShowsUnderTheMenu) {
    GameManager* gm = GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->startMenu && gm->startMenu->activeInHierarchy());
    auto* menu = gm->startMenu->GetComponent<StartDayMenuController>();
    ASSERT_TRUE(menu && menu->femaleTeach && menu->femaleTeach->activeInHierarchy());
    Frames(2);
    ASSERT_TRUE(ShootTo(rt, dataDir / "menu.png"));
    // The face: skin-coloured pixels in the strip between the menu panel and the bottom of the screen.
    const engine::Rect panel = gm->ShopMenuPanel->GetComponent<RectTransform>()->screenRect();
    const Rgb skin = HexRgb(0xF1C6A0);
    int skinPixels = 0;
    for (int y = h - int(panel.y); y < h; y += 2)
        for (int x = 0; x < w; x += 2)
            skinPixels += Near(At(x, y), skin, 40);
    EXPECT_GT(skinPixels, 400) << "the teacher's face is in the picture";
}

} // namespace
