// The classroom as a player sees it, rendered offscreen: the furniture the
// pupils sit at, the things hung on the walls, and the shot each mini-game
// ends on.
#include "content/Scenes.h"
#include "content/kit/builders/ClassroomRoom.h"
#include "content/kit/builders/Furniture.h"
#include "content/skins/SkinsContent.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Figure.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/level/DayBar.h"
#include "game/level/Level.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevel.h"
#include "game/levels/lessons/askclass/AskTheClassLevel.h"
#include "game/levels/lessons/askclass/AskTheClassStudent.h"
#include "game/progress/DayCatalogue.h"
#include "game/progress/GameData.h"
#include "game/selection/ClassSelection.h"
#include "game/settings/Settings.h"
#include "game/skins/Teacher.h"
#include "platform/desktop/DesktopPlatform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/desktop/FocusedClassroom.h"
#include "tests/support/desktop/OffscreenShot.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

bool Overlap(const Bounds& a, const Bounds& b, float inset = 0.01f) {
    const Vector3 alo = a.min() + Vector3(inset), ahi = a.max() - Vector3(inset);
    const Vector3 blo = b.min(), bhi = b.max();
    return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y && alo.z < bhi.z && blo.z < ahi.z;
}

// Every active renderer named `name` in the scene (the room and the level).
std::vector<MeshRenderer*> Named(const char* name) {
    std::vector<MeshRenderer*> out;
    for (MeshRenderer* r : engine::Runtime::Current().FindObjectsOfType<MeshRenderer>())
        if (r->gameObject()->activeInHierarchy() && r->gameObject()->name() == name) out.push_back(r);
    return out;
}

Bounds BoundsOf(const Ref<Transform>& part) {
    auto* r = part ? part->GetComponent<MeshRenderer>() : nullptr;
    return r ? r->bounds() : Bounds{};
}

class ClassroomLookTest : public sdtest::FocusedClassroom<sdtest::EngineTest>,
                          protected sdtest::OffscreenShot {
protected:
    void SetUp() override { ASSERT_TRUE(OpenOffscreen()) << "no GL context from the offscreen driver"; }

    Level* Open(LevelType type) { return OpenFocusedLevel(type); }

    // Renders the 3D scene alone (the canvases off) and reads the pixels back.
    void ShootScene() {
        for (Canvas* c : rt.FindObjectsOfType<Canvas>())
            c->SetEnabled(false);
        Frames(2);
        ASSERT_TRUE(ShootTo(rt, dataDir / "shot.png"));
    }

    // The share of the frame taken by its most common colour (in steps of 16).
    double DominantShare() const {
        std::map<int, int> counts;
        int total = 0;
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
                ++counts[(pixels[i] / 16) << 8 | (pixels[i + 1] / 16) << 4 | (pixels[i + 2] / 16)];
                ++total;
            }
        int most = 0;
        for (auto& [colour, count] : counts)
            most = std::max(most, count);
        return total ? static_cast<double>(most) / total : 1.0;
    }
};

// The seated levels: every pupil's body and head stay out of the desks, no
// chair stands in a desk, and a seated pupil rests over its chair.
class SeatedClassTest : public ClassroomLookTest, public ::testing::WithParamInterface<LevelType> {};

TEST_P(SeatedClassTest, NoPupilOrChairIsInsideADesk) {
    Level* level = Open(GetParam());
    ASSERT_NE(level, nullptr);
    Advance(1.0);
    const std::vector<MeshRenderer*> desks = Named("PupilDesk"), chairs = Named("Chair");
    ASSERT_GE(desks.size(), static_cast<std::size_t>(content::kit::seats::kRoomSeats));
    ASSERT_EQ(chairs.size(), desks.size()) << "a chair at every desk";
    for (MeshRenderer* chair : chairs)
        for (MeshRenderer* d : desks)
            EXPECT_FALSE(Overlap(chair->bounds(), d->bounds())) << "a chair in a desk";

    int pupils = 0, seated = 0;
    for (Figure* fig : level->gameObject()->GetComponentsInChildren<Figure>()) {
        if (!fig->gameObject()->activeInHierarchy() || fig->GetComponent<Teacher>()) continue;
        ++pupils;
        const Bounds body = BoundsOf(fig->body), head = BoundsOf(fig->head);
        for (MeshRenderer* d : desks) {
            EXPECT_FALSE(Overlap(body, d->bounds())) << fig->gameObject()->name() << "'s body in a desk";
            EXPECT_FALSE(Overlap(head, d->bounds())) << fig->gameObject()->name() << "'s head in a desk";
        }
        for (MeshRenderer* c : chairs) {
            const Bounds seat = c->bounds();
            const bool over = body.center.x > seat.min().x && body.center.x < seat.max().x &&
                              body.center.z > seat.min().z && body.center.z < seat.max().z;
            if (!over) continue;
            ++seated;
            // Resting on the seat: the body's foot neither sunk into it nor floating.
            EXPECT_NEAR(body.min().y, content::kit::seats::kChairSeatTop, 0.06f) << fig->gameObject()->name();
        }
    }
    EXPECT_GE(pupils, 2) << "a class to look at";
    EXPECT_EQ(seated, pupils) << "every pupil on a chair";
}

INSTANTIATE_TEST_SUITE_P(Levels, SeatedClassTest,
                         ::testing::Values(LevelType::AskTheClass, LevelType::CheckAttendance,
                                           LevelType::FindTheCheater),
                         [](const auto& info) { return std::string(ToString(info.param)); });

// A pupil called on to answer is filmed face on, and no head of the row in
// front stands between (or around) the camera and that pupil's face.
TEST_F(ClassroomLookTest, TheAnswerViewsSeeTheAnsweringPupilClear) {
    auto* ask = dynamic_cast<AskTheClassLevel*>(Open(LevelType::AskTheClass));
    ASSERT_NE(ask, nullptr);
    Advance(1.0);
    std::vector<Bounds> heads;
    for (Figure* fig : ask->gameObject()->GetComponentsInChildren<Figure>())
        if (fig->gameObject()->activeInHierarchy() && !fig->GetComponent<Teacher>())
            heads.push_back(BoundsOf(fig->head));
    ASSERT_GE(heads.size(), 4u);
    for (const auto& student : ask->students) {
        ASSERT_TRUE(student && student->answerCam);
        const Transform* cam = student->answerCam->transform();
        const Vector3 seat = student->transform()->position();
        // The answering pupil's own head: the one over its seat.
        const auto own = std::min_element(heads.begin(), heads.end(), [&](const Bounds& a, const Bounds& b) {
            const auto flat = [&](const Bounds& h) {
                return glm::length(glm::vec2(h.center.x - seat.x, h.center.z - seat.z));
            };
            return flat(a) < flat(b);
        });
        const Vector3 toOwn = own->center - cam->position();
        EXPECT_GT(glm::dot(glm::normalize(toOwn), cam->forward()), std::cos(glm::radians(8.0f)))
            << student->gameObject()->name() << ": the answering face in the middle of the view";
        for (const Bounds& head : heads) {
            if (&head == &*own) continue;
            const Vector3 to = head.center - cam->position();
            if (glm::length(to) > glm::length(toOwn)) continue; // behind the answering pupil
            const float off = glm::degrees(
                std::acos(std::clamp(glm::dot(glm::normalize(to), cam->forward()), -1.0f, 1.0f)));
            EXPECT_GT(off, 25.0f) << student->gameObject()->name() << ": a nearer head fills the view";
        }
    }
}

// Posters, the board, the clock, the windows and the door hang off their
// walls' faces (never in them, where the depth test flickers between the
// two), and the posters show over the wall.
TEST_F(ClassroomLookTest, WallThingsHangInFrontOfTheirWalls) {
    ASSERT_NE(Open(LevelType::AskTheClass), nullptr);
    namespace room = content::kit::room;
    const float back = room::kBackFaceZ;
    const float side = room::kHalfWidth - room::kWallThick * 0.5f;
    constexpr float kClear = 0.03f;
    int hung = 0;
    for (const char* name : {"Poster", "Blackboard", "Clock", "Window", "Door"})
        for (MeshRenderer* r : Named(name)) {
            ++hung;
            const Bounds b = r->bounds();
            const float toBack = back - b.min().z, toLeft = b.max().x + side, toRight = side - b.min().x;
            // The face towards the room is the one nearest the room's middle.
            const float off = std::min({toBack, toLeft, toRight});
            EXPECT_GE(off, kClear) << name << " at " << b.center.x << "," << b.center.z;
            EXPECT_LE(off, 0.4f) << name << " floats away from its wall";
        }
    EXPECT_GE(hung, 8);

    // Seen from the class camera, a poster's middle shows the poster, not the wall.
    ShootScene();
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const std::vector<MeshRenderer*> posters = Named("Poster");
    ASSERT_FALSE(posters.empty());
    const Vector3 p = cam->WorldToScreenPoint(posters.front()->bounds().center);
    ASSERT_TRUE(p.z > 0 && p.x > 0 && p.y > 0 && p.x < w && p.y < h) << "the poster is in view";
    const std::size_t i =
        (static_cast<std::size_t>(h - 1 - static_cast<int>(p.y)) * w + static_cast<int>(p.x)) * 3;
    const int r = pixels[i], g = pixels[i + 1], bl = pixels[i + 2];
    const bool cream = std::abs(r - 0xFF) < 24 && std::abs(g - 0xF4) < 24 && std::abs(bl - 0xE0) < 24;
    EXPECT_FALSE(cream) << "wall colour where the poster hangs";
}

// Where every graded mini-game's ending cuts to (its teacher camera, as the
// result sequence turns it on): the chosen teacher whole inside the frame,
// and a picture of the class, not of one bare wall or floor.
class EndingShotTest : public ClassroomLookTest, public ::testing::WithParamInterface<LevelType> {};

TEST_P(EndingShotTest, TheClassEndsOnTheTeacherAndTheRoom) {
    Level* level = Open(GetParam());
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->teacherCam) << "an ending shot";
    GameObject* teacher = level->CurrentTeacher();
    ASSERT_NE(teacher, nullptr);
    teacher->SetActive(true);
    level->teacherCam->SetActive(true);
    Advance(2.5); // past any blend
    ShootScene();
    EXPECT_LT(DominantShare(), 0.6)
        << "one colour fills the frame"; // a bare wall or floor fills 0.9 and more

    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* fig = teacher->GetComponent<Figure>();
    ASSERT_NE(fig, nullptr);
    const Bounds head = BoundsOf(fig->head);
    const Vector3 top = cam->WorldToViewportPoint(head.center + Vector3(0, head.extents.y, 0));
    const Vector3 feet = cam->WorldToViewportPoint(teacher->transform()->position());
    for (const Vector3& v : {top, feet}) {
        EXPECT_GT(v.z, 0) << "in front of the camera";
        EXPECT_TRUE(v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f)
            << "teacher outside the frame at " << v.x << "," << v.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EndingShotTest,
                         ::testing::Values(LevelType::AskTheClass, LevelType::MarkTheBox,
                                           LevelType::CheckAttendance, LevelType::CheckTheBag,
                                           LevelType::CheckTheUniform, LevelType::FindTheCheater,
                                           LevelType::SpotTheFighting, LevelType::SortThePencils,
                                           LevelType::MonitorTheHall, LevelType::BreakTheFight),
                         [](const auto& info) { return std::string(ToString(info.param)); });

// Check attendance opens, before the first call, on the class: every pupil who came and the
// teacher in the frame, in a picture of the room rather than of one wall.
TEST_F(ClassroomLookTest, TheRollCallOpensOnTheClass) {
    Level* level = Open(LevelType::CheckAttendance);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->teacherCam && level->teacherCam->activeSelf()) << "the opening view";
    Advance(2.5); // past any blend
    ShootScene();
    EXPECT_LT(DominantShare(), 0.6) << "one colour fills the frame";
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    int present = 0;
    for (Figure* fig : level->gameObject()->GetComponentsInChildren<Figure>()) {
        if (!fig->gameObject()->activeInHierarchy()) continue;
        const Bounds head = BoundsOf(fig->head);
        const Vector3 v = cam->WorldToViewportPoint(head.center);
        if (!fig->GetComponent<Teacher>()) ++present;
        EXPECT_TRUE(v.z > 0 && v.x > 0.03f && v.x < 0.97f && v.y > 0.03f && v.y < 0.97f)
            << fig->gameObject()->name() << "'s head outside the frame at " << v.x << "," << v.y;
    }
    EXPECT_GE(present, 2) << "a class to look at";
}

// Find the cheater's standing view looks back over the class from the board: the wall behind the
// class fills what lies beyond the pupils, so none of the empty background shows.
TEST_F(ClassroomLookTest, TheViewBackOverTheExamEndsOnAWall) {
    auto* level = dynamic_cast<FindTheCheaterLevel*>(Open(LevelType::FindTheCheater));
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->standingCam && level->teacherCam);
    // As the hunt starts: the teacher's shot gives way to the standing view.
    level->teacherCam->SetActive(false);
    level->standingCam->SetActive(true);
    Advance(2.5); // past any blend
    ShootScene();
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Color bg = cam->backgroundColor();
    int background = 0, total = 0;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
            ++total;
            if (std::abs(pixels[i] - bg.r * 255) < 6 && std::abs(pixels[i + 1] - bg.g * 255) < 6 &&
                std::abs(pixels[i + 2] - bg.b * 255) < 6)
                ++background;
        }
    EXPECT_LT(background, total / 50) << "the background shows past the class";
}

} // namespace

namespace {

// The completion panel shows over the room alone: the level's decision
// buttons, fine and cards are gone, the day bar stays.
TEST_F(ClassroomLookTest, TheCompletionPanelClearsTheLevelsOwnUi) {
    Level* level = Open(LevelType::CheckTheBag);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->levelCompletePanel && level->FineText && level->dayBar);
    engine::Transform* canvas = level->levelCompletePanel->transform()->parent();
    ASSERT_NE(canvas, nullptr);
    engine::Transform* buttons = canvas->Find("AllowDontAllowButtons");
    ASSERT_NE(buttons, nullptr);
    buttons->gameObject()->SetActive(true);
    level->FineText->SetActive(true);
    level->ShowCompletePanel();
    EXPECT_TRUE(level->levelCompletePanel->gameObject()->activeSelf());
    EXPECT_TRUE(level->dayBar->gameObject()->activeSelf());
    EXPECT_FALSE(buttons->gameObject()->activeSelf());
    EXPECT_FALSE(level->FineText->activeSelf());
    for (engine::Transform* child : canvas->children()) {
        const bool kept = child == level->levelCompletePanel->transform() ||
                          child->gameObject() == level->dayBar->gameObject();
        if (!kept) {
            EXPECT_FALSE(child->gameObject()->activeSelf())
                << child->gameObject()->name() << " under the panel";
        }
    }
}

// A worn outfit's sleeves are the jacket's colour; taken off, the bare
// figure's again, even when another outfit went on first.
TEST_F(ClassroomLookTest, SleevesFollowTheWornOutfit) {
    Teacher* teacher = content::skins::BuildTeacher(CharacterType::Female);
    ASSERT_NE(teacher, nullptr);
    ASSERT_GE(teacher->skins.size(), 2u);
    auto* fig = teacher->GetComponent<Figure>();
    ASSERT_TRUE(fig && fig->armL);
    Transform* arm = fig->armL->Find("ArmLMesh");
    ASSERT_NE(arm, nullptr);
    const std::shared_ptr<Material> sleeves = arm->GetComponent<MeshRenderer>()->sharedMaterial();
    const Color bare = sleeves->color();
    auto jacket = [&](std::size_t i) {
        Transform* j = teacher->skins[i].meshObj->transform()->Find("Jacket");
        return j->GetComponent<MeshRenderer>()->sharedMaterial()->color();
    };
    for (const Skin& s : teacher->skins)
        s.SetIsUnlocked(true);
    Teacher::SetCurrentSkinIndex(1);
    EXPECT_EQ(sleeves->color(), jacket(1));
    Teacher::SetCurrentSkinIndex(0); // outfit 0 goes on before outfit 1 comes off
    EXPECT_EQ(sleeves->color(), jacket(0));
    for (const Skin& s : teacher->skins)
        s.meshObj->SetActive(false);
    EXPECT_EQ(sleeves->color(), bare);
}

} // namespace
