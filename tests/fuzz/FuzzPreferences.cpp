// Preference values as the game reads them: the input is a list of writes
// ([key index][type][value...]) over the game's own keys, as an edited or
// damaged store could hold them; then every stored counter, choice and
// setting is read and advanced as the game does. Nothing overflows or crashes.
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/medals/LeaderboardManager.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/SkinKeyMigration.h"
#include "game/progress/StoredCounters.h"
#include "game/selection/ClassSelection.h"
#include "game/settings/Settings.h"
#include "game/skins/Teacher.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>
#include <vector>

namespace {

// The keys that a write can land on. The list is built once, and the main loop picks from it by a
// byte modulo its length, so adding or reordering keys changes which key a saved input writes.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {PrefKeys::Cash,
                                      PrefKeys::Stars,
                                      PrefKeys::DecoreNumber,
                                      PrefKeys::IsCharacterSelected,
                                      PrefKeys::LevelNum,
                                      PrefKeys::DayNum,
                                      PrefKeys::PreviewDayNum,
                                      PrefKeys::CurrentSubject,
                                      PrefKeys::Tutorial,
                                      PrefKeys::SelectedClassIndex,
                                      PrefKeys::SelectedSubject,
                                      PrefKeys::CurrentSkinIndex,
                                      PrefKeys::SkinIndexBeingUnlocked,
                                      PrefKeys::SkinUnlockProgress,
                                      PrefKeys::MyRank,
                                      PrefKeys::OldStars,
                                      PrefKeys::Music,
                                      PrefKeys::Sfx,
                                      PrefKeys::Vibration,
                                      PrefKeys::Language};
        for (int i = 0; i < kLevelTypeCount; ++i)
            k.push_back(PrefKeys::GameUnlocked(static_cast<LevelType>(i)));
        // Four skin numbers, each under its old and its new key, so the input can leave either
        // form, both or neither in the store.
        for (int n = 0; n < 4; ++n) {
            k.push_back(PrefKeys::SkinUnlockedOld(n));
            k.push_back(PrefKeys::SkinUnlocked(CharacterType::Female, n));
        }
        return k;
    }();
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sdfuzz::Quiet();
    using engine::PlayerPrefs;
    // Opened once per process, while the values themselves are cleared for each input below.
    static const bool memoryOnly = [] {
        // A folder that cannot exist: the store keeps its values in memory only.
        PlayerPrefs::Open("/dev/null/schoolday-fuzz");
        return true;
    }();
    (void)memoryOnly;
    PlayerPrefs::DeleteAll();
    std::size_t at = 0;
    // A write needs a key byte and a type byte, so a single byte left at the end is ignored.
    while (at + 2 <= size) {
        const std::string& key = Keys()[data[at] % Keys().size()];
        // 0 is an int, 1 a float, 2 a string. An int or float with fewer than four bytes left
        // falls through to the string branch.
        const std::uint8_t type = data[at + 1] % 3;
        at += 2;
        if (type == 0 && at + 4 <= size) {
            std::int32_t v;
            // Copied rather than cast, because the position in the input need not be aligned for
            // an int. The float below is read the same way, so it can be NaN or infinite.
            std::memcpy(&v, data + at, 4);
            PlayerPrefs::SetInt(key, v);
            at += 4;
        } else if (type == 1 && at + 4 <= size) {
            float v;
            std::memcpy(&v, data + at, 4);
            PlayerPrefs::SetFloat(key, v);
            at += 4;
        } else {
            // The first byte is a length, capped by what is left. With size 10, at 6 and a length
            // byte of 200, n is min(200, 3) = 3 and bytes 7 to 9 are the text. With nothing left,
            // an empty string is stored.
            const std::size_t n = at < size ? std::min<std::size_t>(data[at], size - at - 1) : 0;
            PlayerPrefs::SetString(key, at < size ? sdfuzz::Text(data + at + 1, n) : std::string());
            // The extra one is the length byte. It also moves past the end when no bytes were
            // left, so the loop always advances.
            at += n + 1;
        }
    }
    // Every read the game makes of its progress, and the sums it makes on them.
    GameData::SetCash(StoredCounters::Add(GameData::Cash(), 50LL * 5));
    // Cash and stars store their sums back, while the counters below only compute theirs and drop
    // them.
    GameData::SetStars(StoredCounters::Add(GameData::Stars(), 3));
    (void)GameData::DecoreNumber();
    (void)GameData::CharacterType();
    (void)StoredCounters::Add(GameManager::PreviewDayNum(), 1);
    (void)StoredCounters::Add(GameManager::DayNum(), 1);
    (void)StoredCounters::Add(GameManager::LevelNum(), 1);
    (void)GameManager::CurrentSubjectIndex();
    (void)ClassSelection::SelectedClassIndex();
    (void)ClassSelection::SelectedSubject();
    (void)ClassSelection::WaitingLevelType();
    (void)Settings::isMusic();
    (void)Settings::isSfx();
    (void)Settings::isVibration();
    (void)Settings::LanguageSet();
    (void)StoredCounters::Add(Teacher::CurrentSkinIndex(), 1);
    (void)StoredCounters::Add(Teacher::SkinIndexBeingUnlocked(), 1);
    (void)StoredCounters::Add(LeaderboardManager::myRank(), 1);
    (void)(GameData::Stars() - LeaderboardManager::oldStars());
    // Runs last, so the reads above see the store as the input left it, apart from the new cash
    // and stars.
    MigrateSkinKeys();
    return 0;
}
