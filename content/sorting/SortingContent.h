#pragma once

#include "engine/core/Prefab.h"
#include "game/levels/sorting/SortingData.h"

#include <string>
#include <vector>

// The tidy-up levels' templates: Sort the pencils (and the crayon tins),
// Sort the books (and the library duty), Sort the geometry box.
namespace content::sorting {

namespace names {
inline constexpr const char* ArrangePencils = "ArrangePencilsButton";
inline constexpr const char* SortBooks = "SortBooksButton";
inline constexpr const char* OpenBox = "OpenGeometryBoxButton";
} // namespace names

// Registers the five tidy-up slots with LevelTemplates; a second call changes nothing.
void RegisterSortingLevels();

enum class PencilLook { Pencils, Crayons };
// The pencil table from its data file (or the given data).
engine::Prefab SortThePencilsTemplate(PencilLook look = PencilLook::Pencils);
engine::Prefab SortThePencilsTemplate(PencilLook look, PencilTableData data);

enum class BookcaseLook { Classroom, Library };
engine::Prefab SortTheBooksTemplate(BookcaseLook look = BookcaseLook::Classroom);
engine::Prefab SortTheBooksTemplate(BookcaseLook look, BookcaseData data);

engine::Prefab SortTheGeometryBoxTemplate();
engine::Prefab SortTheGeometryBoxTemplate(GeometryBoxData data);
// The instrument ids the geometry box can hold.
const std::vector<std::string>& GeometryItemIds();

} // namespace content::sorting
