#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/levels/sorting/Book.h"

#include <vector>

namespace engine {
class Collider;
}

// A shelf of the bookcase that takes the books of one subject (or genre),
// stacked one on another. It starts partly filled; the books it still lacks
// are the level's loose books. When its last place is taken it sparkles.
class Shelf : public engine::Component {
public:
    SubjectType type = SubjectType::GeneralKnowledge;
    BookGenre genre = BookGenre::None;
    engine::Ref<engine::Collider> shelfCollider;
    engine::Ref<engine::Transform> bookPos; // local pose of the lowest book
    engine::Prefab book;                    // the book of this shelf
    int maxBooks = 4;
    int minBooksAlreadyPlaced = 0; // pre-filled count drawn from [min, max)
    int maxBooksAlreadyPlaced = 2;
    float bookHeight = 0.06f; // stacking step along the shelf's up
    engine::Ref<engine::GameObject> particle;
    std::vector<engine::Ref<Book>> booksPlaced;

    static constexpr float kTurnSeconds = 0.3f;
    static constexpr float kMoveSeconds = 0.5f;

    // Fills the shelf with its pre-placed books; returns the templates of
    // the ones still to place.
    std::vector<engine::Prefab> SetUp();
    // Stacks the book on the shelf; true when that made the shelf full.
    bool PlaceBook(Book* book);
    bool Accepts(const Book& b) const { return b.type == type && b.genre == genre; }
    // Local position of the n-th book (from 0) on this shelf.
    engine::Vector3 StackPosition(int n) const;

    bool wantsUpdate() const override { return false; }
};
