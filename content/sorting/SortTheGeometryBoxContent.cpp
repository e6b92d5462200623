/*
 * Builds the level in which the instruments of a geometry box are put back in their slots. A fixed
 * table describes the instruments, and the data lists by id which of them a level uses. For an id
 * found in the table, MakeItem creates the instrument and its slot marker under the box, both
 * inactive at first. The prefab's builder also makes the table, the box with its hinged lid, the
 * scatter area and the drag plane, and hands the parts to the SortTheGeometryBox component, which
 * drives them from there.
 */
#include "content/kit/ClassroomKit.h"
#include "content/kit/LevelKit.h"
#include "content/sorting/SortingContent.h"
#include "content/sorting/SortingStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/tween/TweenAnimation.h"
#include "game/levels/sorting/SortTheGeometryBox.h"

#include <algorithm>

namespace pal = engine::palette;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

namespace content::sorting {
using namespace content::kit;

namespace {

// Half the floor's 0.05 thickness above the table top, so the box stands on the table.
const Vector3 kBoxCentre{0, kTableTop + 0.025f, 0.25f};
const Vector3 kBoxSize{0.96f, 0.05f, 0.56f};

// One instrument: its shape, colour, size (its collider) and slot in the box
// (local to the box, on its floor), turned `yaw` degrees.
struct Instrument {
    // Links the table to the data's item list, and names the scene objects.
    std::string id;
    PrimitiveType shape;
    unsigned colour;
    // Full extents as the instrument lies in the box before yaw, with a capsule's length along x.
    Vector3 size;
    // The box floor's upper face is at y 0.025, so a compass 0.04 thick rests on it with its
    // centre at 0.045.
    Vector3 slot;
    float yaw;
};

const std::vector<Instrument>& Instruments() {
    static const std::vector<Instrument> all = {
        {"ruler", PrimitiveType::Box, pal::kYellow, {0.62f, 0.012f, 0.07f}, {0, 0.04f, 0.18f}, 0},
        {"setSquare", PrimitiveType::Box, pal::kSky, {0.2f, 0.012f, 0.2f}, {-0.3f, 0.04f, -0.1f}, 45},
        {"protractor",
         PrimitiveType::Cylinder,
         pal::kCoral,
         {0.22f, 0.012f, 0.22f},
         {-0.02f, 0.04f, -0.11f},
         0},
        {"compass", PrimitiveType::Capsule, pal::kGrey, {0.26f, 0.04f, 0.04f}, {0.3f, 0.045f, -0.1f}, 0},
        {"pencil", PrimitiveType::Box, pal::kOrange, {0.4f, 0.025f, 0.025f}, {-0.13f, 0.045f, 0.06f}, 0},
        {"eraser", PrimitiveType::Box, pal::kPink, {0.08f, 0.03f, 0.05f}, {0.34f, 0.045f, 0.06f}, 0},
        {"sharpener", PrimitiveType::Box, pal::kBlue, {0.06f, 0.04f, 0.045f}, {0.17f, 0.045f, 0.06f}, 0},
        {"divider", PrimitiveType::Capsule, pal::kNavy, {0.22f, 0.03f, 0.03f}, {0.1f, 0.045f, -0.18f}, 0},
    };
    return all;
}

// Returns null for an unknown id. The pointer stays valid for the whole run, since the table is a
// static that does not change.
const Instrument* FindInstrument(const std::string& id) {
    for (const Instrument& i : Instruments())
        if (i.id == id) return &i;
    return nullptr;
}

const GeometryBoxData& BoxData() {
    // Read once, on first use; the loader is also given the ids that the table knows.
    static const GeometryBoxData data =
        SortingDataLoader::LoadGeometry(SortingDataLoader::kGeometryPath, GeometryItemIds()).data;
    return data;
}

// The instrument at its home in the box (hidden until the box is tipped out)
// and its slot: a lit shape of it, on the slot layer, shown while it is held.
GeometryItem* MakeItem(const Instrument& ins, engine::Transform* box) {
    auto* go = GameObject::Create("Item_" + ins.id, box);
    go->SetLayer(kItemLayer);
    go->transform()->SetLocalPosition(ins.slot);
    go->transform()->SetLocalEulerAngles({0, ins.yaw, 0});
    auto* item = go->AddComponent<GeometryItem>();
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(0.05f);
    // Kinematic, so gravity and contacts leave the instrument at its home until this is switched
    // off.
    body->SetIsKinematic(true);
    item->rb = body;
    auto* collider = go->AddComponent<engine::BoxCollider>();
    // The collider is on the root, not the model, so the model's turn and scale below do not
    // affect it.
    collider->SetSize(ins.size);
    item->col = collider;
    Vector3 scale = ins.size;
    auto* model = Prop("Model", ins.shape, {0, 0, 0}, scale, pal::Get(ins.colour), go->transform());
    // The cylinder mesh is two units tall, so its height is halved: 0.012 becomes a scale of
    // 0.006.
    if (ins.shape == PrimitiveType::Cylinder)
        model->transform()->SetLocalScale({ins.size.x, ins.size.y / 2, ins.size.z});
    if (ins.shape == PrimitiveType::Capsule) {
        // Capsules stand along y: laid down along x.
        model->transform()->SetLocalEulerAngles({0, 0, 90});
        // After the turn the model's y runs along the box's x, so length and height swap places.
        // The length is halved as the capsule is two units long: the compass, 0.26 by 0.04 by
        // 0.04, gets 0.04, 0.13, 0.04.
        model->transform()->SetLocalScale({ins.size.y, ins.size.x / 2, ins.size.z});
    }
    go->SetActive(false);

    // Replaces the slot's own height with 0.028, so the 0.006 thick marker lies on the floor's
    // face at 0.025 whatever the instrument's thickness. It is 0.04 wider and deeper than the
    // instrument: the ruler's is 0.66 by 0.11.
    auto* slot = Prop("Slot_" + ins.id, PrimitiveType::Box, ins.slot - Vector3(0, ins.slot.y - 0.028f, 0),
                      {ins.size.x + 0.04f, 0.006f, ins.size.z + 0.04f}, pal::Get(pal::kYellow), box);
    // The marker is a sibling of the instrument, not its child, so it needs the same turn and
    // stays put when the instrument moves.
    slot->transform()->SetLocalEulerAngles({0, ins.yaw, 0});
    slot->SetLayer(kTargetLayer);
    auto* slotBox = slot->AddComponent<engine::BoxCollider>();
    // As a trigger it does not push on instruments that touch it.
    slotBox->SetIsTrigger(true);
    slot->SetActive(false);
    item->outline = slot;
    return item;
}

} // namespace

const std::vector<std::string>& GeometryItemIds() {
    // Taken from the table, so an instrument added there becomes a known id with no second list to
    // keep in step.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const Instrument& i : Instruments())
            out.push_back(i.id);
        return out;
    }();
    return ids;
}

engine::Prefab SortTheGeometryBoxTemplate() {
    return SortTheGeometryBoxTemplate(BoxData());
}

engine::Prefab SortTheGeometryBoxTemplate(GeometryBoxData data) {
    return engine::Prefab("GeometryBoxSorting", [data] {
        engine::Transform* rt = nullptr;
        // Fills in rt, which the calls below use as their parent.
        auto* level = StageLevel<SortTheGeometryBox>("GeometryBoxSorting", &SortTheGeometryBox::itemMask,
                                                     &SortTheGeometryBox::geometryMask, rt);

        StageCamera(level, rt, {0, 2.9f, -0.85f}, {62, 0, 0}, 55);
        StageRoom(rt, pal::kCream, 2.6f);
        SolidBox("Table", rt, {0, kTableTop - 0.05f, 0}, {1.6f, 0.1f, 1.3f}, pal::Get(pal::kWood));
        StageTeachers(level, rt, {0.9f, 0, 1.3f}, 180, {0.9f, 1.6f, -2.0f}, {9, 0, 0});

        // The box: a floor on the slot layer (a drop on it misses every slot), low walls and a lid on a
        // hinge.
        auto* box = GameObject::Create("GeometryBox", rt);
        box->transform()->SetLocalPosition(kBoxCentre);
        auto* floor =
            SolidBox("Floor", box->transform(), {0, 0, 0}, kBoxSize, pal::Get(pal::kNavy), kTargetLayer);
        floor->GetComponent<engine::BoxCollider>()->SetIsTrigger(false);
        for (float x : {-kBoxSize.x / 2, kBoxSize.x / 2})
            Prop("Wall", PrimitiveType::Box, {x, 0.04f, 0}, {0.02f, 0.06f, kBoxSize.z}, pal::Get(pal::kBlue),
                 box->transform());
        for (float z : {-kBoxSize.z / 2, kBoxSize.z / 2})
            Prop("Wall", PrimitiveType::Box, {0, 0.04f, z}, {kBoxSize.x, 0.06f, 0.02f}, pal::Get(pal::kBlue),
                 box->transform());
        // The pivot is on the box's back edge and the lid is offset by half the depth, so turning
        // the hinge swings the lid about that edge. The lid's underside is at 0.075, just clear of
        // the walls, which end at 0.07.
        auto* hinge = Point("Hinge", box->transform(), {0, 0.075f, kBoxSize.z / 2}, 0);
        Prop("Lid", PrimitiveType::Box, {0, 0.01f, -kBoxSize.z / 2},
             {kBoxSize.x + 0.02f, 0.02f, kBoxSize.z + 0.02f}, pal::Get(pal::kBlue), hinge->transform());
        auto* lid = hinge->AddComponent<engine::TweenAnimation>();
        // The angles are end values, not steps, so Close returns to 0 from wherever the lid is.
        // OutBack overshoots a little before it settles.
        for (const auto& [id, angle, seconds] :
             {std::tuple{"Open", -115.0f, 0.6f}, std::tuple{"Close", 0.0f, 0.5f}}) {
            engine::TweenAnimationDesc tween;
            tween.id = id;
            tween.type = engine::TweenAnimationType::LocalRotate;
            tween.endValue = Vector3(angle, 0, 0);
            tween.duration = seconds;
            tween.ease = engine::Ease::OutBack;
            // The lid waits until a tween is played, and with autoKill off the tween remains after
            // it ends and can be played again.
            tween.autoPlay = false;
            tween.autoKill = false;
            lid->animations.push_back(tween);
        }
        level->lid = lid;

        // An unknown id is logged and left out, and the rest of the box is still built. An id
        // should appear once in the data, as its slot is fixed by the table.
        for (const std::string& id : data.items)
            if (const Instrument* ins = FindInstrument(id))
                level->geometryItems.push_back(MakeItem(*ins, box->transform()));
            else
                engine::Log::Error("GeometryBoxSorting: no instrument '" + id + "'");

        // Loose instruments get the strip in front of the box: it spans z -0.455 to -0.205, while
        // the box begins at -0.03.
        level->spawnAreaBounds = ScatterArea(rt, {0, kTableTop + 0.05f, -0.33f}, {0.9f, 0, 0.25f})
                                     ->GetComponent<engine::MeshRenderer>();
        // Turned to lie flat, as the camera looks steeply down. It starts disabled, so it catches
        // no rays until the level enables it.
        level->dragCollider = DragPlane(rt, {0, kTableTop + 0.06f, 0}, {90, 0, 0}, {8, 8});
        level->dragCollider->SetEnabled(false);
        // The walls end 0.095 above the table, so an instrument held at 0.22 passes over them.
        level->pickedItemPos = Point("PickedItemPos", rt, {0, kTableTop + 0.22f, 0}, 0)->transform();
        level->placeParticle =
            Burst("PlaceParticle", rt, Vector3(0), pal::Get(pal::kYellow), engine::sprites::kStar);
        level->placeParticle->startSize = 0.05f;
        level->placeParticle->startSpeed = 0.5f;

        PieceSounds(level, &SortTheGeometryBox::pencilPlacedAudioClip,
                    &SortTheGeometryBox::pencilGrabAudioClip);

        StageUi(level, "Geometry_Hint", names::OpenBox, "Geometry_Start",
                &SortTheGeometryBox::SortTheGeometryButton);
        return level->gameObject();
    });
}

} // namespace content::sorting
