#pragma once

#include "engine/core/Math.h"
#include "engine/serialization/JsonFile.h"
#include "game/levels/sorting/Book.h"
#include "game/levels/sorting/SortingPencil.h"

#include <string>
#include <vector>

// The data files of the tidy-up levels (assets/sorting/*.json): which holders,
// shelves and instruments a level has and how full they start. Each is read
// once and checked field by field; an entry with an error is reported (file
// and field named) and left out, so the rest still plays.

struct HolderData {
    PencilType type = PencilType::Red;
    engine::Color colour = engine::Color::White();
    int maxPencils = 5;
    int minPencilsAlreadyPlaced = 0;
    int maxPencilsAlreadyPlaced = 3;
    float holderRadius = 0.09f;
};

struct PencilTableData {
    std::vector<HolderData> holders;
};

struct ShelfData {
    SubjectType subject = SubjectType::GeneralKnowledge;
    BookGenre genre = BookGenre::None;
    std::string label; // the term on the shelf's plate
    engine::Color colour = engine::Color::White();
    int maxBooks = 4;
    int minBooksAlreadyPlaced = 0;
    int maxBooksAlreadyPlaced = 2;
    float bookHeight = 0.06f;
};

struct BookcaseData {
    std::vector<ShelfData> shelves;
};

struct GeometryBoxData {
    std::vector<std::string> items; // instrument ids, in authored order (the first three jump home)
};

template <class T> struct SortingDataResult {
    T data;
    std::vector<std::string> errors; // each names the file and the field
    bool ok() const { return errors.empty(); }
};

class SortingDataLoader {
public:
    static constexpr const char* kPencilsPath = "sorting/pencils.json";
    static constexpr const char* kCrayonsPath = "sorting/crayons.json";
    static constexpr const char* kBooksPath = "sorting/books.json";
    static constexpr const char* kLibraryPath = "sorting/library.json";
    static constexpr const char* kGeometryPath = "sorting/geometry_box.json";

    static SortingDataResult<PencilTableData> LoadPencils(const std::string& relativePath);
    static SortingDataResult<PencilTableData> PencilsFromJson(const engine::Json& root,
                                                              const std::string& file);
    static SortingDataResult<BookcaseData> LoadBooks(const std::string& relativePath);
    static SortingDataResult<BookcaseData> BooksFromJson(const engine::Json& root, const std::string& file);
    // `knownItems`: the instrument ids the content can build.
    static SortingDataResult<GeometryBoxData> LoadGeometry(const std::string& relativePath,
                                                           const std::vector<std::string>& knownItems);
    static SortingDataResult<GeometryBoxData> GeometryFromJson(const engine::Json& root,
                                                               const std::string& file,
                                                               const std::vector<std::string>& knownItems);
};
