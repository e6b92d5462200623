#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/progress/ProgressEnums.h"

#include <optional>
#include <string_view>

namespace engine {
class Collider;
}

// The library's sections; the classroom bookcase sorts by subject only (None).
enum class BookGenre : int {
    None = 0,
    Adventure = 1,
    Mystery = 2,
    FairyTales = 3,
    ScienceFiction = 4,
    Poetry = 5
};
inline constexpr int kBookGenreCount = 6;
std::string_view ToString(BookGenre genre);
std::optional<BookGenre> BookGenreFromName(std::string_view name);

// One book: the subject (and, in the library, the genre) of the shelf it belongs on.
class Book : public engine::Component {
public:
    SubjectType type = SubjectType::GeneralKnowledge;
    BookGenre genre = BookGenre::None;
    engine::Ref<engine::Collider> coll;

    bool wantsUpdate() const override { return false; }
};
