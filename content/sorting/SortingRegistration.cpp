/*
 * Sets up the sorting layers, then pairs each tidy-up level type with its prefab in
 * LevelTemplates. The prefabs are made before the check for a taken slot, so a repeated call
 * builds them again and drops them.
 */
#include "content/sorting/SortingContent.h"
#include "content/sorting/SortingStage.h"
#include "game/progress/LevelTemplates.h"

namespace content::sorting {

void RegisterSortingLevels() {
    RegisterSortingLayers();
    // The tidy-up slots carry no tuning: what they hold is their data file's.
    const auto add = [](LevelType type, engine::Prefab prefab) {
        // A template already registered for the type is kept.
        if (!LevelTemplates::Find(type)) LevelTemplates::Register({type, std::move(prefab), {}});
    };
    add(LevelType::SortThePencils, SortThePencilsTemplate(PencilLook::Pencils));
    add(LevelType::SortTheCrayons, SortThePencilsTemplate(PencilLook::Crayons));
    add(LevelType::BookSorting, SortTheBooksTemplate(BookcaseLook::Classroom));
    add(LevelType::LibraryDuty, SortTheBooksTemplate(BookcaseLook::Library));
    add(LevelType::GeometryBoxSorting, SortTheGeometryBoxTemplate());
}

} // namespace content::sorting
