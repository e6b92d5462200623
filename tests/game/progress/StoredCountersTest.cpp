/*
 * Checks that stored counters stay within plus or minus kLimit, both when a value is read back and
 * when two are added.
 */
#include "game/progress/StoredCounters.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "tests/support/EngineTest.h"

#include <limits>

namespace {

using engine::PlayerPrefs;
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class StoredCountersTest : public sdtest::EngineTest {
protected:
    ~StoredCountersTest() override { PlayerPrefs::Close(); }
};

TEST_F(StoredCountersTest, ExtremeStoredValuesReadAsTheNearestBound) {
    struct Row {
        int stored;
        int read;
    } rows[] = {{kMax, StoredCounters::kLimit}, {kMin, -StoredCounters::kLimit}, {120, 120}, {-5, -5}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        // Written raw, past the setter, so that the read is what applies the bounds.
        PlayerPrefs::SetInt(PrefKeys::Cash, r.stored);
        EXPECT_EQ(GameData::Cash(), r.read);
    }
    // Both kMax and kMin are out of range, yet one report covers them.
    EXPECT_EQ(log->CountContaining("The stored Cash"), 1u); // reported once, not per read
    EXPECT_EQ(StoredCounters::Read("Absent", 7), 7);
    EXPECT_EQ(StoredCounters::Read(PrefKeys::Cash, 0, 0, 10), 0); // -5 under its own bounds
}

TEST_F(StoredCountersTest, SumsSaturateInsteadOfWrapping) {
    struct Row {
        // Operands wider than int: kMax + kMax is 4294967294, which must come out as kLimit
        // instead of a wrapped -2.
        long long a, b;
        int sum;
    } rows[] = {
        {StoredCounters::kLimit, 1, StoredCounters::kLimit},
        {-StoredCounters::kLimit, -6, -StoredCounters::kLimit},
        {kMax, 1LL * kMax, StoredCounters::kLimit},
        {2, 3, 5},
    };
    for (const Row& r : rows)
        EXPECT_EQ(StoredCounters::Add(r.a, r.b), r.sum) << r.a << " + " << r.b;
}

} // namespace
