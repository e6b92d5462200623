#pragma once

#include "engine/core/Prefab.h"
#include "game/levels/sorting/Shelf.h"
#include "game/levels/sorting/SortingLevel.h"

#include <vector>

// A bookcase whose shelves each take the books of one subject and start
// partly filled. Loose books come one at a time onto a spawn point and are
// dragged onto the shelf of their subject, where they stack; a wrong drop
// flies back. The drop of the last loose book ends the level. The library
// duty is the same level with shelves by genre.
class SortTheBooksLevel : public SortingLevel {
public:
    SortTheBooksLevel();

    std::vector<engine::Ref<Shelf>> shelves;
    std::vector<engine::Prefab> booksToPlace; // loose books in the order they come
    int currentBookIndex = 0;
    engine::Ref<Book> currentBook;
    engine::Ref<engine::Transform> newBookPos;    // spawn point; a returned book comes back here
    engine::Ref<engine::Transform> pickedBookPos; // depth (z) and rotation in the hand
    engine::Ref<engine::Transform> currentBookInHand;
    int bookMask = 0;
    int shelfMask = 0;
    int dragMask = 0;
    engine::AudioClipPtr clickAudioClip;
    engine::AudioClipPtr bookPlacedAudioClip;
    engine::AudioClipPtr bookPlacedWrongAudioClip;
    engine::AudioClipPtr shelfFullAudioClip;
    engine::AudioClipPtr bookAppearAudioClip;
    engine::AudioClipPtr bookGrabAudioClip;

    // Timeline, seconds.
    static constexpr float kAppearDelay = 1.0f;
    static constexpr float kGrowSeconds = 0.5f;

    void StartLevel() override;
    // The start button: brings the first book, once.
    void SortTheBooksButton();
    void SpawnNewBook();

    bool started() const { return started_; }
    // The shelf that takes `book`; null when there is none.
    Shelf* ShelfFor(const Book& book) const;

protected:
    bool Handling() const override { return started_; }
    bool Holding() const override { return bool(currentBookInHand); }
    void Press() override;
    void Drag() override;
    void Release() override;

private:
    void ReturnBook();

    bool started_ = false;
};
