/*
 * Checks render components by the state they expose, without looking at drawn pixels: materials,
 * bounds, meshes, blend shapes, lines, particles and figures. A typical test creates a GameObject,
 * adds the component, changes it and reads the result back. The particle tests also move game time
 * forward, because emission and ageing happen as frames pass. Writes with a bad index are expected
 * to leave the data alone and log a warning, which is read from the fixture's log.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Figure.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class RenderTest : public sdtest::EngineTest {};

TEST_F(RenderTest, MaterialOfARendererIsAPrivateCopy) {
    auto shared = Material::Create(Color(1, 0, 0), "Red");
    shared->SetFloat("_FillAmount", 0.25f);
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>(PrimitiveType::Box);
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>(PrimitiveType::Box);
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call makes the private copy and later calls return the same pointer, so changes
    // made through it add up.
    Material* mine = a->material();
    EXPECT_EQ(a->material(), mine); // one instance, not a new copy per call
    mine->SetColor(Color(0, 1, 0));
    mine->SetFloat("_FillAmount", 0.75f);
    EXPECT_EQ(shared->color(), Color(1, 0, 0));
    EXPECT_FLOAT_EQ(shared->GetFloat("_FillAmount"), 0.25f);
    // The other renderer still points at the shared object itself, so neither the colour nor the
    // fill set above can reach it.
    EXPECT_EQ(b->sharedMaterial().get(), shared.get());
    EXPECT_FLOAT_EQ(a->material()->GetFloat("_FillAmount"), 0.75f);

    // Assigning a shared material again drops the instance.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->hasInstance());
    EXPECT_EQ(a->sharedMaterial().get(), shared.get());
}

TEST_F(RenderTest, MaterialWithoutOneStillGivesAnInstance) {
    auto* r = GameObject::Create("A")->AddComponent<MeshRenderer>(PrimitiveType::Box);
    // No material was ever assigned here, yet callers may use the result without a null check.
    ASSERT_NE(r->material(), nullptr);
    EXPECT_FLOAT_EQ(r->material()->GetFloat("_Arc1", -1.0f), -1.0f);
    // Reading with a fallback must not create the entry, so the property is still absent after the
    // call above.
    EXPECT_FALSE(r->material()->HasFloat("_Arc1"));
}

// Position, euler and scale are local to a parent. The centre is given without the parent's
// offset, and extents are half sizes.
struct BoundsCase {
    const char* name;
    PrimitiveType type;
    Vector3 position, euler, scale;
    Vector3 center, extents;
};

TEST_F(RenderTest, WorldBoundsFollowTheHierarchy) {
    // The turned boxes show how extents follow rotation. At 90 degrees about y the width of 2 ends
    // up along z, giving a half size of 1 there. At 45 degrees about z a unit box reaches 0.5 x
    // cos 45 + 0.5 x sin 45 = 0.70711 on x and y.
    const BoundsCase cases[] = {
        {"unit box", PrimitiveType::Box, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {"moved scaled box", PrimitiveType::Box, {2, 1, -3}, {0, 0, 0}, {2, 4, 1}, {2, 1, -3}, {1, 2, 0.5f}},
        {"box turned 90 about y",
         PrimitiveType::Box,
         {0, 0, 0},
         {0, 90, 0},
         {2, 1, 1},
         {0, 0, 0},
         {0.5f, 0.5f, 1}},
        {"box turned 45 about z",
         PrimitiveType::Box,
         {0, 0, 0},
         {0, 0, 45},
         {1, 1, 1},
         {0, 0, 0},
         {0.70711f, 0.70711f, 0.5f}},
        {"capsule", PrimitiveType::Capsule, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0.5f, 1, 0.5f}},
        {"plane", PrimitiveType::Plane, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {5, 0, 5}},
        {"quad", PrimitiveType::Quad, {0, 0, 1}, {0, 0, 0}, {3, 2, 1}, {0, 0, 1}, {1.5f, 1, 0}},
    };
    GameObject* parent = GameObject::Create("Parent");
    // The parent is moved so that bounds built from the local transform alone would be off by 10
    // on x.
    parent->transform()->SetPosition({10, 0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name, parent->transform());
        go->transform()->SetLocalPosition(c.position);
        go->transform()->SetLocalEulerAngles(c.euler);
        go->transform()->SetLocalScale(c.scale);
        const Bounds b = go->AddComponent<MeshRenderer>(c.type)->bounds();
        const Vector3 expectCenter = c.center + Vector3(10, 0, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.center[i], expectCenter[i], 1e-3f) << "axis " << i;
            EXPECT_NEAR(b.extents[i], c.extents[i], 1e-3f) << "axis " << i;
        }
    }
}

TEST_F(RenderTest, PrimitivesAreValidAndShared) {
    for (int i = 0; i < 6; ++i) {
        auto m = Mesh::Primitive(static_cast<PrimitiveType>(i));
        EXPECT_TRUE(m->IsValid()) << m->name;
        EXPECT_EQ(m->vertices.size(), m->normals.size());
        // Compares addresses: asking twice for one primitive must return the same mesh object, so
        // changing it would affect its other users.
        EXPECT_EQ(m.get(), Mesh::Primitive(static_cast<PrimitiveType>(i)).get());
    }
}

TEST_F(RenderTest, MeshBuilderAppendsTransformedPrimitives) {
    MeshBuilder b;
    // A box has 24 vertices, four for each of six faces, so that normals and colours stay flat;
    // two boxes make 48. This one spans y 0 to 1 and the next 1.5 to 2.5, which gives the bounds
    // checked below.
    b.AppendBox({0, 0.5f, 0}, {2, 1, 1}, Color(1, 0, 0));
    b.AppendBox({0, 2, 0}, {1, 1, 1}, Color(0, 0, 1));
    auto mesh = b.Build("Desk");
    EXPECT_TRUE(mesh->IsValid());
    EXPECT_EQ(mesh->vertices.size(), 48u);
    EXPECT_EQ(mesh->colors.front(), Color(1, 0, 0));
    EXPECT_EQ(mesh->colors.back(), Color(0, 0, 1));
    EXPECT_NEAR(mesh->bounds().min().y, 0.0f, 1e-5f);
    EXPECT_NEAR(mesh->bounds().max().y, 2.5f, 1e-5f);
    EXPECT_EQ(b.vertexCount(), 0u); // the builder starts over
    EXPECT_NE(mesh->id(), Mesh::Primitive(PrimitiveType::Box)->id());
}

// A sphere or capsule: rings from the arc steps (each quarter arc of the
// profile, both hemispheres), or from a quarter of the segments, at least 3.
TEST_F(RenderTest, RoundPrimitivesTakeTheirArcSteps) {
    // Rings are 2 x (steps + 1). With 24 segments and no steps given, 24 / 4 = 6 steps make 14
    // rings; with 8 segments the quarter is 2, raised to 3, which makes 8. Given steps are used as
    // they are, so 2 makes 6 rings.
    struct Case {
        PrimitiveType type;
        int segments, arcSteps, rings;
    };
    for (const Case& c : {Case{PrimitiveType::Sphere, 24, 0, 14}, Case{PrimitiveType::Sphere, 8, 0, 8},
                          Case{PrimitiveType::Sphere, 8, 2, 6}, Case{PrimitiveType::Capsule, 6, 2, 6},
                          Case{PrimitiveType::Capsule, 20, 5, 12}}) {
        SCOPED_TRACE(c.segments * 10 + c.arcSteps);
        auto mesh = Mesh::CreatePrimitive(c.type, c.segments, c.arcSteps);
        EXPECT_TRUE(mesh->IsValid());
        // A ring repeats its first vertex at the seam, hence segments + 1. Between two
        // neighbouring rings lie as many quads as segments, with six indices to a quad.
        EXPECT_EQ(mesh->vertices.size(), static_cast<std::size_t>(c.rings * (c.segments + 1)));
        EXPECT_EQ(mesh->indices.size(), static_cast<std::size_t>((c.rings - 1) * c.segments * 6));
        // Still the unit primitive: radius 0.5 round Y, whatever the steps.
        EXPECT_NEAR(mesh->bounds().min().z, -0.5f, 1e-5f);
        EXPECT_NEAR(mesh->bounds().max().y, c.type == PrimitiveType::Sphere ? 0.5f : 1.0f, 1e-5f);
    }
}

TEST_F(RenderTest, BlendShapeWeightsByIndexAndName) {
    auto mesh = Mesh::CreatePrimitive(PrimitiveType::Cylinder);
    // A shape holds one offset per vertex, so its list is sized from the mesh.
    mesh->blendShapes.push_back(
        {"Short", std::vector<Vector3>(mesh->vertices.size(), Vector3(0, -1, 0)), {}});
    mesh->blendShapes.push_back({"Blunt", std::vector<Vector3>(mesh->vertices.size(), Vector3(0)), {}});
    auto* r = GameObject::Create("Pencil")->AddComponent<SkinnedMeshRenderer>();
    r->SetMesh(mesh);
    EXPECT_EQ(r->blendShapeCount(), 2);
    EXPECT_EQ(r->GetBlendShapeIndex("Blunt"), 1);
    EXPECT_EQ(r->GetBlendShapeIndex("Missing"), -1);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(1), 0.0f);
    // The version grows when a weight changes, so a user of the weights can tell that its data is
    // out of date.
    const auto v = r->weightsVersion();
    r->SetBlendShapeWeight(1, 50.0f);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(1), 50.0f);
    EXPECT_GT(r->weightsVersion(), v);
    // Just two shapes exist. The write is dropped with a warning, and reading the same index gives
    // 0.
    r->SetBlendShapeWeight(7, 10.0f);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(7), 0.0f);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "no blend shape 7"));
}

TEST_F(RenderTest, LineRendererIgnoresOutOfRangeWrites) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 2, 3});
    // An index past the end does not grow the line; the count stays 2 and the point set before is
    // kept.
    line->SetPosition(5, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "out of range"));
}

class ParticleTest : public sdtest::EngineTest {
protected:
    // Shared timeline for the particle tests: one second long, with bursts of 10 at the start and
    // 5 at 0.5 s, plus 20 a second in between. Particles live half a second. Tests that need other
    // values set them before Play().
    ParticleTest() {
        go = GameObject::Create("Sparkle");
        go->transform()->SetPosition({1, 2, 3});
        ps = go->AddComponent<ParticleSystem>();
        ps->duration = 1.0f;
        ps->startLifetime = 0.5f;
        ps->bursts = {{0.0f, 10}, {0.5f, 5}};
        ps->rateOverTime = 20.0f;
        ps->emissionOffset = {0, 1, 0};
    }
    GameObject* go;
    ParticleSystem* ps;
};

TEST_F(ParticleTest, TimelineOnGameTime) {
    EXPECT_FALSE(ps->isPlaying());
    // Adding the component does not start it; frames pass and nothing is emitted until Play().
    Frames(3);
    EXPECT_EQ(ps->particleCount(), 0u);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 10u); // the time-0 burst at once
    // The object's position (1, 2, 3) plus the emission offset (0, 1, 0).
    EXPECT_EQ(ps->emissionPoint(), Vector3(1, 3, 3));
    for (const auto& p : ps->particles())
        EXPECT_EQ(p.position, Vector3(1, 3, 3));
    Frames(15);
    EXPECT_EQ(ps->particleCount(), 15u); // 10 + 20/s x 0.25 s
    Advance(0.3);                        // t = 0.55: the first burst died at ~0.5 s; second burst came
    // Particles emitted in the last half second are still alive, about 20 x 0.5 = 10, along with
    // the 5 of the second burst.
    EXPECT_GE(ps->particleCount(), 5u + 10u);
    Advance(0.5); // t = 1.05: past duration, not looping
    EXPECT_FALSE(ps->isPlaying());
    // Playing and being alive are separate: emission ended at 1.0 s, but the last particles have
    // up to half a second left.
    EXPECT_TRUE(ps->IsAlive());
    Advance(1.0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, StopLetsParticlesLiveAndPausedTimeFreezesThem) {
    ps->Play();
    // Play() has already emitted the first burst, and Stop() ends emission without removing those
    // 10.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 10u);
    Time::SetTimeScale(0);
    Advance(2.0);
    EXPECT_EQ(ps->particleCount(), 10u); // game time stood still
    // The scale has to go back to 1, or the particles would not age in the step below.
    Time::SetTimeScale(1);
    Advance(1.0);
    EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(ParticleTest, LoopingRepeatsBurstsAndDeactivationClears) {
    ps->looping = true;
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, 4}};
    ps->startLifetime = 5.0f;
    ps->Play();
    Advance(1.05);
    // The burst at 0 s and its repeat at 1.0 s give 4 + 4. The lifetime of 5 s keeps the first
    // four alive for the count.
    EXPECT_EQ(ps->particleCount(), 8u);
    EXPECT_TRUE(ps->isPlaying());
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    ps->maxParticles = 12;
    // Emit() works without Play(), and the part of the request above the cap is dropped.
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 12u);
}

TEST_F(RenderTest, FigureShowsExactlyOneFace) {
    FigureLook look;
    look.expression = FaceExpression::Nerd;
    Figure* fig = FigureBuilder::Build(look, "Pupil");
    auto countActive = [&] {
        int n = 0;
        // activeSelf() adds as 0 or 1, so n is the number of visible faces.
        for (auto& f : fig->faces)
            n += f->activeSelf();
        return n;
    };
    EXPECT_EQ(countActive(), 1);
    // Faces are indexed by the value of the expression: Nerd is 3 and Sad, set below, is 7.
    EXPECT_TRUE(fig->faces[3]->activeSelf());
    fig->SetExpression(static_cast<int>(FaceExpression::Sad));
    EXPECT_TRUE(fig->faces[7]->activeSelf());
    EXPECT_EQ(countActive(), 1);
    // A number outside the list hides all faces; it does not keep the previous one.
    fig->SetExpression(42);
    EXPECT_EQ(countActive(), 0);
    EXPECT_NE(fig->transform()->Find("Model/Head/Face/Angry"), nullptr);
    EXPECT_NE(fig->transform()->Find("Model/ArmL"), nullptr);
    // Feet on the ground, head near the top.
    float minY = 1e9f, maxY = -1e9f;
    for (auto* r : fig->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        // The lowest and highest edge over all parts give the figure's full height, about 1.3
        // units from the ground.
        minY = std::min(minY, r->bounds().min().y);
        maxY = std::max(maxY, r->bounds().max().y);
    }
    EXPECT_NEAR(minY, 0.0f, 0.05f);
    EXPECT_NEAR(maxY, 1.3f, 0.1f);
}

} // namespace
