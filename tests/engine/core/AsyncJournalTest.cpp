#include "engine/core/AsyncJournal.h"
#include "tests/support/EngineTest.h"

#include <vector>

using engine::AsyncJournal;

namespace {

class AsyncJournalTest : public sdtest::EngineTest {
protected:
    ~AsyncJournalTest() override { AsyncJournal::Live(); }

    // Steps frames until `step` is taken up (work done from frame `doneAt`
    // on); the frame it was taken up on, or -1 within `limit` frames.
    long TakenUpAt(const char* step, long doneAt, int* waits = nullptr, long limit = 300) {
        bool done = false;
        for (long i = 0; i < limit; ++i) {
            Frames(1);
            done = done || engine::Time::frameCount() >= doneAt;
            if (AsyncJournal::TakeUp(step, done, [&] {
                    done = true; // the work finishes while waited for
                    if (waits) ++*waits;
                }))
                return static_cast<long>(engine::Time::frameCount());
        }
        return -1;
    }
};

TEST_F(AsyncJournalTest, ALiveRunTakesWorkUpWhenDoneAndARecordingWritesThatFrameDown) {
    AsyncJournal::Live();
    EXPECT_EQ(TakenUpAt("fetch", 12), 12);
    EXPECT_TRUE(AsyncJournal::recorded().empty());

    AsyncJournal::Record();
    const long first = TakenUpAt("fetch", 40);
    const long second = TakenUpAt("check", engine::Time::frameCount() + 5);
    EXPECT_EQ(AsyncJournal::recorded(),
              (std::vector<AsyncJournal::Entry>{{"fetch", first}, {"check", second}}));
}

// The recorded frame holds whether this machine's work is done sooner or later.
TEST_F(AsyncJournalTest, AReplayTakesEachStepUpOnItsRecordedFrameWhateverTheWorksSpeed) {
    struct Case {
        const char* what;
        long doneAt;     // the frame the work finishes on in the replay
        int waitsWanted; // times the replay had to wait for it
    };
    const Case cases[] = {{"much sooner than recorded", 1, 0},
                          {"on the recorded frame", 60, 0},
                          {"much later than recorded", 250, 1}};
    for (const Case& c : cases) {
        const long base = static_cast<long>(engine::Time::frameCount());
        AsyncJournal::Replay({{"fetch", base + 60}});
        int waits = 0;
        EXPECT_EQ(TakenUpAt("fetch", base + c.doneAt, &waits), base + 60) << c.what;
        EXPECT_EQ(waits, c.waitsWanted) << c.what;
        EXPECT_EQ(AsyncJournal::replayMisses(), 0) << c.what;
    }
}

TEST_F(AsyncJournalTest, AReplayNeverTakesUpAStepItsRecordingDidNot) {
    AsyncJournal::Replay({{"fetch", 5}});
    EXPECT_EQ(TakenUpAt("check", 1, nullptr, 50), -1);
    // Each recorded occurrence is taken up once.
    AsyncJournal::Replay({{"fetch", engine::Time::frameCount() + 3}});
    EXPECT_NE(TakenUpAt("fetch", 1), -1);
    EXPECT_EQ(TakenUpAt("fetch", 1, nullptr, 50), -1);
}

} // namespace
