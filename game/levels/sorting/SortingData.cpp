/*
 * Turns the JSON of the sorting levels into lists of holders, shelves and instruments, collecting
 * error texts beside the data instead of stopping at the first one. A Load call goes through
 * LoadFile, which reads the asset, hands its root to the matching FromJson function and logs the
 * errors that come back. Holders and shelves are read by ReadEntries with a lambda per entry and
 * then thinned of duplicates, while instruments are plain ids checked in one loop. A result can
 * hold usable data and errors together, so a false ok() does not mean that the data is empty.
 */
#include "game/levels/sorting/SortingData.h"

#include "engine/core/Log.h"
#include "engine/serialization/HexColour.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"

#include <algorithm>
#include <functional>

namespace {

// Empty text skips the parse and leaves the colour white. Text that does not parse is reported on
// the caller's reader, and that failure makes ReadEntries leave the whole entry out.
engine::Color ReadColour(engine::JsonReader& reader, const engine::Json& obj, const std::string& ctx) {
    engine::Color colour = engine::Color::White();
    const std::string text = reader.Require<std::string>(obj, "colour", ctx);
    if (!text.empty() && !engine::ParseHexColour(text, colour))
        reader.Fail("colour", "is not #RRGGBB: '" + text + "'", ctx);
    return colour;
}

// Capacity and pre-fill range: capacity at least 1, 0 <= min < max <= capacity + 1.
void CheckFill(engine::JsonReader& reader, const std::string& ctx, const char* capField, int cap,
               const char* minField, int min, const char* maxField, int max) {
    // The tests are independent, so one entry can collect several errors: capacity 0 with min 2
    // and max 2 is reported for the capacity, for a max not above min, and for a max above 0 + 1.
    if (cap < 1) reader.Fail(capField, "must be at least 1", ctx);
    if (min < 0) reader.Fail(minField, "must not be negative", ctx);
    if (max <= min)
        reader.Fail(maxField, "must be above " + std::string(minField) + " (the upper bound is excluded)",
                    ctx);
    // The + 1 lets a holder start full: with a capacity of 5, a max of 6 allows at most 5 pieces,
    // while 7 would allow 6 pieces in 5 places.
    if (max > cap + 1) reader.Fail(maxField, "must be at most " + std::string(capField) + " + 1", ctx);
}

// The member pointer selects the vector to fill, which lets holders and shelves share this loop.
// The read callback must return an entry even after an error, since the state of the reader, not
// the returned value, decides whether the entry is kept.
template <class T, class Entry>
SortingDataResult<T>
ReadEntries(const engine::Json& root, const std::string& file, const char* listField,
            std::vector<Entry> T::*list,
            const std::function<Entry(engine::JsonReader&, const engine::Json&, const std::string&)>& read) {
    SortingDataResult<T> result;
    engine::JsonReader top(file);
    const engine::Json& entries = top.RequireArray(root, listField);
    result.errors = top.errors();
    // A value that is not an array must not be indexed as one; the errors of the lookup were
    // copied just above and survive the skipped loop.
    if (entries.is_array())
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // One reader per entry, so one bad entry is left out alone.
            engine::JsonReader reader(file);
            // Counts places in the file from 0, so the third holder is reported as holders[2] even
            // when an earlier one was left out.
            const std::string ctx = std::string(listField) + "[" + std::to_string(i) + "]";
            Entry entry = read(reader, entries[i], ctx);
            if (reader.ok()) (result.data.*list).push_back(std::move(entry));
            result.errors.insert(result.errors.end(), reader.errors().begin(), reader.errors().end());
        }
    // An authored empty array is an error of its own. If entries were read and rejected, their
    // errors already explain the empty list.
    if ((result.data.*list).empty() && result.errors.empty()) {
        engine::JsonReader reader(file);
        reader.Fail(listField, "must not be empty");
        result.errors = reader.errors();
    }
    return result;
}

// The parse callback runs before this returns, so it may hold references to the caller's
// arguments. If the asset does not load, parse is not called and the result keeps default data
// with the one load error.
template <class T>
SortingDataResult<T> LoadFile(const std::string& path,
                              const std::function<SortingDataResult<T>(const engine::Json&)>& parse) {
    std::string error;
    const std::optional<engine::Json> root = engine::JsonAsset::Load(path, error, engine::JsonRoot::Object);
    SortingDataResult<T> result;
    if (root)
        result = parse(*root);
    else
        result.errors.push_back(error);
    // Placed after both branches so that load errors and parse errors are logged alike; a direct
    // call of a FromJson function does not pass through here.
    for (const std::string& e : result.errors)
        engine::Log::Error(e);
    return result;
}

} // namespace

SortingDataResult<PencilTableData> SortingDataLoader::PencilsFromJson(const engine::Json& root,
                                                                      const std::string& file) {
    auto result = ReadEntries<PencilTableData, HolderData>(
        root, file, "holders", &PencilTableData::holders,
        [](engine::JsonReader& reader, const engine::Json& e, const std::string& ctx) {
            HolderData h;
            const std::string type = reader.Require<std::string>(e, "type", ctx);
            if (auto t = PencilTypeFromName(type))
                h.type = *t;
            else if (!type.empty())
                reader.Fail("type", "is not a pencil colour: '" + type + "'", ctx);
            h.colour = ReadColour(reader, e, ctx);
            h.maxPencils = reader.Require<int>(e, "maxPencils", ctx);
            h.minPencilsAlreadyPlaced = reader.Require<int>(e, "minPencilsAlreadyPlaced", ctx);
            h.maxPencilsAlreadyPlaced = reader.Require<int>(e, "maxPencilsAlreadyPlaced", ctx);
            CheckFill(reader, ctx, "maxPencils", h.maxPencils, "minPencilsAlreadyPlaced",
                      h.minPencilsAlreadyPlaced, "maxPencilsAlreadyPlaced", h.maxPencilsAlreadyPlaced);
            h.holderRadius = reader.Require<float>(e, "holderRadius", ctx);
            // The negated test also rejects NaN, which would slip through a plain "<= 0".
            if (!(h.holderRadius > 0)) reader.Fail("holderRadius", "must be above 0", ctx);
            return h;
        });
    // Two holders of one colour would leave one of them unreachable for the drops.
    auto& holders = result.data.holders;
    // The first holder of a colour stays and later ones go. After an erase, i-- undoes the loop's
    // ++i, so the entry that moved into the gap is checked too: for Red, Green, Red, Blue the
    // second Red goes at i = 2, and the next pass looks at Blue, again at i = 2. As i starts at 1,
    // the decrement cannot wrap below 0.
    for (std::size_t i = 1; i < holders.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (holders[i].type == holders[j].type) {
                engine::JsonReader reader(file);
                reader.Fail("type", "repeats colour " + std::string(ToString(holders[i].type)),
                            "holders[" + std::to_string(i) + "]");
                result.errors.insert(result.errors.end(), reader.errors().begin(), reader.errors().end());
                holders.erase(holders.begin() + static_cast<long>(i--));
                break;
            }
    return result;
}

SortingDataResult<PencilTableData> SortingDataLoader::LoadPencils(const std::string& path) {
    return LoadFile<PencilTableData>(path,
                                     [&](const engine::Json& root) { return PencilsFromJson(root, path); });
}

SortingDataResult<BookcaseData> SortingDataLoader::BooksFromJson(const engine::Json& root,
                                                                 const std::string& file) {
    auto result = ReadEntries<BookcaseData, ShelfData>(
        root, file, "shelves", &BookcaseData::shelves,
        [](engine::JsonReader& reader, const engine::Json& e, const std::string& ctx) {
            ShelfData s;
            // Subject and genre may be left out. The fallback names go through the same lookup as
            // authored ones, so they must stay valid names or shelves without the field would be
            // rejected.
            const std::string subject = reader.Optional<std::string>(e, "subject", "GeneralKnowledge", ctx);
            if (auto t = SubjectTypeFromName(subject))
                s.subject = *t;
            else
                reader.Fail("subject", "is not a subject: '" + subject + "'", ctx);
            const std::string genre = reader.Optional<std::string>(e, "genre", "None", ctx);
            if (auto g = BookGenreFromName(genre))
                s.genre = *g;
            else
                reader.Fail("genre", "is not a genre: '" + genre + "'", ctx);
            s.label = reader.Require<std::string>(e, "label", ctx);
            if (s.label.empty()) reader.Fail("label", "must not be empty", ctx);
            s.colour = ReadColour(reader, e, ctx);
            s.maxBooks = reader.Require<int>(e, "maxBooks", ctx);
            s.minBooksAlreadyPlaced = reader.Require<int>(e, "minBooksAlreadyPlaced", ctx);
            s.maxBooksAlreadyPlaced = reader.Require<int>(e, "maxBooksAlreadyPlaced", ctx);
            CheckFill(reader, ctx, "maxBooks", s.maxBooks, "minBooksAlreadyPlaced", s.minBooksAlreadyPlaced,
                      "maxBooksAlreadyPlaced", s.maxBooksAlreadyPlaced);
            s.bookHeight = reader.Require<float>(e, "bookHeight", ctx);
            if (!(s.bookHeight > 0)) reader.Fail("bookHeight", "must be above 0", ctx);
            return s;
        });
    auto& shelves = result.data.shelves;
    // Subject and genre together are the key, so shelves of one subject may coexist if their
    // genres differ. Of several entries that leave out both fields, just the first stays. The i--
    // keeps the scan from skipping an entry, as for the holders.
    for (std::size_t i = 1; i < shelves.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (shelves[i].subject == shelves[j].subject && shelves[i].genre == shelves[j].genre) {
                engine::JsonReader reader(file);
                reader.Fail("subject", "repeats the section of shelves[" + std::to_string(j) + "]",
                            "shelves[" + std::to_string(i) + "]");
                result.errors.insert(result.errors.end(), reader.errors().begin(), reader.errors().end());
                shelves.erase(shelves.begin() + static_cast<long>(i--));
                break;
            }
    return result;
}

SortingDataResult<BookcaseData> SortingDataLoader::LoadBooks(const std::string& path) {
    return LoadFile<BookcaseData>(path, [&](const engine::Json& root) { return BooksFromJson(root, path); });
}

// One reader serves the whole list, because the result is built id by id: a bad id is reported and
// skipped, and the accepted ones keep their file order.
SortingDataResult<GeometryBoxData>
SortingDataLoader::GeometryFromJson(const engine::Json& root, const std::string& file,
                                    const std::vector<std::string>& known) {
    SortingDataResult<GeometryBoxData> result;
    engine::JsonReader reader(file);
    const auto items = reader.Require<std::vector<std::string>>(root, "items");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string ctx = "items[" + std::to_string(i) + "]";
        const std::string& id = items[i];
        // With ruler and compass known, the items ruler, ruler, saw give a list of one ruler, a
        // repeat error for items[1] and an unknown error for items[2]. The unknown test comes
        // first, so an unknown id listed twice is called unknown both times.
        if (std::find(known.begin(), known.end(), id) == known.end())
            reader.Fail(ctx, "is not an instrument: '" + id + "'");
        else if (std::find(result.data.items.begin(), result.data.items.end(), id) != result.data.items.end())
            reader.Fail(ctx, "repeats '" + id + "' (one slot per instrument)");
        else
            result.data.items.push_back(id);
    }
    // Tested last and just on a clean reader, so a list emptied by rejected ids does not get a
    // second error that hides the real cause.
    if (reader.ok() && result.data.items.empty()) reader.Fail("items", "must not be empty");
    result.errors = reader.errors();
    return result;
}

SortingDataResult<GeometryBoxData> SortingDataLoader::LoadGeometry(const std::string& path,
                                                                   const std::vector<std::string>& known) {
    return LoadFile<GeometryBoxData>(
        path, [&](const engine::Json& root) { return GeometryFromJson(root, path, known); });
}
