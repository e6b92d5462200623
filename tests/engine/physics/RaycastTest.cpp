/*
 * Casts rays at colliders that each test places itself and checks whether something is hit, which
 * collider it is, and the distance, normal and texture coordinate reported. Many tests share one
 * ray along +Z and work out the expected distance from the size, scale and position of the shape.
 * Where a loop builds a new box for each case, it destroys that box before the next round, because
 * a leftover would block the same ray.
 */
#include "PhysicsTestSupport.h"

using namespace engine;
using sdtest::MakeBox;

namespace {

class RaycastTest : public sdtest::EngineTest {};

// A surface at height z on this axis is met at distance z + 10. A unit box at the origin has its
// near face at z = -0.5, hence the 9.5 in several tests.
const Ray kForward{Vector3(0, 0, -10), Vector3(0, 0, 1)};

TEST_F(RaycastTest, NearestHitReportsColliderPointNormalDistance) {
    // The far box is made first, so a query that returned the first collider created instead of
    // the nearest would fail here.
    MakeBox("far", {0, 0, 5});
    BoxCollider* nearBox = MakeBox("near", {0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.collider.get(), nearBox);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.transform(), nearBox->transform());
    EXPECT_EQ(Physics::RaycastAll(kForward).size(), 2u);
}

// Each case changes one thing about a single box on the ray's path.
struct SkipCase {
    const char* name;
    // Applied to a box that has already been through a frame; the ray follows with no frame in
    // between.
    void (*setup)(BoxCollider& box);
    bool hits;
};

const SkipCase kSkipCases[] = {
    {"plain", [](BoxCollider&) {}, true},
    {"disabled collider", [](BoxCollider& b) { b.SetEnabled(false); }, false},
    {"inactive object", [](BoxCollider& b) { b.gameObject()->SetActive(false); }, false},
    {"inactive parent",
     [](BoxCollider& b) {
         // The loop destroys just the box, so this parent stays behind. It has no collider and
         // cannot disturb later rays.
         GameObject* parent = GameObject::Create("parent");
         b.transform()->SetParent(parent->transform());
         parent->SetActive(false);
     },
     false},
    {"trigger", [](BoxCollider& b) { b.SetIsTrigger(true); }, true},
    {"re-enabled",
     [](BoxCollider& b) {
         b.SetEnabled(false);
         b.SetEnabled(true);
     },
     true},
    {"moved away this frame",
     [](BoxCollider& b) {
         // The box now spans x 4.5 to 5.5, clear of the ray at x = 0. No frame runs before the
         // cast, so the query itself has to pick up the new pose.
         b.transform()->SetPosition({5, 0, 0});
     },
     false},
    {"ignore raycast layer", [](BoxCollider& b) { b.gameObject()->SetLayer(LayerMask::kIgnoreRaycastLayer); },
     false},
};

TEST_F(RaycastTest, SkipsWhatIsNotThere) {
    for (const SkipCase& c : kSkipCases) {
        SCOPED_TRACE(c.name);
        BoxCollider* box = MakeBox(c.name, {0, 0, 0});
        // Lets the world take in the box first, so that the case tests a change to a known
        // collider and not a late creation.
        Frames(1);
        c.setup(*box);
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(kForward, hit), c.hits);
        // Must happen at once: a box still at the origin would be hit in the next round and break
        // the cases that expect a miss.
        rt.DestroyImmediate(box->gameObject());
    }
}

TEST_F(RaycastTest, StartingInsideAColliderDoesNotHitIt) {
    MakeBox("room", {0, 0, 0}, Vector3(10));
    SphereCollider* ball = GameObject::Create("ball")->AddComponent<SphereCollider>();
    ball->transform()->SetPosition({0, 0, 3});
    RaycastHit hit;
    // The origin lies inside the room, which spans -5 to 5, so the room is passed over. The ball
    // at z = 3 with radius 0.5 is met at 3 - 0.5 = 2.5.
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(0), Vector3(0, 0, 1)}, hit));
    EXPECT_EQ(hit.collider.get(), ball);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    // From inside the ball too: nothing else on the way.
    EXPECT_FALSE(Physics::Raycast(Ray{Vector3(0, 0, 3), Vector3(0, 0, 1)}, hit));
}

TEST_F(RaycastTest, MaskAndMaxDistance) {
    // GetMask finds layers by name, so layer 8 needs its name before the mask is built.
    LayerMask::SetLayerName(8, "Pupil");
    BoxCollider* pupil = MakeBox("pupil", {0, 0, 0});
    pupil->gameObject()->SetLayer(8);
    BoxCollider* wall = MakeBox("wall", {0, 0, 4});
    RaycastHit hit;
    // The pupil is nearer, but its layer is not in the mask, so the ray goes on to the wall behind
    // it.
    ASSERT_TRUE(Physics::Raycast(kForward, hit, Physics::kInfinity, LayerMask::GetMask("Default")));
    EXPECT_EQ(hit.collider.get(), wall);
    ASSERT_TRUE(Physics::Raycast(kForward, hit, Physics::kInfinity, LayerMask::GetMask("Pupil")));
    EXPECT_EQ(hit.collider.get(), pupil);
    // The pupil's near face is at distance 9.5: a limit of 9.4 stops short of it and 9.6 reaches
    // it.
    EXPECT_FALSE(Physics::Raycast(kForward, hit, 9.4f));
    EXPECT_TRUE(Physics::Raycast(kForward, hit, 9.6f));
}

TEST_F(RaycastTest, ShapesScaleWithTheirTransform) {
    struct Case {
        const char* name;
        Vector3 scale;
        float expected; // distance from z = -10
    };
    // The near face sits at half the z scale in front of the origin: doubled gives 10 - 1 = 9,
    // thin z gives 10 - 0.1 = 9.9.
    const Case cases[] = {
        {"unit", Vector3(1), 9.5f}, {"doubled", Vector3(2), 9.0f}, {"thin z", {1, 1, 0.2f}, 9.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* box = MakeBox(c.name, {0, 0, 0});
        box->transform()->SetLocalScale(c.scale);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(kForward, hit));
        EXPECT_NEAR(hit.distance, c.expected, 1e-4f);
        rt.DestroyImmediate(box->gameObject());
    }
    auto* sphere = GameObject::Create("sphere")->AddComponent<SphereCollider>();
    // The ray runs along z, where the scale is 1, yet the y scale of 3 makes the radius 1.5 and
    // the distance 10 - 1.5 = 8.5.
    sphere->transform()->SetLocalScale({1, 3, 1}); // radius follows the largest axis
    auto* capsule = GameObject::Create("capsule")->AddComponent<CapsuleCollider>();
    capsule->transform()->SetPosition({10, 0, 0});
    capsule->SetDirection(2); // lies along z: radius 0.5, reaches z = -1
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(10, 0, -10), Vector3(0, 0, 1)}, hit));
    EXPECT_EQ(hit.collider.get(), capsule);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    // z = 0.3 falls on the straight part between the round caps, so the surface is at y = 0.5 and
    // the distance is 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(10, 5, 0.3f), Vector3(0, -1, 0)}, hit)); // side of the cylinder
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

TEST_F(RaycastTest, TextureCoordinateOnBoxFaces) {
    // A 2 x 2 x 2 box at the origin; each ray hits one face at a known spot.
    MakeBox("box", {0, 0, 0}, Vector3(2));
    struct Case {
        const char* face;
        Vector3 origin, direction;
        Vector2 uv;
    };
    // Coordinates run from 0 to 1 over a face that spans -1 to 1. On the front, x = 0.5 gives u =
    // (0.5 + 1) / 2 = 0.75 and y = -0.5 gives v = 0.25. The back is seen from the other side, so u
    // is mirrored to 0.25 for the same x.
    const Case cases[] = {
        {"front -Z", {0.5f, -0.5f, -5}, {0, 0, 1}, {0.75f, 0.25f}},
        {"back +Z", {0.5f, -0.5f, 5}, {0, 0, -1}, {0.25f, 0.25f}},
        {"right +X", {5, 0.5f, 0.5f}, {-1, 0, 0}, {0.75f, 0.75f}},
        {"left -X", {-5, 0.5f, 0.5f}, {1, 0, 0}, {0.25f, 0.75f}},
        {"top +Y", {0.5f, 5, 0.5f}, {0, -1, 0}, {0.75f, 0.75f}},
        {"bottom -Y", {0.5f, -5, 0.5f}, {0, 1, 0}, {0.75f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray{c.origin, c.direction}, hit));
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f);
        // The directions have unit length, so a dot product of -1 means the normal points straight
        // back along the ray.
        EXPECT_NEAR(glm::dot(hit.normal, c.direction), -1.0f, 1e-4f);
    }
}

TEST_F(RaycastTest, TextureCoordinateAcrossARotatedScaledQuad) {
    // A board 4 x 2 facing the camera, turned to face -X instead and scaled.
    GameObject* board = GameObject::Create("board");
    auto* quad = board->AddComponent<QuadCollider>();
    quad->SetSize({2, 1});
    board->transform()->SetLocalScale({2, 2, 1});
    board->transform()->SetPosition({3, 1, 0});
    // With the board's width of 4 lying along -Z, u = 0.5 - z / 4, so z = -1 gives 0.75 and z =
    // 1.5 gives 0.125. Its height covers y 0 to 2, so v = y / 2.
    board->transform()->SetEulerAngles({0, 90, 0}); // local -Z now points to world -X
    struct Case {
        Vector3 origin;
        Vector2 uv;
    };
    // Local +X maps to world -Z after the turn.
    const Case cases[] = {
        {{0, 1, 0}, {0.5f, 0.5f}}, {{0, 1.9f, -1}, {0.75f, 0.95f}}, {{0, 0.5f, 1.5f}, {0.125f, 0.25f}}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray{c.origin, Vector3(1, 0, 0)}, hit));
        EXPECT_EQ(hit.collider.get(), quad);
        EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    }
    RaycastHit hit;
    // The board reaches z = 2, half its width, so a ray at 2.1 just misses.
    EXPECT_FALSE(Physics::Raycast(Ray{Vector3(0, 1, 2.1f), Vector3(1, 0, 0)}, hit)); // beside it
}

TEST_F(RaycastTest, MeshColliderHitsTriangles) {
    GameObject* go = GameObject::Create("ramp");
    auto* mesh = go->AddComponent<MeshCollider>();
    // Three indices make a triangle; the two here share the diagonal from corner 0 to corner 2 and
    // form a flat 2 x 2 square.
    ASSERT_TRUE(mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2}));
    go->transform()->SetPosition({0, 2, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(0.5f, 5, 0.2f), Vector3(0, -1, 0)}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(0.5f, 0, 0.2f), Vector3(0, 1, 0)}, hit)); // from below
    // The normal turns towards the ray, so the same triangles report -Y when hit from below.
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
    // With a single vertex the sole valid index is 0, so index 1 makes the call fail and log the
    // reason.
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}}, {0, 0, 1}));
    EXPECT_TRUE(log->Contains("out of range"));
}

TEST_F(RaycastTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    ASSERT_TRUE(LayerMask::SetLayerName(9, "Student"));
    ASSERT_TRUE(LayerMask::SetLayerName(31, "Last"));
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Beyond"));
    EXPECT_FALSE(LayerMask::SetLayerName(10, "Student")); // taken
    EXPECT_EQ(LayerMask::GetMask("Student", "Water"), (1 << 9) | (1 << 4));
    // Bit 31 is the sign bit of an int, so the mask is compared as unsigned.
    EXPECT_EQ(unsigned(LayerMask::GetMask("Last")), 1u << 31);
    // An unknown name adds no bit and is logged, while the known names still count.
    EXPECT_EQ(LayerMask::GetMask("Student", "Nope"), 1 << 9);
    EXPECT_TRUE(log->Contains("Nope"));
    EXPECT_EQ(LayerMask::LayerToName(9), "Student");
}

} // namespace
