/*
 * Converts genres to and from text through one table, whose order must follow the enum values
 * because they serve as its indexes.
 */
#include "game/levels/sorting/Book.h"

#include <array>

namespace {
constexpr std::array<std::string_view, kBookGenreCount> kGenreNames = {
    "None", "Adventure", "Mystery", "FairyTales", "ScienceFiction", "Poetry"};
} // namespace

std::string_view ToString(BookGenre genre) {
    const int i = static_cast<int>(genre);
    // A value cast from outside the enum's range gives "?".
    return i >= 0 && i < kBookGenreCount ? kGenreNames[i] : std::string_view("?");
}

std::optional<BookGenre> BookGenreFromName(std::string_view name) {
    for (int i = 0; i < kBookGenreCount; ++i)
        if (kGenreNames[i] == name) return static_cast<BookGenre>(i);
    return std::nullopt;
}
