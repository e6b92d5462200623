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

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <cstdlib>
#include <set>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb HexRgb(unsigned hex) {
    return {int((hex >> 16) & 255), int((hex >> 8) & 255), int(hex & 255)};
}

bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

class SchoolScreenshotTest : public sdtest::EngineTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::DesktopOptions o;
        o.audio = false;
        o.screenshotPath = "unused";
        ASSERT_TRUE(desk.Open(o));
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
        desk.Render(rt);
        const std::string path = dataDir / "shot.png";
        ASSERT_TRUE(desk.SaveScreenshot(path));
        if (const char* keep = std::getenv("SD_SHOT_DIR"))
            desk.SaveScreenshot(std::string(keep) + "/" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        int n = 0;
        stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 3);
        ASSERT_NE(data, nullptr);
        pixels.assign(data, data + std::size_t(w) * h * 3);
        stbi_image_free(data);
    }
    Rgb AtScreen(Vector2 p) const {
        const int x = std::clamp(int(p.x), 0, w - 1), y = std::clamp(h - 1 - int(p.y), 0, h - 1);
        const std::size_t i = (std::size_t(y) * w + x) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Camera* MainCamera() {
        for (Camera* c : rt.FindObjectsOfType<Camera>())
            if (c->gameObject()->CompareTag("MainCamera")) return c;
        return nullptr;
    }

    platform::DesktopPlatform desk;
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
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
class DayStartMenuScreenshotTest : public sdtest::EngineTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::DesktopOptions o;
        o.audio = false;
        o.screenshotPath = "unused";
        ASSERT_TRUE(desk.Open(o));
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
    platform::DesktopPlatform desk;
};

TEST_F(DayStartMenuScreenshotTest, TheTeachersFaceShowsUnderTheMenu) {
    GameManager* gm = GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->startMenu && gm->startMenu->activeInHierarchy());
    auto* menu = gm->startMenu->GetComponent<StartDayMenuController>();
    ASSERT_TRUE(menu && menu->femaleTeach && menu->femaleTeach->activeInHierarchy());
    Frames(2);
    desk.Render(rt);
    const std::string path = dataDir / "menu.png";
    ASSERT_TRUE(desk.SaveScreenshot(path));
    if (const char* keep = std::getenv("SD_SHOT_DIR"))
        desk.SaveScreenshot(std::string(keep) + "/DayStartMenu.png");
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    // The face: skin-coloured pixels in the strip between the menu panel and the bottom of the screen.
    const engine::Rect panel = gm->ShopMenuPanel->GetComponent<RectTransform>()->screenRect();
    const Rgb skin = HexRgb(0xF1C6A0);
    int skinPixels = 0;
    for (int y = h - int(panel.y); y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            const stbi_uc* p = data + (std::size_t(y) * w + x) * 3;
            skinPixels += Near({p[0], p[1], p[2]}, skin, 40);
        }
    stbi_image_free(data);
    EXPECT_GT(skinPixels, 400) << "the teacher's face is in the picture";
}

} // namespace
