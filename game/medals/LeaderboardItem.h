#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

// A row background: sprite id and tint.
struct RowSprite {
    std::string sprite;
    engine::Color color = engine::Color::White();
};

// One row of the leaderboard.
class LeaderboardItem : public engine::Component {
public:
    std::string name;
    int starCount = 0;
    int rank = 0;
    engine::Ref<engine::Image> bgImg;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> starText;
    engine::Ref<engine::Text> rankText;

    // Shows the name, "+" + stars and "#" + rank. Stars below 0 and ranks
    // below 1 are shown (and kept) as 0 and 1.
    void SetData(const std::string& itemName, int stars, int itemRank);
    void SetStars(int stars);
    void SetBackground(const RowSprite& bg);

    bool wantsUpdate() const override { return false; }
};
