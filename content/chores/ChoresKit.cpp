/*
 * Builds the shared parts of the chore levels in code: the desk stage with its camera, the canvas
 * with bell and badges, sounds, sprays and the pencil meshes. Most helpers create objects under a
 * given parent and either store them in the level's fields or return them to the caller. Badges,
 * banner and bell start inactive, and the level decides when they show. The meshes lie along +X
 * and carry their wear as blend shapes, so a pencil can shorten or go blunt without being rebuilt.
 */
#include "content/chores/ChoresKit.h"

#include "content/kit/ClassroomKit.h"
#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "game/level/BellBar.h"
#include "game/levels/chores/ChoreTuning.h"
#include "game/levels/chores/DeskChore.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::chores::kit {
using namespace content::kit;
namespace pal = engine::palette;

namespace {

// Above the other levels' shots, like the door checks' camera.
constexpr int kChoreCameraPriority = 30;

// With `from` set, `to` is the scale the tween starts at instead of the one it ends at, so a `to`
// of 0 makes the object grow out of nothing.
engine::TweenAnimationDesc ScaleTween(float to, float duration, float delay, engine::Ease ease, bool from) {
    engine::TweenAnimationDesc d =
        HeldTween("Open", engine::TweenAnimationType::Scale, Vector3(to), duration);
    d.delay = delay;
    d.ease = ease;
    d.isFrom = from;
    return d;
}

// A ringing bell: the bell sprite swinging to and fro.
GameObject* RingingBell(engine::Transform* parent) {
    auto* bell = Icon("RingingBell", parent, {1, 0.5f}, {24, 0}, {40, 40}, engine::sprites::kBell,
                      pal::Get(pal::kYellow))
                     ->gameObject();
    auto* anim = bell->AddComponent<engine::TweenAnimation>();
    engine::TweenAnimationDesc swing;
    swing.id = "Ring";
    swing.type = engine::TweenAnimationType::PunchRotation;
    swing.endValue = {0, 0, 25};
    swing.duration = 0.6f;
    // A loop count of -1 repeats without end, so the bell swings for as long as it stays active.
    swing.loops = -1;
    swing.vibrato = 6;
    anim->animations.push_back(swing);
    bell->SetActive(false);
    return bell;
}

// A primitive laid along +X: its Y axis turned onto X, centred at `centre`.
engine::Matrix4 AlongX(Vector3 centre, float length, float radius) {
    // The factors apply right to left: scale, then turn, then move. The scale fits a cylinder of
    // height 2 and radius 0.5, so length 0.2 and radius 0.01 give (0.02, 0.1, 0.02). Scaling must
    // come before the turn, while the length still lies on Y.
    engine::Matrix4 m = glm::translate(engine::Matrix4(1), centre);
    m = m * glm::mat4_cast(engine::math::Euler(0, 0, -90));
    return glm::scale(m, Vector3(2 * radius, length / 2, 2 * radius));
}

} // namespace

void DeskStage(Level* level, engine::Transform* root) {
    // From the class side, over the desk's front edge, looking down at the mat.
    auto* camPos = VirtualCam("CamPos", root, kDeskTop + Vector3(0, 0.72f, -0.85f), {40, 0, 0},
                              kChoreCameraPriority, 55);
    camPos->SetActive(true);
    level->camPos = camPos->transform();
    // The mat's top is at 0.008 and its edge's top at 0.006, so the wider edge shows as a rim of
    // 0.015 on each side without its surface flickering through the mat.
    Prop("DeskMat", engine::PrimitiveType::Box, kDeskTop + Vector3(0, 0.004f, -0.05f), {0.9f, 0.008f, 0.5f},
         pal::Get(pal::kGreen), root);
    Prop("MatEdge", engine::PrimitiveType::Box, kDeskTop + Vector3(0, 0.003f, -0.05f), {0.93f, 0.006f, 0.53f},
         pal::Get(pal::kWoodDark), root);
}

engine::Transform* ChoreCanvas(Level* level, engine::Transform* root) {
    engine::Transform* ct = LevelCanvas(root);
    // The level UI has to be built before bellBar is read below. With no bell bar the three school
    // bell fields are left as they were.
    BuildLevelUi(level, ct, LevelUiLook::Classroom);
    // The chores count on the bell bar's fill and bell, and ring a bell of their own at the end.
    if (BellBar* bar = level->bellBar.get()) {
        level->schoolBellFiller = bar->fillBar;
        if (engine::Transform* icon = bar->transform()->Find("BellIcon"))
            level->schoolBellIcon = icon->GetComponent<engine::Image>();
        level->schoolBellAnimatedIcon = RingingBell(bar->transform());
    }
    return ct;
}

engine::TweenAnimation* Badge(const char* name, engine::Transform* canvas, const std::string& term,
                              Color colour, Vector2 pos) {
    auto* box = UiBox(name, canvas, kCentre, pos, {300, 84}, colour, engine::sprites::kRounded, Taps::Ignore);
    Term("Label", box->transform(), kCentre, {0, 0}, {280, 70}, term, TextStyle(38).Bold().OneLine());
    auto* anim = box->AddComponent<engine::TweenAnimation>();
    // Both tweens carry the id "Open" and are meant to start together: the first grows the badge
    // in 0.3 s, the second waits 1.1 s and shrinks it in 0.25 s. The badge thus stands at full
    // size for about 0.8 s and is gone at 1.35 s.
    anim->animations.push_back(ScaleTween(0, 0.3f, 0, engine::Ease::OutBack, true));
    anim->animations.push_back(ScaleTween(0, 0.25f, 1.1f, engine::Ease::InBack, false));
    box->SetActive(false);
    return anim;
}

engine::TweenAnimation* ReadyBanner(engine::Transform* canvas) {
    auto* box = UiBox("ReadyForClass", canvas, kCentre, {0, 120}, {460, 120}, pal::Get(pal::kNavy),
                      engine::sprites::kRounded, Taps::Ignore);
    Icon("Bell", box->transform(), {0, 0.5f}, {56, 0}, {64, 64}, engine::sprites::kBell,
         pal::Get(pal::kYellow));
    Term("Label", box->transform(), kCentre, {30, 0}, {340, 90}, "ReadyForClass",
         TextStyle(40).Bold().OneLine().Colour(pal::Get(pal::kYellow)));
    auto* anim = box->AddComponent<engine::TweenAnimation>();
    // There is no closing tween here, which is what keeps the banner on screen after it pops in.
    anim->animations.push_back(ScaleTween(0, 0.4f, 0, engine::Ease::OutBack, true));
    box->SetActive(false);
    return anim;
}

void DeskChoreUi(DeskChore* level, engine::Transform* canvas, const std::string& hintTerm) {
    // The three verdicts share one spot, so showing two at once would stack them on top of each
    // other.
    level->perfect = Badge("Perfect", canvas, "Perfect", pal::Get(pal::kGreen), {0, 250});
    level->nearlyThere = Badge("NearlyThere", canvas, "NearlyThere", pal::Get(pal::kOrange), {0, 250});
    level->notSharp = Badge("NotSharp", canvas, "NotSharp", pal::Get(pal::kCoral), {0, 250});
    level->readyForClass = ReadyBanner(canvas);
    auto* hint = UiBox("Hint", canvas, kBottom, {0, 120}, {440, 70}, pal::Get(pal::kNavy, 0.8f),
                       engine::sprites::kRounded, Taps::Ignore);
    Term("Label", hint->transform(), kCentre, {0, 0}, {410, 60}, hintTerm, TextStyle(24).Bold());
    level->perfectAudioClip = engine::ClipSynth::Coin();
    level->notSharpAudioClip = engine::ClipSynth::Buzzer();
}

engine::ParticleSystem* Spray(GameObject* go, const SprayLook& look) {
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->looping = true;
    // Rate times lifetime gives the number of particles alive at once: the defaults of 30 and 0.6
    // s keep about 18.
    ps->rateOverTime = look.rate;
    ps->startLifetime = look.lifetime;
    ps->startSpeed = look.speed;
    ps->startSize = look.size;
    ps->coneAngle = look.cone;
    ps->gravityModifier = 0.11f;
    ps->startColor = look.colour;
    ps->endColor = look.endColour;
    return ps;
}

void ApplyDesk(DeskChore* level, const DeskTuning& tuning) {
    level->pickSpeed = tuning.pickSpeed;
    level->timeOffset = tuning.timeOffset;
    level->vibrationTime = tuning.vibrationTime;
}

engine::AudioSource* LoopSound(const char* name, engine::Transform* parent, float volume, float pitch) {
    auto* loop = GameObject::Create(name, parent)->AddComponent<engine::AudioSource>();
    loop->clip = engine::ClipSynth::Whoosh();
    loop->SetLoop(true);
    // The source waits for the chore to start it; with playOnAwake on it could sound before any
    // work is done.
    loop->playOnAwake = false;
    loop->SetVolume(volume);
    loop->SetPitch(pitch);
    return loop;
}

std::shared_ptr<engine::Mesh> RodMesh(float length, float radius, int segments) {
    const auto cylinder = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cylinder, segments);
    engine::MeshBuilder b;
    b.Append(*cylinder, AlongX(Vector3(0), length, radius));
    return b.Build("Rod");
}

std::shared_ptr<engine::Mesh> PencilBodyMesh(float length, float radius, Color body, float wear) {
    const auto hex = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cylinder, 6);
    const auto round = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cylinder, 16);
    // For length 0.2 the ferrule is 0.016 long and covers the body from -0.1 to -0.084, a little
    // wider so that it hides the wood. The eraser adds 0.018 behind that, so the whole pencil
    // reaches back to -0.118, beyond `length`.
    const float ferrule = length * 0.08f;
    const float eraser = length * 0.09f;
    engine::MeshBuilder b;
    b.Append(*hex, AlongX(Vector3(0), length, radius), body);
    b.Append(*round, AlongX({-length / 2 + ferrule / 2, 0, 0}, ferrule, radius * 1.02f),
             pal::Get(pal::kGrey));
    b.Append(*round, AlongX({-length / 2 - eraser / 2, 0, 0}, eraser, radius * 0.95f), pal::Get(pal::kPink));
    auto mesh = b.Build("PencilBody");
    // Sharpening wears the pencil down: its back end (ring, ferrule, eraser) comes forward.
    engine::BlendShape shape;
    shape.name = "Length";
    // A blend shape needs one delta for each vertex, so all start at zero and only the back end
    // gets a shift.
    shape.deltaVertices.resize(mesh->vertices.size(), Vector3(0));
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i)
        if (mesh->vertices[i].x < -length / 2 + ferrule + 1e-4f) shape.deltaVertices[i] = {wear, 0, 0};
    mesh->blendShapes.push_back(std::move(shape));
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<engine::Mesh> PencilTipMesh(float length, float radius, Color wood, Color lead) {
    constexpr int kSides = 12;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "PencilTip";
    struct Ring {
        float x, r;
        Color c;
        float bluntX, bluntR; // where the ring goes on a blunt tip
    };
    // At 0.55 of the length the radius is 0.45 of the base, so wood and lead lie on one straight
    // cone. Changing one number without the other puts a kink in the sharp tip.
    const float leadStart = length * 0.55f;
    const Ring rings[] = {
        {0, radius, wood, 0, radius},
        {leadStart, radius * 0.45f, wood, leadStart, radius * 0.45f},
        {leadStart, radius * 0.45f, lead, leadStart, radius * 0.45f},
        {length, 0, lead, length * 0.74f, radius * 0.36f},
    };
    std::vector<Vector3> blunt;
    for (const Ring& ring : rings)
        for (int j = 0; j < kSides; ++j) {
            const float a = 2 * 3.14159265f * j / kSides;
            mesh->vertices.push_back({ring.x, ring.r * std::cos(a), ring.r * std::sin(a)});
            mesh->colors.push_back(ring.c);
            // The blunt positions are pushed in the same order as the vertices, because the deltas
            // below pair them by index.
            blunt.push_back({ring.bluntX, ring.bluntR * std::cos(a), ring.bluntR * std::sin(a)});
        }
    // Four rings of 12 put the centre at index 48. It closes the end, and at 0.78 of the length it
    // stands slightly ahead of the blunt ring, giving a low dome.
    const auto centre = static_cast<std::uint32_t>(mesh->vertices.size());
    mesh->vertices.push_back({length, 0, 0});
    mesh->colors.push_back(lead);
    blunt.push_back({length * 0.78f, 0, 0});
    // The modulo joins the last side to the first: at(2, 12) gives 24, the same vertex as at(2,
    // 0).
    auto at = [](int ring, int j) { return static_cast<std::uint32_t>(ring * kSides + (j % kSides)); };
    for (int ring : {0, 2}) // wood cone, then the lead (ring 1 and 2 share a place)
        for (int j = 0; j < kSides; ++j) {
            // Corners run counter-clockwise seen from outside, here and in the end cap. Swapping
            // two of them would turn the face and its normal inward.
            mesh->indices.insert(mesh->indices.end(), {at(ring, j), at(ring, j + 1), at(ring + 1, j)});
            mesh->indices.insert(mesh->indices.end(),
                                 {at(ring, j + 1), at(ring + 1, j + 1), at(ring + 1, j)});
        }
    // These triangles have no area while the tip is sharp, but they must exist so that the blunt
    // shape has an end surface to open up.
    for (int j = 0; j < kSides; ++j)
        mesh->indices.insert(mesh->indices.end(), {at(3, j), at(3, j + 1), centre});
    engine::BlendShape shape;
    shape.name = "Blunt";
    // Each delta is the blunt place minus the sharp one: with length 0.04 the centre moves from
    // 0.04 to 0.0312, a delta of -0.0088.
    for (std::size_t i = 0; i < blunt.size(); ++i)
        shape.deltaVertices.push_back(blunt[i] - mesh->vertices[i]);
    mesh->blendShapes.push_back(std::move(shape));
    mesh->uv.assign(mesh->vertices.size(), Vector2(0));
    // Normals come from the finished triangles, so this has to follow the last change to vertices
    // and indices.
    mesh->RecalculateNormals();
    mesh->MarkChanged();
    return mesh;
}

} // namespace content::chores::kit
