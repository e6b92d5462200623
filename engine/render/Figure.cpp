/*
 * Assembles a character from primitive meshes and changes its face by switching objects on and
 * off. Build makes a root with the Figure component, a scaled Model node below it, and then the
 * body, limbs and head below that; hair and face quads hang under the head. The nodes are stored
 * in the Figure as they are made, so SetExpression can later work on the stored faces without
 * searching. Parts of one colour share a Material, so recolouring the shared one reaches both
 * legs, for instance.
 */
#include "engine/render/Figure.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"

namespace engine {

void Figure::SetExpression(int index) {
    // The index is kept even when it is out of range, so after -1 no face shows and expression()
    // returns -1.
    expression_ = index;
    for (int i = 0; i < kFaceExpressionCount; ++i)
        if (GameObject* face = faces[i].get()) face->SetActive(i == index);
}

namespace {

// Position and scale are local to the parent, so a part also takes on the scale of the nodes above
// it. The material is shared rather than copied.
GameObject* Part(const std::string& name, Transform* parent, PrimitiveType type, Vector3 pos, Vector3 scale,
                 const std::shared_ptr<Material>& mat) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>(type);
    r->SetSharedMaterial(mat);
    return go;
}

// An empty pivot (shoulder, hip) with the limb hanging below it.
Transform* Limb(const std::string& name, Transform* parent, Vector3 pivot, float length, float thickness,
                const std::shared_ptr<Material>& mat, const std::shared_ptr<Material>& endMat,
                float endSize) {
    // The joint itself stays unscaled: the thin, stretched scale sits on the mesh child alone, so
    // it does not distort the end sphere, and turning the joint swings both. For a leg of length
    // 0.42 the capsule is centred 0.21 down with y scale 0.21, and the end sphere sits at -0.42.
    GameObject* joint = GameObject::Create(name, parent);
    joint->transform()->SetLocalPosition(pivot);
    // Capsule is 2 high: scale y by length/2, centred half a length down.
    Part(name + "Mesh", joint->transform(), PrimitiveType::Capsule, {0, -length * 0.5f, 0},
         {thickness, length * 0.5f, thickness}, mat);
    Part(name + "End", joint->transform(), PrimitiveType::Sphere, {0, -length, 0.0f}, Vector3(endSize),
         endMat);
    return joint->transform();
}

} // namespace

Figure* FigureBuilder::Build(const FigureLook& look, const std::string& name, Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    auto* fig = root->AddComponent<Figure>();
    Transform* rt = root->transform();
    GameObject* scaled = GameObject::Create("Model", rt);
    // Height scales this inner node and not the root, so the root's own scale stays free for the
    // caller. At 1.35 the head centre moves from 1.08 to about 1.46 above the root.
    scaled->transform()->SetLocalScale(Vector3(look.height));
    Transform* mt = scaled->transform();

    auto skin = Material::Create(look.skin, "Skin");
    auto top = Material::Create(look.top, "Top");
    auto bottom = Material::Create(look.bottom, "Bottom");
    auto hair = Material::Create(look.hair, "Hair");
    auto shoes = Material::Create(look.shoes, "Shoes");

    // Proportions: a friendly, big-headed figure 1.3 units tall at height 1.
    const float hip = 0.5f, shoulder = 0.88f, headY = 1.08f, headSize = 0.42f;
    GameObject* body = Part("Body", mt, PrimitiveType::Capsule, {0, 0.7f, 0}, {0.36f, 0.24f, 0.26f}, top);
    // Spans y 0.39 to 0.55, which hides the hip pivots at 0.5 and overlaps the lower end of the
    // body at 0.46.
    if (look.skirt) Part("Skirt", mt, PrimitiveType::Cylinder, {0, 0.47f, 0}, {0.42f, 0.08f, 0.34f}, bottom);
    fig->body = body->transform();
    // With a skirt the bottom colour goes to the skirt and the legs are bare skin. The shoe centre
    // ends up at 0.5 - 0.42 = 0.08 with radius 0.07, so it just clears the ground at y 0.
    fig->legL = Limb("LegL", mt, {-0.09f, hip, 0}, 0.42f, 0.13f, look.skirt ? skin : bottom, shoes, 0.14f);
    fig->legR = Limb("LegR", mt, {0.09f, hip, 0}, 0.42f, 0.13f, look.skirt ? skin : bottom, shoes, 0.14f);
    fig->armL = Limb("ArmL", mt, {-0.22f, shoulder, 0}, 0.36f, 0.1f, top, skin, 0.1f);
    fig->armR = Limb("ArmR", mt, {0.22f, shoulder, 0}, 0.36f, 0.1f, top, skin, 0.1f);
    // Opposite signs keep the two arms mirrored.
    fig->armL->SetLocalEulerAngles({0, 0, -8});
    fig->armR->SetLocalEulerAngles({0, 0, 8});
    if (look.tie) {
        auto red = Material::Create(palette::Get(palette::kCoral), "Tie");
        // The body's front surface is at z 0.13 (half of 0.26), so a box 0.02 deep centred there
        // shows 0.01 of its depth.
        Part("Tie", mt, PrimitiveType::Box, {0, 0.74f, 0.13f}, {0.05f, 0.22f, 0.02f}, red);
    }

    GameObject* head = Part("Head", mt, PrimitiveType::Sphere, {0, headY, 0}, Vector3(headSize), skin);
    Transform* ht = head->transform();
    fig->head = ht;
    // Children of the head live in its unit space (the sphere's radius is 0.5).
    switch (look.hairStyle) {
    case HairStyle::Bald:
        break;
    case HairStyle::Short:
        Part("Hair", ht, PrimitiveType::Sphere, {0, 0.12f, -0.04f}, {1.06f, 0.86f, 1.04f}, hair);
        break;
    case HairStyle::Spiky:
        Part("Hair", ht, PrimitiveType::Sphere, {0, 0.14f, -0.04f}, {1.06f, 0.86f, 1.04f}, hair);
        // The spikes stand at x -0.24, -0.08, 0.08 and 0.24, tilted -20, -7, 6 and 19 degrees.
        for (int i = 0; i < 4; ++i)
            Part("Spike" + std::to_string(i), ht, PrimitiveType::Box, {-0.24f + 0.16f * i, 0.5f, -0.02f},
                 {0.12f, 0.22f, 0.12f}, hair)
                ->transform()
                ->SetLocalEulerAngles({0, 0, -20.0f + 13.0f * i});
        break;
    case HairStyle::Long:
        Part("Hair", ht, PrimitiveType::Sphere, {0, 0.1f, -0.06f}, {1.08f, 0.9f, 1.06f}, hair);
        Part("HairBack", ht, PrimitiveType::Box, {0, -0.22f, -0.2f}, {0.98f, 0.8f, 0.5f}, hair);
        break;
    case HairStyle::Bun:
        Part("Hair", ht, PrimitiveType::Sphere, {0, 0.12f, -0.04f}, {1.06f, 0.86f, 1.04f}, hair);
        Part("Bun", ht, PrimitiveType::Sphere, {0, 0.52f, -0.18f}, Vector3(0.42f), hair);
        break;
    }

    // Faces: one flat quad per expression just in front of the head, turned
    // to face the figure's forward (+Z); the quad faces -Z unrotated.
    GameObject* faceRoot = GameObject::Create("Face", ht);
    // The head sphere ends at z 0.5 in this space, so 0.505 keeps the quads just clear of its
    // foremost point.
    faceRoot->transform()->SetLocalPosition({0, -0.04f, 0.505f});
    faceRoot->transform()->SetLocalEulerAngles({0, 180, 0});
    // Names, sprites::kFaces and the faces array are all read with the same index, which is also
    // the FaceExpression value, so their orders must match.
    static const char* kNames[kFaceExpressionCount] = {"Happy",     "Idle",       "Mouth", "Nerd", "Shocked",
                                                       "TeethFace", "HappyTeeth", "Sad",   "Angry"};
    for (int i = 0; i < kFaceExpressionCount; ++i) {
        auto faceMat = Material::Create(Color::White(), std::string("Face") + kNames[i]);
        faceMat->SetTexture(std::string(sprites::kFaces[i]));
        // Unshaded, so the face does not darken when the head turns away from the light.
        faceMat->SetShaded(false);
        GameObject* face = Part(kNames[i], faceRoot->transform(), PrimitiveType::Quad, {0, 0, 0},
                                {0.86f, 0.72f, 1}, faceMat);
        fig->faces[i] = face;
    }
    if (look.glasses) {
        auto frame = Material::Create(palette::Get(palette::kNavy), "Glasses");
        frame->SetTexture(std::string(sprites::kGlasses));
        frame->SetShaded(false);
        // The parent is turned by 180 degrees, so a negative local z moves the glasses forward,
        // away from the head and in front of the face quads.
        GameObject* g = Part("Glasses", faceRoot->transform(), PrimitiveType::Quad, {0, 0.1f, -0.012f},
                             {0.9f, 0.34f, 1}, frame);
        (void)g;
    }
    // Has to follow the face loop, because SetExpression skips empty slots. It leaves one of the
    // nine overlapping quads active.
    fig->SetExpression(static_cast<int>(look.expression));
    return fig;
}

} // namespace engine
