/*
 * Plays the book-sorting level through taps and drags: books come one at a time to the cart and go
 * to the shelf that ShelfFor names. The fixture builds a level from shelf data, and its helpers
 * look the running level up again on each call, so Start has to come first and Bring has to
 * precede a drop. The tests cover right and wrong drops, books that cannot be taken, shelves that
 * start full, and the library variant sorted by genre.
 */
#include "content/sorting/SortingContent.h"
#include "engine/physics/Collider.h"
#include "game/levels/sorting/SortTheBooksLevel.h"
#include "tests/game/levels/sorting/SortingTestSupport.h"

namespace {

using content::sorting::BookcaseLook;

// The pre-filled range excludes its upper end, so minPre 1 with maxPre 2 gives exactly one book.
// Tests that need a known count pass neighbouring numbers.
ShelfData ShelfOf(SubjectType subject, int max, int minPre, int maxPre, BookGenre genre = BookGenre::None) {
    ShelfData s;
    s.subject = subject;
    s.genre = genre;
    s.label = "Shelf_" + std::string(ToString(subject)) + std::string(ToString(genre));
    s.maxBooks = max;
    s.minBooksAlreadyPlaced = minPre;
    s.maxBooksAlreadyPlaced = maxPre;
    s.bookHeight = 0.05f;
    return s;
}

class SortTheBooksTest : public SortingTest {
protected:
    SortTheBooksLevel* Start(std::vector<ShelfData> shelves, BookcaseLook look = BookcaseLook::Classroom) {
        BookcaseData data;
        data.shelves = std::move(shelves);
        return Play<SortTheBooksLevel>(content::sorting::SortTheBooksTemplate(look, std::move(data)),
                                       look == BookcaseLook::Library ? LevelType::LibraryDuty
                                                                     : LevelType::BookSorting);
    }
    // Gives null when the running level is of another type, and a different pointer once the next
    // level has opened.
    SortTheBooksLevel* Current() const {
        return dynamic_cast<SortTheBooksLevel*>(GameManager::Instance->currentLevel.get());
    }
    // Brings the first book and waits until it has grown in.
    void Bring() {
        ASSERT_TRUE(Tap(content::sorting::names::SortBooks));
        WaitForBook();
    }
    // An enabled collider is the sign that the book can be taken. A failed ASSERT here leaves only
    // this helper, not the calling test.
    void WaitForBook() {
        ASSERT_TRUE(Until([&] {
            Book* b = Current()->currentBook.get();
            return b && b->coll && b->coll->enabled();
        }));
    }
    void DropOn(const Shelf* shelf) {
        Book* b = Current()->currentBook.get();
        Drag(Screen(b->transform()->position()),
             Screen(shelf->transform()->position() + engine::Vector3(-0.1f, 0.15f, -0.1f)));
    }
    // Null when the level has a single shelf, so wrong-drop tests need at least two.
    Shelf* Other(const Shelf* shelf) const {
        for (const auto& s : Current()->shelves)
            if (s.get() != shelf) return s.get();
        return nullptr;
    }
};

TEST_F(SortTheBooksTest, BooksStackOnTheirShelfAndTheLastOneEnds) {
    SortTheBooksLevel* level =
        Start({ShelfOf(SubjectType::Maths, 3, 1, 2), ShelfOf(SubjectType::History, 3, 2, 3)});
    ASSERT_NE(level, nullptr);
    // Maths starts with 1 of 3 and History with 2 of 3, which leaves 2 + 1 = 3 books.
    ASSERT_EQ(level->booksToPlace.size(), 3u);
    for (const auto& shelf : level->shelves)
        for (std::size_t n = 0; n < shelf->booksPlaced.size(); ++n)
            EXPECT_NEAR(shelf->booksPlaced[n]->transform()->localPosition().y,
                        shelf->bookPos->localPosition().y + shelf->bookHeight * static_cast<float>(n), 1e-5f);
    EXPECT_FALSE(level->currentBook) << "no book before the button";
    Bring();
    for (int i = 0; i < 3; ++i) {
        Book* book = level->currentBook.get();
        ASSERT_NE(book, nullptr) << "book " << i;
        Shelf* right = level->ShelfFor(*book);
        // The wrong shelf: back to the cart, nothing counted, taken again 0.2 s after landing.
        DropOn(Other(right));
        EXPECT_EQ(level->currentBook.get(), book);
        EXPECT_EQ(level->currentBookIndex, i);
        // At 0.55 s the book is back on the cart but still locked. The further 0.25 s brings the
        // total to 0.8 s, past the pause.
        Advance(0.55);
        EXPECT_EQ(book->transform()->parent(), level->newBookPos.get());
        EXPECT_FALSE(book->coll->enabled());
        Advance(0.25);
        EXPECT_TRUE(book->coll->enabled());
        // Taken before the drop, because the old count is the new book's place in the stack: with
        // 2 books there, it sits 2 * 0.05 = 0.1 above bookPos.
        const std::size_t before = right->booksPlaced.size();
        DropOn(right);
        EXPECT_EQ(right->booksPlaced.size(), before + 1);
        // The level is ending as soon as the last book is dropped, before that book has settled on
        // the shelf.
        EXPECT_EQ(level->ending(), i == 2) << "book " << i;
        Advance(0.6);
        EXPECT_NEAR(book->transform()->localPosition().y,
                    right->bookPos->localPosition().y + right->bookHeight * static_cast<float>(before), 1e-4f)
            << "the n-th book sits n book heights up";
        if (i < 2) WaitForBook();
    }
    // Full shelves are counted, not books: three drops fill two shelves.
    EXPECT_EQ(level->correctChoices, 2);
    Advance(SortingLevel::kAdDelay + SortingLevel::kPerfectSeconds + SortingLevel::kNextLevelDelay + 1.5);
    EXPECT_TRUE(Sent("Day_1_Class_1_End"));
    EXPECT_NE(Current(), level);
}

TEST_F(SortTheBooksTest, OnlyTheBookOnTheCartCanBeTaken) {
    SortTheBooksLevel* level =
        Start({ShelfOf(SubjectType::Maths, 3, 2, 3), ShelfOf(SubjectType::Science, 2, 0, 1)});
    Bring();
    Book* shelved = level->shelves[0]->booksPlaced[0].get();
    Drag(Screen(shelved->transform()->position()), Screen(level->shelves[1]->transform()->position()));
    EXPECT_FALSE(level->currentBookInHand);
    EXPECT_EQ(level->shelves[1]->booksPlaced.size(), 0u);
    level->SortTheBooksButton(); // a second press brings no second book
    EXPECT_EQ(level->newBookPos->childCount(), 1u);
}

TEST_F(SortTheBooksTest, FullShelvesEndAtTheButton) {
    // Two books pre-filled out of two leave nothing to bring, so the button itself has to end the
    // level.
    SortTheBooksLevel* level = Start({ShelfOf(SubjectType::Maths, 2, 2, 3)});
    ASSERT_TRUE(level->booksToPlace.empty());
    ASSERT_TRUE(Tap(content::sorting::names::SortBooks));
    EXPECT_TRUE(level->ending());
    EXPECT_FALSE(level->currentBook);
}

TEST_F(SortTheBooksTest, TheLibrarySortsByGenre) {
    SortTheBooksLevel* level = Play<SortTheBooksLevel>(
        content::sorting::SortTheBooksTemplate(BookcaseLook::Library), LevelType::LibraryDuty);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->type, LevelType::LibraryDuty);
    ASSERT_EQ(level->shelves.size(), 5u);
    for (const auto& s : level->shelves)
        EXPECT_NE(s->genre, BookGenre::None);
    Bring();
    Book* book = level->currentBook.get();
    Shelf* right = level->ShelfFor(*book);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->genre, book->genre);
    DropOn(right);
    // The book becomes a child of the shelf at the drop, so no time needs to pass first.
    EXPECT_EQ(book->transform()->parent(), right->transform());
}

} // namespace
