/*
 * Stacks books on a shelf, some at the start and the rest as the player places them. SetUp puts
 * the first ones in position and returns a template for each one missing; PlaceBook moves a book
 * onto the top of the stack. booksPlaced links the two: its size is both the next free place and
 * the test for a full shelf.
 */
#include "game/levels/sorting/Shelf.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "game/levels/sorting/SortingLevel.h"

engine::Vector3 Shelf::StackPosition(int n) const {
    const engine::Vector3 base = bookPos ? bookPos->localPosition() : engine::Vector3(0);
    // Place 0 is the reference point itself; with a bookHeight of 0.2, place 3 lies 0.6 above it.
    return base + engine::Vector3(0, 1, 0) * (bookHeight * static_cast<float>(n));
}

std::vector<engine::Prefab> Shelf::SetUp() {
    std::vector<engine::Prefab> loose;
    // Bounds of 1 and 3 give 1 or 2 books, as the upper one is left out; without a range the
    // minimum is taken.
    const int prefilled = maxBooksAlreadyPlaced > minBooksAlreadyPlaced
                              ? engine::Random::Range(minBooksAlreadyPlaced, maxBooksAlreadyPlaced)
                              : minBooksAlreadyPlaced;
    for (int i = 0; i < maxBooks; ++i) {
        if (i >= prefilled) {
            loose.push_back(book);
            continue;
        }
        engine::GameObject* go = !book ? nullptr
                                 : bookPos
                                     ? book.Instantiate(bookPos->position(), bookPos->rotation(), transform())
                                     : book.Instantiate(transform());
        auto* b = go ? go->GetComponent<Book>() : nullptr;
        if (!b) continue;
        go->transform()->SetLocalPosition(StackPosition(i));
        if (b->coll) b->coll->SetEnabled(false); // shelved books are not picked up again
        booksPlaced.push_back(b);
    }
    return loose;
}

bool Shelf::PlaceBook(Book* b) {
    if (!b) return false;
    engine::Transform* t = b->transform();
    t->SetParent(transform(), true);
    if (b->coll) b->coll->SetEnabled(false);
    const engine::Quaternion rot = bookPos ? bookPos->localRotation() : engine::Quaternion(1, 0, 0, 0);
    engine::DOLocalRotateQuaternion(t, rot, kTurnSeconds).SetTarget(t);
    // The size is read before the book is added: with 2 books shelved, the new one goes to place
    // 2, right above them.
    engine::DOLocalMove(t, StackPosition(static_cast<int>(booksPlaced.size())), kMoveSeconds)
        .SetEase(engine::Ease::InBack)
        .SetTarget(t)
        .OnComplete([] { SortingLevel::PeekPulse(); });
    booksPlaced.push_back(b);
    // The count does not wait for the move, so the sparkle for the last book starts while it is
    // still on its way.
    if (static_cast<int>(booksPlaced.size()) != maxBooks) return false;
    SortingLevel::ShowSparkle(particle.get());
    return true;
}
