/*
 * Builds the level in which loose books go onto the shelves of a bookcase, as a classroom or a
 * library. The shelf list is read from a data file per look, or given by the caller, and copied
 * into the prefab's builder. That builder stages the level, camera, room and teachers, sizes the
 * bookcase from the number of shelves, then adds the cart, the drag plane, the sounds and the UI.
 * A shelf and its book template are made from the same ShelfData, so they carry the same subject,
 * genre and book height.
 */
#include "content/kit/LevelKit.h"
#include "content/sorting/SortingContent.h"
#include "content/sorting/SortingStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/Palette.h"
#include "engine/render/TextMesh3D.h"
#include "game/levels/sorting/SortTheBooksLevel.h"

namespace pal = engine::palette;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

namespace content::sorting {
using namespace content::kit;

namespace {

// Depth of the bookcase's centre. The boards, shelves, sign and room are placed from it, so they
// move together.
constexpr float kCaseZ = 0.7f;
constexpr float kLowestBoard = 0.3f;
constexpr float kBoardGap = 0.38f;
constexpr float kCaseWidth = 1.3f;
// Shared by the drag plane and the held pose, so a held book sits on the plane it is dragged
// across, between the cart and the bookcase.
constexpr float kPickZ = -0.2f;
const Vector3 kBookSize{0.3f, 0.055f, 0.22f};

// The first call reads both files, whichever look is asked for; later calls return the same data
// without reading again.
const BookcaseData& CaseData(BookcaseLook look) {
    static const BookcaseData classroom = SortingDataLoader::LoadBooks(SortingDataLoader::kBooksPath).data;
    static const BookcaseData library = SortingDataLoader::LoadBooks(SortingDataLoader::kLibraryPath).data;
    return look == BookcaseLook::Library ? library : classroom;
}

// A book lying flat: a cover of the section's colour and white pages at the
// front edge. Its height along y is the stacking step.
engine::Prefab BookTemplate(const ShelfData& data) {
    const std::string name = "Book_" + data.label;
    // The name and data are captured by value because the builder can run after this function's
    // arguments are gone.
    return engine::Prefab(name, [name, data] {
        auto* root = GameObject::Create(name);
        root->SetLayer(kItemLayer);
        auto* book = root->AddComponent<Book>();
        book->type = data.subject;
        book->genre = data.genre;
        auto* box = root->AddComponent<engine::BoxCollider>();
        // The collider fills the whole stacking step while the cover takes 92% of it, so stacked
        // books show a thin gap: 0.0048 for a height of 0.06.
        box->SetSize({kBookSize.x, data.bookHeight, kBookSize.z});
        book->coll = box;
        Prop("Cover", PrimitiveType::Box, {0, 0, 0}, {kBookSize.x, data.bookHeight * 0.92f, kBookSize.z},
             data.colour, root->transform());
        // Shifted and trimmed so the white shows past the cover: the pages reach z -0.112 against
        // -0.11 at the front, and x 0.155 against 0.15 on the right.
        Prop("Pages", PrimitiveType::Box, {0.01f, 0, -0.004f},
             {kBookSize.x - 0.01f, data.bookHeight * 0.7f, kBookSize.z - 0.004f}, pal::Get(pal::kChalk),
             root->transform());
        return root;
    });
}

// The section's plate on the board's front edge: its colour and its name.
void Plate(const ShelfData& data, engine::Transform* shelf) {
    auto* plate =
        Prop("Plate", PrimitiveType::Box, {0.3f, 0.05f, -0.19f}, {0.5f, 0.1f, 0.01f}, data.colour, shelf);
    // The label hangs from the shelf, beside the plate, so the plate's flat scale does not distort
    // the letters. It sits 0.005 in front of the plate's face.
    auto* text = GameObject::Create("Label", plate->transform()->parent());
    text->transform()->SetLocalPosition({0.3f, 0.05f, -0.2f});
    auto* mesh = text->AddComponent<engine::TextMesh3D>();
    // Looked up once, when the shelf is built, in the language current at that moment.
    mesh->SetText(engine::LocalizationManager::GetTranslation(data.label));
    mesh->characterSize = 0.065f;
    mesh->SetColor(pal::Get(pal::kChalk));
}

Shelf* MakeShelf(const ShelfData& data, engine::Transform* parent, float y) {
    auto* go = GameObject::Create("Shelf_" + data.label, parent);
    go->transform()->SetLocalPosition({0, y, kCaseZ});
    auto* rt = go->transform();
    auto* shelf = go->AddComponent<Shelf>();
    shelf->type = data.subject;
    shelf->genre = data.genre;
    shelf->maxBooks = data.maxBooks;
    shelf->minBooksAlreadyPlaced = data.minBooksAlreadyPlaced;
    shelf->maxBooksAlreadyPlaced = data.maxBooksAlreadyPlaced;
    shelf->bookHeight = data.bookHeight;
    shelf->book = BookTemplate(data);
    // Centre of the first book, half a book above the board so its underside rests on it. At x
    // -0.3 the stack covers -0.45 to -0.15, clear of the plate, which starts at 0.05.
    shelf->bookPos = Point("BookPos", rt, {-0.3f, data.bookHeight / 2, 0}, 0)->transform();
    // The zone fills the space between two boards less 0.02, from 0.01 to 0.37 above the shelf, so
    // neighbouring zones do not touch.
    shelf->shelfCollider = DropZone(rt, {0, kBoardGap / 2, 0}, {kCaseWidth, kBoardGap - 0.02f, 0.4f});
    Plate(data, rt);
    shelf->particle = Sparkle("Sparkle", rt, {-0.3f, 0.2f, -0.1f}, data.colour);
    return shelf;
}

} // namespace

engine::Prefab SortTheBooksTemplate(BookcaseLook look) {
    return SortTheBooksTemplate(look, CaseData(look));
}

engine::Prefab SortTheBooksTemplate(BookcaseLook look, BookcaseData data) {
    const bool library = look == BookcaseLook::Library;
    return engine::Prefab(library ? "LibraryDuty" : "BookSorting", [library, data] {
        engine::Transform* rt = nullptr;
        // StageLevel fills in rt, the parent of everything below, so it has to come first.
        auto* level =
            StageLevel<SortTheBooksLevel>(library ? "LibraryDuty" : "BookSorting",
                                          &SortTheBooksLevel::bookMask, &SortTheBooksLevel::shelfMask, rt);
        if (library) level->type = LevelType::LibraryDuty;

        StageCamera(level, rt, {0, 1.3f, -2.75f}, {2, 0, 0}, 55);
        StageRoom(rt, library ? pal::kSky : pal::kCream, kCaseZ + 0.25f);
        StageTeachers(level, rt, {0.95f, 0, -0.2f}, 200, {0.8f, 1.6f, -3.4f}, {9, 0, 0});

        // The bookcase: sides, back, one board under each shelf and a top.
        const int n = static_cast<int>(data.shelves.size());
        const engine::Color wood = pal::Get(library ? pal::kWoodDark : pal::kWood);
        // Four shelves give 0.3 + 4 * 0.38 + 0.03 = 1.85, which leaves the sides 0.03 above the
        // top board.
        const float height = kLowestBoard + kBoardGap * static_cast<float>(n) + 0.03f;
        for (float x : {-kCaseWidth / 2 - 0.02f, kCaseWidth / 2 + 0.02f})
            Prop("Side", PrimitiveType::Box, {x, height / 2, kCaseZ}, {0.04f, height, 0.4f}, wood, rt);
        Prop("Back", PrimitiveType::Box, {0, height / 2, kCaseZ + 0.19f}, {kCaseWidth, height, 0.02f},
             pal::Get(pal::kWoodDark), rt);
        for (int i = 0; i <= n; ++i)
            Prop("Board", PrimitiveType::Box,
                 {0, kLowestBoard + kBoardGap * static_cast<float>(i) - 0.015f, kCaseZ},
                 {kCaseWidth, 0.03f, 0.4f}, wood, rt);
        // The first shelf in the data is the top one: of four, it stands at 0.3 + 3 * 0.38 = 1.44
        // and the last at 0.3. level->shelves keeps the data's order.
        for (int i = 0; i < n; ++i)
            level->shelves.push_back(
                MakeShelf(data.shelves[i], rt, kLowestBoard + kBoardGap * static_cast<float>(n - 1 - i)));
        if (library) {
            Prop("Sign", PrimitiveType::Box, {0, height + 0.15f, kCaseZ}, {0.8f, 0.2f, 0.03f},
                 pal::Get(pal::kNavy), rt);
            auto* text = GameObject::Create("SignText", rt);
            text->transform()->SetLocalPosition({0, height + 0.15f, kCaseZ - 0.02f});
            auto* mesh = text->AddComponent<engine::TextMesh3D>();
            mesh->SetText(engine::LocalizationManager::GetTranslation("Library_Sign"));
            mesh->characterSize = 0.12f;
            mesh->SetColor(pal::Get(pal::kYellow));
        }

        // The returns cart in front, where each loose book appears.
        Prop("Cart", PrimitiveType::Box, {0, 0.22f, -0.55f}, {0.5f, 0.04f, 0.35f}, pal::Get(pal::kGrey), rt);
        for (float x : {-0.22f, 0.22f})
            Prop("CartLeg", PrimitiveType::Box, {x, 0.1f, -0.55f}, {0.03f, 0.2f, 0.3f}, pal::Get(pal::kGrey),
                 rt);
        // The cart's top is at 0.24, so a new book appears just above it.
        level->newBookPos = Point("NewBookPos", rt, {0, 0.27f, -0.55f}, 0)->transform();
        DragPlane(rt, {0, 1.0f, kPickZ}, {0, 0, 0}, {8, 6});
        level->pickedBookPos = HeldPose("PickedBookPos", rt, {0, 1.0f, kPickZ}, {-55, 0, 0});

        PieceSounds(level, &SortTheBooksLevel::bookPlacedAudioClip, &SortTheBooksLevel::bookGrabAudioClip);

        StageUi(level, library ? "Library_Hint" : "SortBooks_Hint", names::SortBooks,
                library ? "Library_Start" : "SortBooks_Start", &SortTheBooksLevel::SortTheBooksButton);
        return level->gameObject();
    });
}

} // namespace content::sorting
