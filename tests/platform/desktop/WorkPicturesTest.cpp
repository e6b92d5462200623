// The pictures of the practical works: each is drawn (no plain-rectangle
// fallback) and no two look alike.
#include "engine/render/SpriteIds.h"
#include "platform/desktop/ProceduralTextures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Share of pixels where two pictures differ clearly.
double Difference(const platform::Picture& a, const platform::Picture& b) {
    int differ = 0;
    const std::size_t n = a.rgba.size() / 4;
    for (std::size_t i = 0; i < n; ++i) {
        int d = 0;
        for (int c = 0; c < 4; ++c)
            d += std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]);
        if (d > 120) ++differ;
    }
    return static_cast<double>(differ) / static_cast<double>(n);
}

TEST(WorkPicturesTest, EveryWorkPictureIsDrawnAndDistinct) {
    std::vector<platform::Picture> pictures;
    for (std::string_view id : engine::sprites::kWorks) {
        SCOPED_TRACE(std::string(id));
        platform::Picture p;
        ASSERT_TRUE(platform::DrawProceduralPicture(id, p, 64));
        int covered = 0;
        for (std::size_t i = 3; i < p.rgba.size(); i += 4)
            covered += p.rgba[i] > 128;
        // A picture, not an empty or a full square.
        EXPECT_GT(covered, 64 * 64 / 8);
        EXPECT_LT(covered, 64 * 64 * 9 / 10);
        pictures.push_back(std::move(p));
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(Difference(pictures[i], pictures[j]), 0.15)
                << engine::sprites::kWorks[i] << " and " << engine::sprites::kWorks[j];
    platform::Picture unknown;
    EXPECT_FALSE(platform::DrawProceduralPicture("work/kite", unknown, 64));
}

} // namespace
