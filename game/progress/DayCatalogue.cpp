#include "game/progress/DayCatalogue.h"

#include "engine/core/Log.h"
#include "engine/serialization/DataFileLoaders.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"
#include "game/progress/LevelTemplates.h"

#include <map>

namespace {

void ReadSubjects(const engine::Json& day, engine::JsonReader& reader, const std::string& ctx, Day& out) {
    auto it = day.find("subjects");
    if (it == day.end()) return; // a day without offers never shows class selection
    if (!it->is_array()) {
        reader.Fail("subjects", "must be a list", ctx);
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const engine::Json& s = (*it)[i];
        const std::string sctx = ctx + ".subjects[" + std::to_string(i) + "]";
        SubjectData data;
        data.name = reader.Require<std::string>(s, "name", sctx);
        const std::string subject = reader.Require<std::string>(s, "subject", sctx);
        // An empty subject adds no "names no subject" error here; the entry keeps
        // GeneralKnowledge.
        if (auto st = SubjectTypeFromName(subject))
            data.subject = *st;
        else if (!subject.empty())
            reader.Fail("subject", "names no subject: '" + subject + "'", sctx);
        data.minPay = reader.Optional<int>(s, "minPay", 10, sctx);
        data.maxPay = reader.Optional<int>(s, "maxPay", 20, sctx);
        // The defaults take part in this check: a lone maxPay of 8 fails because minPay is then
        // 10.
        if (data.minPay < 0 || data.maxPay < data.minPay)
            reader.Fail("maxPay", "must be at least minPay, and minPay at least 0", sctx);
        data.bestOffer = reader.Optional<bool>(s, "bestOffer", false, sctx);
        data.onAd = reader.Optional<bool>(s, "onAd", false, sctx);
        // A faulty offer is still appended so that reading goes on and later problems are reported
        // too; the recorded error empties the result at the end.
        out.subjectDatas.push_back(std::move(data));
    }
}

} // namespace

DayCatalogueResult DayCatalogue::Load(const std::string& relativePath) {
    std::string error;
    const std::optional<engine::Json> root = engine::JsonAsset::Load(relativePath, error);
    if (root) {
        DayCatalogueResult result = FromJson(*root, relativePath);
        // The focus is applied here and not in FromJson, so callers that parse JSON directly get
        // the catalogue as written.
        if (const auto focus = Focus()) KeepOnly(*focus, result.days);
        return result;
    }
    DayCatalogueResult result;
    result.errors.push_back(error);
    engine::Log::Error(error);
    return result;
}

DayCatalogueResult DayCatalogue::FromJson(const engine::Json& root, const std::string& fileName) {
    DayCatalogueResult result;
    engine::JsonReader reader(fileName);
    const engine::Json& days = reader.RequireArray(root, "days");
    std::map<std::string, int> skipped;                           // type name -> slots, for the one warning
    std::map<std::string, std::vector<std::string>> dataProblems; // type name -> its data files' problems
    std::map<std::string, std::string> broken; // type name -> the first problem that stops it

    std::vector<std::optional<LevelData>> standInFor; // per day: the slot a stand-in would take the marks of
    if (days.is_array()) {
        for (std::size_t d = 0; d < days.size(); ++d) {
            const engine::Json& dj = days[d];
            const std::string ctx = "days[" + std::to_string(d) + "]";
            Day day;
            ReadSubjects(dj, reader, ctx, day);
            day.hasNewLevel = reader.Optional<bool>(dj, "hasNewLevel", false, ctx);
            const std::string newType = reader.Optional<std::string>(dj, "newLevelType", "AskTheClass", ctx);
            if (auto t = LevelTypeFromName(newType))
                day.newLevelType = *t;
            else
                reader.Fail("newLevelType", "names no mini-game: '" + newType + "'", ctx);

            const engine::Json& levels = reader.RequireArray(dj, "levels", ctx);
            if (levels.is_array() && levels.empty()) reader.Fail("levels", "must not be empty", ctx);
            std::optional<LevelData> firstSkipped;
            // A class-selection mark on a skipped opening slot moves to the
            // day's first slot that plays, or the day would keep yesterday's class.
            bool carryClassSelection = false;
            if (levels.is_array()) {
                for (std::size_t l = 0; l < levels.size(); ++l) {
                    const engine::Json& lj = levels[l];
                    const std::string lctx = ctx + ".levels[" + std::to_string(l) + "]";
                    LevelData slot;
                    const std::string typeName = reader.Require<std::string>(lj, "type", lctx);
                    auto type = LevelTypeFromName(typeName);
                    if (!type) {
                        if (!typeName.empty())
                            reader.Fail("type", "names no mini-game: '" + typeName + "'", lctx);
                        // An unknown type is an error of the file, unlike a known type without a
                        // template below, which is merely counted and skipped.
                        continue;
                    }
                    slot.levelType = *type;
                    slot.hasClassSelection = reader.Optional<bool>(lj, "hasClassSelection", false, lctx);
                    slot.isTutorial = reader.Optional<bool>(lj, "isTutorial", false, lctx);
                    const LevelTemplate* tpl = LevelTemplates::Find(*type);
                    if (!tpl) {
                        ++skipped[typeName];
                        ++result.skippedSlots;
                        if (!firstSkipped) firstSkipped = slot;
                        // The mark is carried only while no slot has been kept. With an unbuilt,
                        // marked BookSorting before AskTheClass, AskTheClass receives the mark; a
                        // skipped slot later in the day passes nothing on.
                        if (day.levelsData.empty() && slot.hasClassSelection) carryClassSelection = true;
                        continue;
                    }
                    // A mini-game whose own data files do not load cannot play.
                    auto checked = dataProblems.find(typeName);
                    // The answer is cached by type name, so the owner's files are checked once per
                    // catalogue however many slots use the mini-game.
                    if (checked == dataProblems.end())
                        checked =
                            dataProblems.emplace(typeName, engine::DataFileLoaders::ProblemsOfOwner(typeName))
                                .first;
                    if (!checked->second.empty() && !broken.contains(typeName))
                        broken.emplace(typeName, checked->second.front());
                    // The slot is added even if its mini-game is already broken. A bad value on a
                    // late day also condemns slots kept on earlier days, so removal has to wait
                    // until every day has been read.
                    slot.level = tpl->prefab;
                    if (day.levelsData.empty() && carryClassSelection) slot.hasClassSelection = true;
                    // Once a mini-game is broken, its later slots are not parsed, which leaves one
                    // problem per mini-game to report.
                    if (tpl->makeValues && !broken.contains(typeName)) {
                        static const engine::Json kEmpty = engine::Json::object();
                        auto vit = lj.find("values");
                        // The slot's tuning is the mini-game's: a bad value stops
                        // that mini-game, not the whole catalogue.
                        engine::JsonReader slotReader(fileName);
                        // A slot without "values" still goes through the factory, with an empty
                        // object, so the factory decides what absent fields mean.
                        slot.levelValues =
                            tpl->makeValues(vit != lj.end() ? *vit : kEmpty, slotReader, lctx + ".values");
                        if (!slotReader.ok()) broken.emplace(typeName, slotReader.errors().front());
                    }
                    day.levelsData.push_back(std::move(slot));
                }
            }
            result.days.push_back(std::move(day));
            // One entry is pushed for each day, empty optional included, so both lists share the
            // index d in the next pass.
            standInFor.push_back(firstSkipped);
        }
    }

    // Every slot of a broken mini-game goes, wherever it stood, with one
    // error for that mini-game; a day left without a slot plays the stand-in.
    for (auto& [name, problem] : broken)
        engine::Log::Error(name + " is left out of every day (its data does not load): " + problem);
    for (std::size_t d = 0; d < result.days.size(); ++d) {
        Day& day = result.days[d];
        // The day's class selection stays with its first slot that still plays.
        const bool opensWithClassSelection =
            !day.levelsData.empty() && day.levelsData.front().hasClassSelection;
        // The mark of the front slot was read above because this call may remove that slot. If a
        // marked CheckTheBag is broken and MarkTheBox follows, MarkTheBox ends up first and
        // marked.
        std::erase_if(day.levelsData, [&](const LevelData& slot) {
            if (!broken.contains(std::string(ToString(slot.levelType)))) return false;
            // A slot skipped in the first pass takes precedence; a broken one supplies the marks
            // only when the day had none skipped.
            if (!standInFor[d]) standInFor[d] = slot;
            ++result.brokenSlots;
            return true;
        });
        if (opensWithClassSelection && !day.levelsData.empty())
            day.levelsData.front().hasClassSelection = true;
        if (day.levelsData.empty() && standInFor[d]) {
            if (const LevelTemplate* standIn = LevelTemplates::StandIn()) {
                // The copy keeps the original levelType and marks and changes only what is played.
                // The values are dropped because they belong to the original mini-game, and
                // standIn tells this slot apart from a real one of that type.
                LevelData slot = *standInFor[d];
                slot.level = standIn->prefab;
                slot.levelValues.reset();
                slot.standIn = true;
                day.levelsData.push_back(std::move(slot));
                ++result.standInDays;
            }
        }
    }
    // Empty days are erased only now, since removing them inside the loop would shift days against
    // standInFor.
    std::erase_if(result.days, [](const Day& day) { return day.levelsData.empty(); });
    for (auto& [name, problem] : broken)
        result.skippedMiniGames.push_back(name + ": " + problem);

    if (!skipped.empty()) {
        std::string list;
        for (auto& [name, count] : skipped)
            list += (list.empty() ? "" : ", ") + name + " x" + std::to_string(count);
        engine::Log::Warning(fileName + ": skipped " + std::to_string(result.skippedSlots) +
                             " level slot(s) whose mini-game is not built yet (" + list + ")" +
                             (result.standInDays ? "; " + std::to_string(result.standInDays) +
                                                       " day(s) play the stand-in class instead"
                                                 : std::string()));
    }
    if (reader.ok() && result.days.empty()) reader.Fail("days", "holds no playable day");
    result.errors = reader.errors();
    result.ok = reader.ok();
    // A result is all or nothing for the reader's errors: one bad offer on one day leaves no days.
    // Broken mini-games never reach this reader, so ok can be true while skippedMiniGames has
    // entries.
    if (!result.ok) result.days.clear();
    return result;
}

namespace {
std::optional<LevelType>& FocusSlot() {
    static std::optional<LevelType> focus;
    return focus;
}
} // namespace

void DayCatalogue::FocusOn(std::optional<LevelType> type) {
    FocusSlot() = type;
}

std::optional<LevelType> DayCatalogue::Focus() {
    return FocusSlot();
}

void DayCatalogue::KeepOnly(LevelType type, std::vector<Day>& days) {
    const LevelData* borrowed = nullptr;
    for (const Day& day : days)
        for (const LevelData& slot : day.levelsData)
            if (!borrowed && slot.levelType == type && !slot.standIn) borrowed = &slot;
    if (!borrowed) {
        engine::Log::Warning(std::string("--level: the catalogue has no playable ") +
                             std::string(ToString(type)) + " slot; the days play as written");
        return;
    }
    // Copied by value because borrowed points into days, whose slots are moved from and replaced
    // below.
    const LevelData model = *borrowed;
    for (Day& day : days) {
        const bool classSelection = !day.levelsData.empty() && day.levelsData.front().hasClassSelection;
        std::vector<LevelData> kept;
        for (LevelData& slot : day.levelsData)
            if (slot.levelType == type && !slot.standIn) kept.push_back(std::move(slot));
        if (kept.empty()) kept.push_back(model);
        // The day's own mark replaces whatever the kept or borrowed slot had. Focusing on
        // MarkTheBox in a day of a marked AskTheClass and two MarkTheBox slots leaves the two,
        // with the first marked.
        kept.front().hasClassSelection = classSelection;
        day.levelsData = std::move(kept);
    }
}

namespace {
// Constructing this object registers the default catalogue path with the data file loaders; no
// other code here refers to it.
const engine::DataFileLoaders::Registrar
    kCatalogueFile(engine::JsonLoaderOf<DayCatalogue>(DayCatalogue::kDefaultPath));
} // namespace
