/*
 * Builds the level in which scattered pencils, or crayons, are sorted into holders by type. The
 * look selects the data file, the models and the room's colours, while the layout code is the same
 * for both. The prefab's builder sets the stage and the table, makes a holder from each entry in
 * the data, then adds the scatter area, drag plane, held pose, sounds and UI. A holder carries the
 * template for its own pencils, made with its type and colour, so the two agree.
 */
#include "content/kit/LevelKit.h"
#include "content/sorting/SortingContent.h"
#include "content/sorting/SortingStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Palette.h"
#include "game/levels/sorting/SortThePencils.h"

namespace pal = engine::palette;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

namespace content::sorting {
using namespace content::kit;

namespace {

// Holders stand in the back half of the table; the loose pencils and the drag plane share the
// front half at kPickZ.
constexpr float kHolderZ = 0.35f;
constexpr float kPickZ = -0.25f;

// Both files are loaded by the first call, whichever look it asks for, and kept for the rest of
// the run.
const PencilTableData& PencilData(PencilLook look) {
    static const PencilTableData pencils =
        SortingDataLoader::LoadPencils(SortingDataLoader::kPencilsPath).data;
    static const PencilTableData crayons =
        SortingDataLoader::LoadPencils(SortingDataLoader::kCrayonsPath).data;
    return look == PencilLook::Crayons ? crayons : pencils;
}

// A pencil lies along its local z: painted body, sharpened wood tip, lead and
// a pink eraser; a crayon is short and fat with a paper band.
engine::Prefab PencilTemplate(PencilType type, engine::Color colour, PencilLook look) {
    const std::string name =
        std::string(look == PencilLook::Crayons ? "Crayon_" : "Pencil_") + std::string(ToString(type));
    // The builder holds copies of what it needs, so it does not depend on the holder data it came
    // from.
    return engine::Prefab(name, [name, type, colour, look] {
        auto* root = GameObject::Create(name);
        root->SetLayer(kItemLayer);
        auto* rt = root->transform();
        auto* pencil = root->AddComponent<SortingPencil>();
        pencil->type = type;
        auto* body = root->AddComponent<engine::Rigidbody>();
        body->SetMass(0.05f);
        pencil->rb = body;
        auto* box = root->AddComponent<engine::BoxCollider>();
        pencil->coll = box;
        if (look == PencilLook::Crayons) {
            // The parts run from z -0.095 to 0.1, so the 0.2 long collider covers the crayon end
            // to end.
            box->SetSize({0.05f, 0.05f, 0.2f});
            Prop("Body", PrimitiveType::Box, {0, 0, -0.01f}, {0.045f, 0.045f, 0.17f}, colour, rt);
            // Slightly thicker than the body, 0.048 against 0.045, so the band shows on the
            // surface instead of being buried in it.
            Prop("Paper", PrimitiveType::Box, {0, 0, -0.03f}, {0.048f, 0.048f, 0.07f}, pal::Get(pal::kChalk),
                 rt);
            Prop("Tip", PrimitiveType::Box, {0, 0, 0.085f}, {0.028f, 0.028f, 0.03f}, colour, rt);
        } else {
            // The eraser starts at z -0.21 and the lead ends at 0.211, which the 0.42 long
            // collider matches.
            box->SetSize({0.035f, 0.035f, 0.42f});
            Prop("Body", PrimitiveType::Box, {0, 0, -0.01f}, {0.032f, 0.032f, 0.34f}, colour, rt);
            Prop("Wood", PrimitiveType::Box, {0, 0, 0.18f}, {0.022f, 0.022f, 0.05f}, pal::Get(pal::kWood),
                 rt);
            Prop("Lead", PrimitiveType::Box, {0, 0, 0.205f}, {0.009f, 0.009f, 0.012f}, colour, rt);
            Prop("Eraser", PrimitiveType::Box, {0, 0, -0.195f}, {0.033f, 0.033f, 0.03f}, pal::Get(pal::kPink),
                 rt);
        }
        return root;
    });
}

// A cup (a tin for crayons) in the holder's colour, its drop zone above it.
PencilHolder* Holder(const HolderData& data, PencilLook look, engine::Transform* parent, Vector3 pos) {
    auto* go = GameObject::Create("Holder_" + std::string(ToString(data.type)), parent);
    go->transform()->SetLocalPosition(pos);
    auto* rt = go->transform();
    auto* holder = go->AddComponent<PencilHolder>();
    holder->type = data.type;
    holder->maxPencils = data.maxPencils;
    holder->minPencilsAlreadyPlaced = data.minPencilsAlreadyPlaced;
    holder->maxPencilsAlreadyPlaced = data.maxPencilsAlreadyPlaced;
    holder->holderRadius = data.holderRadius;
    // The template gets the holder's own type, so what it makes belongs in this holder.
    holder->pencil = PencilTemplate(data.type, data.colour, look);
    // The holder's diameter plus 0.04: a radius of 0.05 gives 0.14.
    const float width = data.holderRadius * 2 + 0.04f;
    if (look == PencilLook::Crayons) {
        Prop("Tin", PrimitiveType::Box, {0, 0.06f, 0}, {width, 0.12f, width}, data.colour, rt);
        // The tin is a solid box; this thin dark slab across its top stands in for the opening.
        Prop("Rim", PrimitiveType::Box, {0, 0.121f, 0}, {width * 0.8f, 0.004f, width * 0.8f},
             pal::Get(pal::kInk), rt);
        // The crayon's full length, the same as the collider in PencilTemplate; change the two
        // together.
        holder->pencilHeight = 0.2f;
        holder->pencilPos = Point("PencilPos", rt, {0, 0.1f, 0}, 0)->transform();
        holder->bottomCenter = Point("BottomCenter", rt, {0, -0.5f, 0}, 0)->transform();
    } else {
        // A cylinder is two units tall, so a y scale of 0.14 makes a cup 0.28 high, standing on
        // the table with the rim at its top.
        Prop("Cup", PrimitiveType::Cylinder, {0, 0.14f, 0}, {width, 0.14f, width}, data.colour, rt);
        Prop("Rim", PrimitiveType::Cylinder, {0, 0.281f, 0}, {width * 0.85f, 0.002f, width * 0.85f},
             pal::Get(pal::kInk), rt);
        // Matches the length of the pencil's collider, as with the crayon above.
        holder->pencilHeight = 0.42f;
        holder->pencilPos = Point("PencilPos", rt, {0, 0.3f, 0}, 0)->transform();
        holder->bottomCenter = Point("BottomCenter", rt, {0, -0.9f, 0}, 0)->transform();
    }
    // Reaches 0.07 past the cup on each side and from the table up to 0.6, so a pencil need not be
    // dropped exactly. With four holders 0.36 apart, neighbouring zones start to overlap once the
    // radius passes 0.09.
    holder->pencilHolderCollider = DropZone(rt, {0, 0.3f, 0}, {width + 0.14f, 0.6f, width + 0.14f});
    auto* outline = go->AddComponent<engine::Outline>();
    outline->SetOutlineWidth(5);
    holder->outline = outline;
    holder->particle = Sparkle("Sparkle", rt, {0, 0.45f, 0}, data.colour);
    return holder;
}

} // namespace

engine::Prefab SortThePencilsTemplate(PencilLook look) {
    return SortThePencilsTemplate(look, PencilData(look));
}

engine::Prefab SortThePencilsTemplate(PencilLook look, PencilTableData data) {
    const bool crayons = look == PencilLook::Crayons;
    return engine::Prefab(crayons ? "SortTheCrayons" : "SortThePencils", [look, crayons, data] {
        engine::Transform* rt = nullptr;
        auto* level =
            StageLevel<SortThePencils>(crayons ? "SortTheCrayons" : "SortThePencils",
                                       &SortThePencils::pencilMask, &SortThePencils::pencilHolderMask, rt);
        // The pencil look keeps the type that the level class starts with.
        if (crayons) level->type = LevelType::SortTheCrayons;

        StageCamera(level, rt, {0, 2.3f, -1.75f}, {35, 0, 0}, 55);
        StageRoom(rt, crayons ? pal::kPink : pal::kCream, 2.6f);
        SolidBox("Table", rt, {0, kTableTop - 0.05f, 0}, {1.8f, 0.1f, 1.25f},
                 pal::Get(crayons ? pal::kWoodDark : pal::kWood));
        // The legs run from the ground to the underside of the table top, which is 0.1 thick.
        for (float x : {-0.8f, 0.8f})
            for (float z : {-0.5f, 0.5f})
                Prop("Leg", PrimitiveType::Box, {x, (kTableTop - 0.1f) / 2, z},
                     {0.08f, kTableTop - 0.1f, 0.08f}, pal::Get(pal::kWoodDark), rt);
        StageTeachers(level, rt, {0.95f, 0, 1.4f}, 180, {0.95f, 1.6f, -1.9f}, {9, 0, 0});

        const int n = static_cast<int>(data.holders.size());
        // More than three holders stand closer together: four span 1.08 between the outer centres,
        // on a table 1.8 wide.
        const float gap = n > 3 ? 0.36f : 0.42f;
        // Centres the row on x 0: three holders stand at -0.42, 0 and 0.42, and four at -0.54,
        // -0.18, 0.18 and 0.54. Dividing by 2.0f keeps the half step that an even count needs.
        for (int i = 0; i < n; ++i)
            level->pencilHolders.push_back(
                Holder(data.holders[i], look, rt,
                       {(static_cast<float>(i) - (n - 1) / 2.0f) * gap, kTableTop, kHolderZ}));

        // Covers z -0.45 to -0.05, in front of the holders at 0.35.
        level->spawnAreaBounds = ScatterArea(rt, {0, kTableTop + 0.05f, kPickZ}, {1.2f, 0, 0.4f})
                                     ->GetComponent<engine::MeshRenderer>();
        // Upright, unlike the geometry box's flat plane, because pencils are lifted over the rims.
        // It is off until the level enables it.
        level->dragCollider = DragPlane(rt, {0, 1.2f, kPickZ}, {0, 0, 0}, {8, 5});
        level->dragCollider->SetEnabled(false);
        // Has the same depth as the drag plane, so a held pencil does not jump when it starts to
        // follow the pointer.
        level->pickedPencilPos = HeldPose("PickedPencilPos", rt, {0, 1.1f, kPickZ}, {-20, 90, 0});

        PieceSounds(level, &SortThePencils::pencilPlacedAudioClip, &SortThePencils::pencilGrabAudioClip);

        StageUi(level, crayons ? "SortCrayons_Hint" : "SortPencils_Hint", names::ArrangePencils,
                crayons ? "SortCrayons_Arrange" : "SortPencils_Arrange",
                &SortThePencils::ArrangeThePencilsButton);
        return level->gameObject();
    });
}

} // namespace content::sorting
