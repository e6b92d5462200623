/*
 * Turns a fixed table of twelve looks into templates that build classroom pupils on demand.
 * PupilLooks holds the table, StudentModelTemplates wraps each row in a builder, and registering
 * puts those templates in the PrefabLibrary. BuildPupil does the work when a builder is called: it
 * makes the figure, adds the StudentModel and fills its fields with the face parts, hand props,
 * bag, stains and particle anchor. The hand props, bag and stains are built up front and hidden,
 * so a level only has to switch them on.
 */
#include "content/students/StudentModels.h"

#include "content/kit/builders/Furniture.h"
#include "content/kit/builders/PupilProps.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/Portrait.h"
#include "engine/render/SpriteIds.h"
#include "game/levels/students/StudentModel.h"

namespace content::students {

namespace {
using engine::Color;
using engine::FigureLook;
using engine::HairStyle;
namespace pal = engine::palette;

// The tie is not a parameter: it follows from the skirt, so a look has one or the other. The
// height is 1 for every look, which matters because BuildPupil places bag, stains and anchor at
// fixed offsets that do not scale with the figure.
FigureLook Look(unsigned skin, unsigned hair, HairStyle style, unsigned top, unsigned bottom, bool skirt,
                bool glasses) {
    FigureLook l;
    l.skin = pal::Get(skin);
    l.hair = pal::Get(hair);
    l.hairStyle = style;
    l.top = pal::Get(top);
    l.bottom = pal::Get(bottom);
    l.skirt = skirt;
    l.glasses = glasses;
    l.tie = !skirt;
    l.height = 1.0f;
    return l;
}

// Position and scale are local to the parent, so a prop hung on the arm moves with it.
engine::GameObject* Prop(const std::string& name, engine::Transform* parent, engine::PrimitiveType type,
                         engine::Vector3 pos, engine::Vector3 scale, std::shared_ptr<engine::Material> mat) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(type)->SetSharedMaterial(std::move(mat));
    return go;
}

// The figure comes first because the other parts hang on it: the paper and pen on its right arm,
// the bag, stains and particle anchor on its child named "Model". Renaming that child in the
// figure builder would break the lookup here.
engine::GameObject* BuildPupil(const PupilLook& pupil) {
    engine::Figure* fig = engine::FigureBuilder::Build(pupil.look, "Student_" + pupil.name);
    engine::GameObject* root = fig->gameObject();
    engine::Transform* model = root->transform()->Find("Model");
    engine::Transform* hand = fig->armR.get();

    auto* student = root->AddComponent<StudentModel>();
    student->animator = root->AddComponent<engine::Animator>();
    student->studentName = pupil.name;
    // Its own face picture: its skin, hair and top, so banners and panels show who it is.
    student->faceSprite = engine::sprites::PortraitId(pupil.look);
    // The faces keep the figure's order and are in the list before SetExpression picks the first
    // one at the end.
    for (const auto& face : fig->faces)
        student->expressions.push_back(face);

    auto paper = engine::Material::Create(pal::Get(pal::kChalk), "Paper");
    paper->SetTexture(std::string(engine::sprites::kPaper));
    // Unshaded, so the sheet keeps its plain colour and print whichever way the arm turns it to
    // the light.
    paper->SetShaded(false);
    student->paperInHand =
        Prop("PaperInHand", hand, engine::PrimitiveType::Quad, {0, -0.38f, 0.08f}, {0.22f, 0.3f, 1}, paper);
    // The pen shares the paper's spot on the arm and differs by just 0.02 in depth, 0.06 against
    // 0.08.
    student->pen = Prop("Pen", hand, engine::PrimitiveType::Cylinder, {0, -0.38f, 0.06f},
                        {0.025f, 0.08f, 0.025f}, engine::Material::Create(pal::Get(pal::kBlue), "Pen"));

    // Bag looks: the first is the one the template shows.
    for (unsigned hex : {pal::kCoral, pal::kGreen, pal::kPurple, pal::kOrange, pal::kNavy})
        student->bagMaterials.push_back(engine::Material::Create(pal::Get(hex), "Bag"));
    // The backpack on the back, its straps towards the body.
    engine::GameObject* bag =
        content::kit::MeshProp("Bag", model, content::kit::BackpackMesh(), {0, 0.5f, -0.235f}, 180);
    // front() needs a filled list, so the loop over the colours has to come first. It yields
    // coral, the first colour of that loop. The materials are made anew for each pupil, so
    // changing one does not recolour another pupil's bag.
    bag->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(student->bagMaterials.front());
    student->bag = bag;
    student->bagRenderer = bag->GetComponent<engine::MeshRenderer>();

    // Mud splats on the shirt front, big and dark enough to see from the
    // door; all hidden until a level picks one.
    auto mud = engine::Material::Create(content::kit::MudColour(), "Stain");
    // The stains all sit at the model's origin, so where each one shows depends on its mesh. They
    // share one material: recolouring it recolours all stains of this pupil, but not those of
    // others.
    for (int i = 0; i < content::kit::kStainCount; ++i) {
        engine::GameObject* stain =
            content::kit::MeshProp("Stain" + std::to_string(i), model, content::kit::StainMesh(i), {0, 0, 0});
        stain->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(mud);
        stain->SetActive(false);
        student->stains.push_back(stain);
    }
    student->paperInHand->SetActive(false);
    student->pen->SetActive(false);
    bag->SetActive(false);

    engine::GameObject* container = engine::GameObject::Create("PracticleContainer", model);
    // In front of the chest at z 0.32, on the opposite side from the bag at -0.235, so particles
    // start clear of the body.
    container->transform()->SetLocalPosition({0, 0.75f, 0.32f});
    student->practicleContainer = container->transform();

    // Comes last, when the face list and the animator are in place, so a new pupil starts with the
    // idle face.
    student->SetExpression(Expression::Idle);
    return root;
}
} // namespace

// The table is built on the first call and shared afterwards, so the reference stays valid for the
// rest of the run. Names must stay unique because they become the template keys. Skirt and tie
// alternate from row to row, so two neighbours differ in clothes as well as colour.
const std::vector<PupilLook>& PupilLooks() {
    using H = HairStyle;
    static const std::vector<PupilLook> looks = {
        {"Amelia", Look(pal::kSkinLight, pal::kHairBlond, H::Long, pal::kCoral, pal::kNavy, true, false)},
        {"Oliver", Look(pal::kSkinLight, pal::kHairBrown, H::Short, pal::kBlue, pal::kNavy, false, false)},
        {"Priya", Look(pal::kSkinTan, pal::kHairBlack, H::Bun, pal::kPurple, pal::kNavy, true, true)},
        {"Kwame", Look(pal::kSkinDark, pal::kHairBlack, H::Short, pal::kGreen, pal::kNavy, false, false)},
        {"Sofia", Look(pal::kSkinMid, pal::kHairBrown, H::Bun, pal::kYellow, pal::kNavy, true, false)},
        {"Leo", Look(pal::kSkinMid, pal::kHairRed, H::Spiky, pal::kOrange, pal::kNavy, false, true)},
        {"Mei", Look(pal::kSkinLight, pal::kHairBlack, H::Long, pal::kPink, pal::kNavy, true, false)},
        {"Noah", Look(pal::kSkinTan, pal::kHairBrown, H::Spiky, pal::kSky, pal::kNavy, false, false)},
        {"Zara", Look(pal::kSkinDark, pal::kHairBlack, H::Long, pal::kGreen, pal::kNavy, true, true)},
        {"Finn", Look(pal::kSkinLight, pal::kHairRed, H::Short, pal::kPurple, pal::kNavy, false, false)},
        {"Lucia", Look(pal::kSkinMid, pal::kHairBlond, H::Long, pal::kBlue, pal::kNavy, true, false)},
        {"Omar", Look(pal::kSkinTan, pal::kHairBlack, H::Bald, pal::kYellow, pal::kNavy, false, true)},
    };
    return looks;
}

// Each builder captures its own copy of the row, so it does not depend on the loop variable when
// it is called later. Every call returns a fresh list.
std::vector<engine::Prefab> StudentModelTemplates() {
    std::vector<engine::Prefab> templates;
    for (const PupilLook& pupil : PupilLooks())
        templates.emplace_back("Student/" + pupil.name, [pupil] { return BuildPupil(pupil); });
    return templates;
}

// The list is a temporary that the loop keeps alive to its end; the library is handed each
// template in table order.
void RegisterStudentModelTemplates() {
    for (const engine::Prefab& tpl : StudentModelTemplates())
        engine::PrefabLibrary::Register(tpl);
}

} // namespace content::students
