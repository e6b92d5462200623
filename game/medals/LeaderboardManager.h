#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/serialization/JsonFile.h"
#include "engine/tween/Tween.h"
#include "game/medals/LeaderboardItem.h"
#include "game/settings/SoundManager.h"

#include <string>
#include <vector>

namespace engine {
class ScrollRect;
class Text;
} // namespace engine

// The simulated local ranking: the player's row ("ME") sits second from the
// bottom among rivals whose stars follow the player's own; after more than
// `starsGap` new stars the row climbs with an animation.
class LeaderboardManager : public engine::Component {
public:
    static engine::Ref<LeaderboardManager> Instance;

    engine::Ref<engine::GameObject> leaderboardPanel;
    engine::Ref<engine::ScrollRect> scroll;
    std::vector<engine::Ref<LeaderboardItem>> leaderboardItems; // top to bottom
    std::vector<std::string> names;
    int starsGap = 5;
    RowSprite meBg;
    RowSprite otherBg;
    std::vector<engine::Ref<engine::Text>> positionTexts;
    std::vector<engine::Ref<engine::Text>> podiumNameTexts; // the top places' names, first place first
    SoundClip animStartAudioClip;
    std::vector<std::string> _names;
    engine::Ref<LeaderboardItem> myItem;
    // Builds the animated copy of the player's row (what cloning the row gives).
    engine::Prefab rowTemplate;

    // "MyRank": 0 until first assigned.
    static int myRank();
    static void SetMyRank(int value);
    // "OldStars": GameData.Stars at the last climb.
    static int oldStars();
    static void SetOldStars(int value);

    bool UpdateAvailable() const;
    void OpenPanel();
    void ClosePanel();
    void InitializeLeaderboard();
    void ScrollLeaderboardToItem(int index, float animateDur);
    void IncreaseRankAnimation();

    // Timeline of the climb, seconds after IncreaseRankAnimation starts.
    static constexpr float kOpenDelay = 0.5f;   // panel open -> climb
    static constexpr float kRiseStart = 1.0f;   // scale up, sound, wait
    static constexpr float kStarsShift = 1.2f;  // rivals' stars rewritten
    static constexpr float kSettleStart = 2.2f; // onto the target row
    static constexpr float kClimbEnd = 2.7f;

    // Rival names from assets/leaderboard/names.json; empty (logged) on error.
    static std::vector<std::string>
    LoadRivalNames(const std::string& relativePath = "leaderboard/names.json");
    // The names of a parsed names file; problems (file and field named) in `errors`.
    static std::vector<std::string> RivalNamesFromJson(const engine::Json& root, const std::string& fileName,
                                                       std::vector<std::string>& errors);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool wantsUpdate() const override { return false; }

private:
    int rowCount() const { return static_cast<int>(leaderboardItems.size()); }
    LeaderboardItem* Row(int index) const;
    void WritePositionTexts();
    std::string TakeName(bool remove);
    void DestroyMyItem();
    engine::Vector2 RowPositionInScroll(int row) const;
    void ShiftRivalStars(int targetRow);

    engine::Tween openDelay_;
    engine::Tween climb_;
    engine::Tween scrollTween_;
};
