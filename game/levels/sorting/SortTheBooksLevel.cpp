/*
 * Brings loose books one at a time and checks where the player drops them. StartLevel gathers the
 * books the shelves lack into booksToPlace, the start button spawns the first, and after that an
 * accepted drop in Release spawns the next until the list is used up. currentBook is the book on
 * offer, and currentBookInHand is its transform while it is dragged. A wrong drop clears only the
 * second, so the same book can be picked up again. StartLevel has to run before the button,
 * because an empty list ends the level at once.
 */
#include "game/levels/sorting/SortTheBooksLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/level/BellBar.h"

#include <algorithm>

SortTheBooksLevel::SortTheBooksLevel() {
    type = LevelType::BookSorting;
    placeHolder = "book_sorting";
}

void SortTheBooksLevel::StartLevel() {
    SortingLevel::StartLevel();
    // Emptied first, so a repeated StartLevel does not append to the books of the previous run.
    booksToPlace.clear();
    for (const auto& shelf : shelves) {
        if (!shelf) continue;
        std::vector<engine::Prefab> loose = shelf->SetUp();
        booksToPlace.insert(booksToPlace.end(), loose.begin(), loose.end());
    }
    // Shuffled once all shelves have added their books; shuffling inside the loop would still
    // bring the books shelf by shelf.
    ShuffleList(booksToPlace);
    // The bar counts shelves, not books: Release fills it when a shelf becomes full.
    if (bellBar) bellBar->Setup(static_cast<int>(shelves.size()));
}

// Returns the first match in the order of the shelves list. Accepts compares type and genre only,
// so the result can be a shelf that is already full.
Shelf* SortTheBooksLevel::ShelfFor(const Book& b) const {
    for (const auto& shelf : shelves)
        if (shelf && shelf->Accepts(b)) return shelf.get();
    return nullptr;
}

void SortTheBooksLevel::SortTheBooksButton() {
    if (started_) return; // one press: a second would bring a second copy of the book
    started_ = true;
    PlaySfx(clickAudioClip);
    PopPulse();
    if (booksToPlace.empty()) {
        // Every shelf came full: no book to bring, so the class ends here.
        engine::Log::Info("SortTheBooksLevel: no loose books; the level ends", this);
        ShowAdsPanelAndFinishLevel();
        return;
    }
    SpawnNewBook();
}

void SortTheBooksLevel::SpawnNewBook() {
    // An index past the list spawns nothing and leaves currentBook as it is.
    if (currentBookIndex < 0 || currentBookIndex >= static_cast<int>(booksToPlace.size())) return;
    const engine::Prefab& templ = booksToPlace[currentBookIndex];
    engine::GameObject* go = templ ? templ.Instantiate(newBookPos.get()) : nullptr;
    Book* b = go ? go->GetComponent<Book>() : nullptr;
    if (!b) {
        engine::Log::Error("SortTheBooksLevel: book " + std::to_string(currentBookIndex) + " has no Book",
                           this);
        return;
    }
    currentBook = b;
    engine::Transform* t = go->transform();
    // The book sits exactly on newBookPos with zero scale, so it stays invisible until the tween
    // below starts.
    t->SetLocalPosition(engine::Vector3(0));
    t->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    t->SetLocalScale(engine::Vector3(0));
    if (b->coll) b->coll->SetEnabled(false); // not grabbed while it grows
    engine::Ref<Book> ref(b);
    engine::AudioClipPtr appear = bookAppearAudioClip;
    // The wait of 1.0 s plus the growth of 0.5 s means the book can be grabbed 1.5 s after this
    // call. OutBack overshoots full size a little before it settles at 1.
    engine::DOScale(t, 1, kGrowSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(kAppearDelay)
        .SetTarget(t)
        .OnStart([ref, appear] {
            PlaySfx(appear);
            if (ref && ref->coll) ref->coll->SetEnabled(false);
        })
        .OnComplete([ref] {
            if (ref && ref->coll) ref->coll->SetEnabled(true);
        });
}

void SortTheBooksLevel::Press() {
    if (PointerOverUi() || !currentBook) return;
    engine::Ray ray;
    engine::RaycastHit hit;
    if (!PointerRay(ray) || !engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, bookMask)) return;
    Book* b = hit.collider ? hit.collider->GetComponentInParent<Book>() : nullptr;
    // Books already stacked on shelves may be hit by the same ray, so just the book on offer
    // passes. A null b fails here too, since currentBook is known to be set.
    if (b != currentBook.get()) return;
    PlaySfx(bookGrabAudioClip);
    PeekPulse();
    currentBookInHand = b->transform();
    b->transform()->SetParent(transform(), true);
}

void SortTheBooksLevel::Drag() {
    engine::Ray ray;
    engine::RaycastHit hit;
    if (!PointerRay(ray) || !engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, dragMask)) return;
    engine::Transform* t = currentBookInHand.get();
    const float step = FollowStep();
    // Depth comes from pickedBookPos and not from the hit point, so the book moves in a plane of
    // constant z. Without that marker it keeps its own depth.
    const float z = pickedBookPos ? pickedBookPos->position().z : t->position().z;
    // Moves a fraction of the remaining way: with a step of 0.25, a book at x = 0 and a hit at x =
    // 2, it goes to x = 0.5 now and to 0.875 on the next call.
    t->SetPosition(glm::mix(t->position(), engine::Vector3(hit.point.x, hit.point.y, z), step));
    if (pickedBookPos) t->SetRotation(glm::slerp(t->rotation(), pickedBookPos->rotation(), step));
}

void SortTheBooksLevel::Release() {
    engine::Ray ray;
    engine::RaycastHit hit;
    if (!PointerRay(ray) || !engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, shelfMask)) {
        ReturnBook();
        return;
    }
    Shelf* shelf = hit.collider ? hit.collider->GetComponentInParent<Shelf>() : nullptr;
    Book* b = currentBook.get();
    // Capacity is checked as well as subject, because Accepts ignores how many books are stacked.
    // With maxBooks at 4, a shelf holding 4 refuses even a matching book.
    if (!shelf || !b || !shelf->Accepts(*b) ||
        static_cast<int>(shelf->booksPlaced.size()) >= shelf->maxBooks) {
        FailurePulse();
        ReturnBook();
        return;
    }
    PlaySfx(bookPlacedAudioClip);
    // correctChoices and the bell bar advance per completed shelf; a book that leaves room on its
    // shelf changes neither.
    if (shelf->PlaceBook(b)) {
        if (bellBar) bellBar->Fill();
        ++correctChoices;
        PlaySfxLater(shelfFullAudioClip, kFullSoundDelay);
    }
    // Both references are cleared before SpawnNewBook, which sets currentBook to the new book;
    // clearing them afterwards would lose it.
    currentBookInHand = {};
    currentBook = {};
    PopPulse();
    // With 3 loose books, the drops at index 0 and 1 bring the next book, and the drop at index 2
    // ends the level.
    if (currentBookIndex < static_cast<int>(booksToPlace.size()) - 1) {
        ++currentBookIndex;
        SpawnNewBook();
    } else {
        ShowAdsPanelAndFinishLevel();
    }
}

// The hand is emptied at once, so Holding() turns false while the book is still flying. The local
// copy t keeps the transform for the tweens.
void SortTheBooksLevel::ReturnBook() {
    engine::Ref<engine::Transform> t = currentBookInHand;
    currentBookInHand = {};
    if (!t) return;
    PlaySfx(bookPlacedWrongAudioClip);
    engine::Ref<Book> b(t->GetComponent<Book>());
    // Off during the flight, so the Press ray cannot catch the book halfway; it comes back on
    // kGrabAgainAfter seconds after landing.
    if (b && b->coll) b->coll->SetEnabled(false);
    if (!newBookPos) return;
    engine::DORotateQuaternion(t.get(), newBookPos->rotation(), kFlyTurnSeconds).SetTarget(t.get());
    engine::Ref<engine::Transform> home = newBookPos;
    engine::DOMove(t.get(), newBookPos->position(), kFlyMoveSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(t.get())
        .OnComplete([t, home, b] {
            if (!t || !home) return;
            // The flight ran in world space under the level. Back under the spawn point, the local
            // pose is reset to exactly what SpawnNewBook gave it, with full scale.
            t->SetParent(home.get(), false);
            t->SetLocalPosition(engine::Vector3(0));
            t->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
            t->SetLocalScale(engine::Vector3(1));
            engine::Tweens::DelayedCall(kGrabAgainAfter, [b] {
                if (b && b->coll) b->coll->SetEnabled(true);
            }).SetTarget(t.get());
        });
}
