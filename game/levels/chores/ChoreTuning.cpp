/*
 * Reads the chores' JSON files into tuning structs, collecting errors instead of stopping at the
 * first. Each Load function goes through LoadWith to the matching FromJson function, which starts
 * from the struct's defaults, overwrites them field by field through one JsonReader, and ends in
 * Finish, where the errors are logged and returned beside the tuning. The registrars at the end
 * hand the same FromJson functions to the data file loaders, so a file check and a real load apply
 * the same rules. Callers get a usable struct even on failure, but its lists may be empty.
 */
#include "game/levels/chores/ChoreTuning.h"

#include "engine/core/Log.h"
#include "engine/serialization/DataFileLoaders.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"
#include "game/levels/chores/ChalkFont.h"

#include <cstdlib>
#include <optional>
#include <set>

namespace {

// "#RRGGBB", else the fallback with the field reported.
engine::Color Colour(engine::JsonReader& reader, const engine::Json& obj, const char* field,
                     const std::string& fallbackHex, const std::string& ctx) {
    const std::string text = reader.Optional<std::string>(obj, field, fallbackHex, ctx);
    char* end = nullptr;
    // The -1 marks a wrong length or a missing '#', and is caught below before end, still null, is
    // compared. For "#12345G" strtol stops at the G, so end falls one short of the seventh
    // character and the text is refused.
    const long value = text.size() == 7 && text[0] == '#' ? std::strtol(text.c_str() + 1, &end, 16) : -1;
    if (value < 0 || end != text.c_str() + 7) {
        reader.Fail(field, "is not #RRGGBB: '" + text + "'", ctx);
        // The fallback is parsed without a check, so callers must pass a well-formed "#RRGGBB".
        return engine::Color::FromHex(
            static_cast<std::uint32_t>(std::strtol(fallbackHex.c_str() + 1, nullptr, 16)));
    }
    return engine::Color::FromHex(static_cast<std::uint32_t>(value));
}

// A positive number, else the fallback with the field reported.
float Positive(engine::JsonReader& reader, const engine::Json& obj, const char* field, float fallback,
               const std::string& ctx = {}) {
    const float v = reader.Optional<float>(obj, field, fallback, ctx);
    // The fallback has to be above 0 itself, or a field left out of the file would be reported as
    // an error.
    if (v > 0) return v;
    reader.Fail(field, "must be above 0", ctx);
    return fallback;
}

// [x, y], else nothing with the field reported.
std::optional<engine::Vector2> Point(engine::JsonReader& reader, const engine::Json& v,
                                     const std::string& field, const std::string& ctx) {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        return engine::Vector2(v[0].get<float>(), v[1].get<float>());
    reader.Fail(field, "must be a pair of numbers [x, y]", ctx);
    return std::nullopt;
}

std::optional<engine::Vector2> UvPoint(engine::JsonReader& reader, const engine::Json& v,
                                       const std::string& field, const std::string& ctx) {
    auto p = Point(reader, v, field, ctx);
    // Both edges count as on the board, so 0 and 1 pass. An empty p was already reported by Point
    // and goes through without a second error.
    if (p && (p->x < 0 || p->x > 1 || p->y < 0 || p->y > 1)) {
        reader.Fail(field, "must lie on the board (0 to 1)", ctx);
        return std::nullopt;
    }
    return p;
}

// The current values of t serve as fallbacks, so this must run on a freshly built struct for the
// defaults to hold. Zero is accepted for vibrationTime, unlike the two fields above it.
void ReadDesk(engine::JsonReader& reader, const engine::Json& root, DeskTuning& t) {
    t.pickSpeed = Positive(reader, root, "pickSpeed", t.pickSpeed);
    t.timeOffset = Positive(reader, root, "timeOffset", t.timeOffset);
    t.vibrationTime = reader.Optional<int>(root, "vibrationTime", t.vibrationTime);
    if (t.vibrationTime < 0) reader.Fail("vibrationTime", "must not be negative");
}

// Takes the reader's errors as they stand now, so every check has to run before this call.
template <class T> TuningResult<T> Finish(T tuning, engine::JsonReader& reader) {
    TuningResult<T> result{std::move(tuning), reader.errors()};
    for (const std::string& e : result.errors)
        engine::Log::Error(e);
    return result;
}

// A file that can't be loaded never reaches Finish, so its error is logged here and comes back
// with a default-built T, whose lists are empty.
template <class T, class Fn> TuningResult<T> LoadWith(const std::string& path, Fn fromJson) {
    std::string error;
    if (const std::optional<engine::Json> root =
            engine::JsonAsset::Load(path, error, engine::JsonRoot::Object))
        return fromJson(*root, path);
    engine::Log::Error(error);
    return TuningResult<T>{T{}, {error}};
}

} // namespace

TuningResult<SharpenTuning> ChoreTuning::LoadSharpen(const std::string& path) {
    return LoadWith<SharpenTuning>(path, SharpenFromJson);
}
TuningResult<RefillTuning> ChoreTuning::LoadRefill(const std::string& path) {
    return LoadWith<RefillTuning>(path, RefillFromJson);
}
TuningResult<BoardTuning> ChoreTuning::LoadBoard(const std::string& path) {
    return LoadWith<BoardTuning>(path, BoardFromJson);
}

TuningResult<SharpenTuning> ChoreTuning::SharpenFromJson(const engine::Json& root, const std::string& file) {
    engine::JsonReader reader(file);
    SharpenTuning t;
    ReadDesk(reader, root, t);
    t.lengthSpeed = Positive(reader, root, "lengthSpeed", t.lengthSpeed);
    const engine::Json& pencils = reader.RequireArray(root, "pencils");
    // The is_array test in the loop condition keeps a value of another type from being walked as a
    // list. A bad colour is replaced and not dropped, so pencil i still matches entry i of the
    // file.
    for (std::size_t i = 0; pencils.is_array() && i < pencils.size(); ++i)
        t.pencils.push_back(
            Colour(reader, pencils[i], "colour", "#E8B83A", "pencils[" + std::to_string(i) + "]"));
    if (pencils.is_array() && pencils.empty()) reader.Fail("pencils", "must list at least one pencil");
    return Finish(std::move(t), reader);
}

TuningResult<RefillTuning> ChoreTuning::RefillFromJson(const engine::Json& root, const std::string& file) {
    engine::JsonReader reader(file);
    RefillTuning t;
    ReadDesk(reader, root, t);
    t.fillSpeed = Positive(reader, root, "fillSpeed", t.fillSpeed);
    t.coverAnimDur = Positive(reader, root, "coverAnimDur", t.coverAnimDur);
    // This fallback repeats the default of RefillTuning::ink as text, so the two must be changed
    // together.
    t.ink = Colour(reader, root, "ink", "#2E4FA8", {});
    const engine::Json& pens = reader.RequireArray(root, "pens");
    for (std::size_t i = 0; pens.is_array() && i < pens.size(); ++i) {
        const std::string ctx = "pens[" + std::to_string(i) + "]";
        RefillTuning::PenSpec pen;
        pen.colour = Colour(reader, pens[i], "colour", "#2B3A67", ctx);
        pen.fillAmount = reader.Optional<float>(pens[i], "fillAmount", 0.0f, ctx);
        // The range is half open: 0.99 is accepted, while 1, a full pen, is not. A refused amount
        // becomes 0 and the pen stays in the list.
        if (pen.fillAmount < 0 || pen.fillAmount >= 1) {
            reader.Fail("fillAmount", "must be from 0 up to (not including) 1", ctx);
            pen.fillAmount = 0;
        }
        t.pens.push_back(pen);
    }
    if (pens.is_array() && pens.empty()) reader.Fail("pens", "must list at least one pen");
    return Finish(std::move(t), reader);
}

// Returns the first match, so with a repeated id the earlier writing wins. The caller shares
// ownership, and the writing can outlive this tuning.
std::shared_ptr<const BoardWriting> BoardTuning::Find(const std::string& id) const {
    for (const auto& w : writings)
        if (w && w->id == id) return w;
    return nullptr;
}

// The order of steps matters: boardSize is settled first because the mask's height and the aspect
// used to lay out text both derive from it. Errors inside a writing don't stop the rest from being
// read, so one pass reports as many as it can.
TuningResult<BoardTuning> ChoreTuning::BoardFromJson(const engine::Json& root, const std::string& file) {
    engine::JsonReader reader(file);
    BoardTuning t;
    if (auto it = root.find("boardSize"); it != root.end()) {
        // Both sides must be positive before the default is replaced, which keeps the divisions by
        // boardSize below away from zero. A null size was already reported by Point, hence the
        // separate else-if.
        if (auto size = Point(reader, *it, "boardSize", {}); size && size->x > 0 && size->y > 0)
            t.boardSize = *size;
        else if (size)
            reader.Fail("boardSize", "must be above 0 both ways");
    }
    const int maskWidth = reader.Optional<int>(root, "maskWidth", static_cast<int>(t.maskSize.x));
    // The height follows the board's shape: 512 * 1.4 / 3.2 gives 224. It is held to at least 16,
    // so a width of 16 on that board gives 16 and not 7.
    if (maskWidth >= 16 && maskWidth <= 2048)
        t.maskSize = {static_cast<float>(maskWidth),
                      std::max(16.0f, std::round(maskWidth * t.boardSize.y / t.boardSize.x))};
    else
        reader.Fail("maskWidth", "must be from 16 to 2048");
    t.dusterRadius = Positive(reader, root, "dusterRadius", t.dusterRadius);
    const float aspect = t.boardSize.x / t.boardSize.y;

    std::set<std::string> ids;
    const engine::Json& writings = reader.RequireArray(root, "writings");
    for (std::size_t i = 0; writings.is_array() && i < writings.size(); ++i) {
        const engine::Json& w = writings[i];
        const std::string ctx = "writings[" + std::to_string(i) + "]";
        auto writing = std::make_shared<BoardWriting>();
        writing->id = reader.Require<std::string>(w, "id", ctx);
        if (writing->id.empty())
            reader.Fail("id", "must not be empty", ctx);
        else if (!ids.insert(writing->id).second)
            reader.Fail("id", "repeats '" + writing->id + "'", ctx);
        writing->board = Colour(reader, w, "board", "#2F4F3E", ctx);
        writing->chalk = Colour(reader, w, "chalk", "#F4F1E6", ctx);
        // Used for all text strokes of this writing, and as the fallback width for its lines.
        const float chalkWidth = Positive(reader, w, "chalkWidth", 0.008f, ctx);
        if (auto it = w.find("text"); it != w.end()) {
            if (!it->is_array()) reader.Fail("text", "must be a list", ctx);
            for (std::size_t k = 0; it->is_array() && k < it->size(); ++k) {
                const std::string lctx = ctx + ".text[" + std::to_string(k) + "]";
                const std::string line = reader.Require<std::string>((*it)[k], "line", lctx);
                const float height = Positive(reader, (*it)[k], "height", 0.15f, lctx);
                // Each unknown character is reported, yet the line is still written, with a gap in
                // its place.
                for (char c : line)
                    if (!ChalkFont::Knows(c))
                        reader.Fail("line", std::string("has no chalk letter for '") + c + "'", lctx);
                auto at = (*it)[k].find("at");
                std::optional<engine::Vector2> origin;
                if (at == (*it)[k].end())
                    reader.Fail("at", "is missing", lctx);
                else
                    origin = UvPoint(reader, *at, "at", lctx);
                // Without a valid origin the line can't be placed, so it adds no strokes and the
                // next one is read.
                if (!origin) continue;
                // Only the right and top edges need a test, since UvPoint has bounded the origin
                // and glyphs extend right and up from it. On a 3.2 by 1.4 board "HI" at height
                // 0.15 is about 0.104 wide, so starting at x = 0.9 it reaches 1.004 and is
                // reported.
                if (origin->x + ChalkFont::Width(line, height, aspect) > 1 || origin->y + height > 1)
                    reader.Fail("line", "runs off the board", lctx);
                for (auto& poly : ChalkFont::Write(line, *origin, height, aspect))
                    writing->strokes.push_back({std::move(poly), chalkWidth});
            }
        }
        if (auto it = w.find("lines"); it != w.end()) {
            if (!it->is_array()) reader.Fail("lines", "must be a list", ctx);
            for (std::size_t k = 0; it->is_array() && k < it->size(); ++k) {
                const std::string lctx = ctx + ".lines[" + std::to_string(k) + "]";
                const engine::Json& points = reader.RequireArray((*it)[k], "points", lctx);
                BoardWriting::Stroke stroke;
                stroke.width = Positive(reader, (*it)[k], "width", chalkWidth, lctx);
                // Bad points are reported and dropped one by one; the stroke survives as long as
                // one point is left.
                for (std::size_t p = 0; points.is_array() && p < points.size(); ++p)
                    if (auto uv = UvPoint(reader, points[p], "points[" + std::to_string(p) + "]", lctx))
                        stroke.points.push_back(*uv);
                if (stroke.points.empty())
                    reader.Fail("points", "must hold at least one point", lctx);
                else
                    writing->strokes.push_back(std::move(stroke));
            }
        }
        // A writing without strokes is left out, so positions in t.writings can differ from those
        // in the file. Look writings up by id, not by file index.
        if (writing->strokes.empty())
            reader.Fail("text", "the board has no writing (give text or lines)", ctx);
        else
            t.writings.push_back(std::move(writing));
    }
    if (writings.is_array() && writings.empty()) reader.Fail("writings", "must list at least one writing");
    return Finish(std::move(t), reader);
}

namespace {
template <class FromJson>
engine::DataFileLoader ChoreFile(const char* path, const char* owner, FromJson fromJson) {
    return {path, owner,
            engine::JsonFileCheck([fromJson](const engine::Json& root, const std::string& fileName) {
                // FromJson looks fields up by name, so another kind of root is turned away here,
                // as LoadWith does by asking for JsonRoot::Object.
                if (!root.is_object())
                    return std::vector<std::string>{fileName + ": the top level must be an object"};
                return fromJson(root, fileName).errors;
            })};
}
// These constants exist for their constructors, which register the files during static
// initialisation; no other code here refers to them.
const engine::DataFileLoaders::Registrar kSharpenFile(ChoreFile(ChoreTuning::kSharpenPath, "SharpenThePencil",
                                                                ChoreTuning::SharpenFromJson));
const engine::DataFileLoaders::Registrar kRefillFile(ChoreFile(ChoreTuning::kRefillPath, "RefillInk",
                                                               ChoreTuning::RefillFromJson));
const engine::DataFileLoaders::Registrar kBoardFile(ChoreFile(ChoreTuning::kBoardPath, "CleanTheBoard",
                                                              ChoreTuning::BoardFromJson));
} // namespace
