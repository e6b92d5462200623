/*
 * Follows JSON between disk and typed values: reading fields with errors that name file and field,
 * loading assets below a root folder, replacing files in one step, and storing values of mixed
 * types with a type name. Failures come back as a result plus a message, not as exceptions, so the
 * tests compare message texts as closely as results. Changing the wording of an error therefore
 * breaks tests here. Files are written to folders supplied by the test support code.
 */
#include "engine/core/Resources.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonFile.h"
#include "engine/serialization/JsonReader.h"
#include "engine/serialization/TypeRegistry.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

using engine::Json;

// The read error is dropped, so a failed read shows up only in the caller's comparison of the
// text.
std::string ReadAll(const std::string& path) {
    std::string text, error;
    engine::JsonFile::ReadText(path, text, error);
    return text;
}

class SerializationTest : public sdtest::EngineTest {};

// --- JsonReader -----------------------------------------------------------

struct FieldCase {
    const char* json;
    // Selects which Require<T> is called. A word the test does not know would call none of them
    // and leave the reader without errors.
    const char* type;
    const char* expected; // the message, or "" for success
};

class JsonReaderFieldTest : public SerializationTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(JsonReaderFieldTest, ReportsFileAndField) {
    const FieldCase& c = GetParam();
    engine::JsonReader reader("tuning.json");
    const Json obj = Json::parse(c.json);
    // Made a std::string because == on two char pointers would compare addresses.
    const std::string type = c.type;
    if (type == "int") reader.Require<int>(obj, "x");
    if (type == "float") reader.Require<float>(obj, "x");
    if (type == "bool") reader.Require<bool>(obj, "x");
    if (type == "string") reader.Require<std::string>(obj, "x");
    if (type == "ints") reader.Require<std::vector<int>>(obj, "x");
    if (std::string(c.expected).empty()) {
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(reader.ok()) << reader.errors().front();
    } else {
        // ASSERT stops the test here, before the index below could reach into an empty list.
        ASSERT_EQ(reader.errors().size(), 1u);
        EXPECT_EQ(reader.errors()[0], c.expected);
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, c.expected));
    }
}

// The numeric cases mark the limits: 3000000000 is above the int maximum of 2147483647, 1e39 is
// above the float maximum of about 3.4e38, and 2.5 is not cut down to an int. A null value counts
// as the wrong type, not as a missing field.
INSTANTIATE_TEST_SUITE_P(
    Fields, JsonReaderFieldTest,
    ::testing::Values(
        FieldCase{R"({"x": 2})", "int", ""}, FieldCase{R"({"x": 2.5})", "float", ""},
        FieldCase{R"({"x": "a"})", "float", "tuning.json: field 'x' must be a number"},
        FieldCase{R"({})", "float", "tuning.json: field 'x' is missing"},
        FieldCase{R"({"x": 2.5})", "int", "tuning.json: field 'x' must be an integer"},
        FieldCase{R"({"x": 3000000000})", "int", "tuning.json: field 'x' must be an integer"},
        FieldCase{R"({"x": 1e39})", "float", "tuning.json: field 'x' must be a number"},
        FieldCase{R"({"x": 1})", "bool", "tuning.json: field 'x' must be a boolean"},
        FieldCase{R"({"x": null})", "string", "tuning.json: field 'x' must be a string"},
        FieldCase{R"({"x": [1, 2]})", "ints", ""},
        FieldCase{R"({"x": [1, "b"]})", "ints", "tuning.json: field 'x' must be a list of integers"},
        FieldCase{R"([1])", "int", "tuning.json: field 'x' is missing (its parent is not an object)"}));

TEST_F(SerializationTest, ReaderNamesNestedFieldsAndKeepsFallbacks) {
    engine::JsonReader reader("days.json");
    const Json root = Json::parse(R"({"days": [{"name": "Mon"}, {"name": 5, "speed": "fast"}]})");
    const Json& days = reader.RequireArray(root, "days");
    // The last argument is the path of the parent, which the reader puts in front of the field
    // name in its messages.
    EXPECT_EQ(reader.Require<std::string>(days[0], "name", "days[0]"), "Mon");
    // A required field of the wrong type gives an empty value and an error, so reading can go on
    // and collect further faults.
    EXPECT_EQ(reader.Require<std::string>(days[1], "name", "days[1]"), "");
    // An absent optional field is no fault and gives the fallback silently; the next line has a
    // value of the wrong type, which gives the fallback too but is reported.
    EXPECT_FLOAT_EQ(reader.Optional<float>(days[0], "speed", 1.5f, "days[0]"), 1.5f);
    EXPECT_FLOAT_EQ(reader.Optional<float>(days[1], "speed", 1.5f, "days[1]"), 1.5f);
    ASSERT_EQ(reader.errors().size(), 2u);
    EXPECT_EQ(reader.errors()[0], "days.json: field 'days[1].name' must be a string");
    EXPECT_EQ(reader.errors()[1], "days.json: field 'days[1].speed' must be a number");
}

TEST_F(SerializationTest, CountsBelowOneFallBackAndAreReported) {
    engine::JsonReader reader("days.json");
    const Json values = Json::parse(R"({"a": 3, "b": 0, "c": -2, "d": "x"})");
    EXPECT_EQ(reader.Count(values, "a", 4, "slot"), 3);
    // A missing count takes the fallback without an error, which is why five calls leave three
    // errors.
    EXPECT_EQ(reader.Count(values, "missing", 4, "slot"), 4);
    EXPECT_EQ(reader.Count(values, "b", 4, "slot"), 4);
    EXPECT_EQ(reader.Count(values, "c", 4, "slot"), 4);
    EXPECT_EQ(reader.Count(values, "d", 4, "slot"), 4);
    ASSERT_EQ(reader.errors().size(), 3u);
    EXPECT_EQ(reader.errors()[0], "days.json: field 'slot.b' must be at least 1");
    EXPECT_EQ(reader.errors()[2], "days.json: field 'slot.d' must be an integer");
}

TEST_F(SerializationTest, LoadNamesTheFileThatIsMissingOrBroken) {
    // The name given here does not appear in the messages checked below; Load reports the path it
    // was asked to read.
    engine::JsonReader reader("x");
    EXPECT_FALSE(engine::JsonReader::Load(dataDir / "absent.json", reader));
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before Load opens it.
    std::ofstream(dataDir / "broken.json") << R"({"a": )";
    EXPECT_FALSE(engine::JsonReader::Load(dataDir / "broken.json", reader));
    ASSERT_EQ(reader.errors().size(), 2u);
    EXPECT_NE(reader.errors()[0].find(dataDir / "absent.json"), std::string::npos);
    EXPECT_NE(reader.errors()[1].find((dataDir / "broken.json") + ": not valid JSON"), std::string::npos);
}

// --- JsonAsset ------------------------------------------------------------

struct AssetCase {
    const char* file; // written under the asset folder unless `text` is null
    const char* text; // null: the file does not exist
    engine::JsonRoot root;
    const char* expected; // the error, or "" when the document loads
};

class JsonAssetTest : public SerializationTest, public ::testing::WithParamInterface<AssetCase> {
protected:
    // The resource root is shared by the whole process. The old value is stored by the initializer
    // list, before the body replaces it.
    JsonAssetTest() : savedRoot(engine::Resources::root()) { engine::Resources::SetRoot(assets.path()); }
    // Runs before the members are destroyed, so the root no longer points at the temporary folder
    // when that object goes away.
    ~JsonAssetTest() override { engine::Resources::SetRoot(savedRoot); }

    sdtest::TempDir assets;
    std::string savedRoot;
};

TEST_P(JsonAssetTest, LoadsOrNamesTheFileAndTheFault) {
    const AssetCase& c = GetParam();
    // An empty text still creates a file, of zero length; a null text creates none. The two lead
    // to different errors.
    if (c.text) std::ofstream(assets / c.file) << c.text;
    std::string error;
    const std::optional<Json> doc = engine::JsonAsset::Load(c.file, error, c.root);
    if (*c.expected == '\0') {
        ASSERT_TRUE(doc) << error;
        EXPECT_EQ(*doc, Json::parse(c.text));
        EXPECT_EQ(error, "");
    } else {
        EXPECT_FALSE(doc);
        // rfind with position 0 tests for a prefix, so the parser may add details such as the byte
        // number after the expected part.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

// The root argument decides the outcome for the same text: "[1, 2]" is refused when an object is
// asked for and loads when a list is. Any accepts even a bare number. A path that climbs out of
// the folder is reported like an unreadable file.
INSTANTIATE_TEST_SUITE_P(
    Files, JsonAssetTest,
    ::testing::Values(AssetCase{"absent.json", nullptr, engine::JsonRoot::Any, "absent.json: cannot be read"},
                      AssetCase{"../up.json", nullptr, engine::JsonRoot::Any, "../up.json: cannot be read"},
                      AssetCase{"broken.json", R"({"a": )", engine::JsonRoot::Any,
                                "broken.json: not valid JSON at byte "},
                      AssetCase{"empty.json", "", engine::JsonRoot::Object, "empty.json: not valid JSON"},
                      AssetCase{"list.json", "[1, 2]", engine::JsonRoot::Object,
                                "list.json: the top level must be an object"},
                      AssetCase{"object.json", R"({"a": 1})", engine::JsonRoot::Array,
                                "object.json: the top level must be a list"},
                      AssetCase{"good.json", R"({"days": [{"n": 1}]})", engine::JsonRoot::Object, ""},
                      AssetCase{"list.json", "[1, 2]", engine::JsonRoot::Array, ""},
                      AssetCase{"number.json", "7", engine::JsonRoot::Any, ""}));

// --- AtomicFile -----------------------------------------------------------

TEST_F(SerializationTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    const std::string path = dataDir / "file.json";
    // The first content is much longer than the second, so any rest of the old file would show
    // behind "short".
    ASSERT_TRUE(engine::AtomicFile::Write(path, std::string(10000, 'a')));
    ASSERT_TRUE(engine::AtomicFile::Write(path, "short"));
    EXPECT_EQ(ReadAll(path), "short");
    EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::TemporaryPathFor(path)));
}

TEST_F(SerializationTest, FailedAtomicWriteReportsAndKeepsTheTarget) {
    const std::string path = dataDir / "file.json";
    ASSERT_TRUE(engine::AtomicFile::Write(path, "old"));
    // A directory where the temporary must go: creating it fails.
    std::filesystem::create_directory(engine::AtomicFile::TemporaryPathFor(path));
    std::string error;
    EXPECT_FALSE(engine::AtomicFile::Write(path, "new", &error));
    // The message names the temporary file, since that is the one that could not be created.
    EXPECT_NE(error.find("file.json.tmp"), std::string::npos) << error;
    // The target is untouched because the new text goes to the temporary file first.
    EXPECT_EQ(ReadAll(path), "old");
    // Missing parent folders are not created; the write fails.
    EXPECT_FALSE(engine::AtomicFile::Write(dataDir / "no/such/folder/file.json", "x", &error));
}

// --- TypeRegistry ---------------------------------------------------------

TEST_F(SerializationTest, TypedValuesRoundTripThroughText) {
    engine::TypeRegistry types;
    // Edge values for the printed form: negative zero, a fraction with no exact decimal, and the
    // largest, smallest normal and smallest subnormal floats. Printing too few digits would change
    // some of them.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min()};
    // std::any keeps the exact type of each literal, so 0 is stored as an int and 1e300 as a
    // double.
    std::vector<std::any> values = {true,
                                    false,
                                    0,
                                    std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max(),
                                    std::string("Ünïcødé ✓"),
                                    1e300};
    for (float f : floats)
        values.emplace_back(f);
    for (const std::any& value : values) {
        Json written;
        std::string why;
        ASSERT_TRUE(types.Write(value, written, why)) << why;
        // Going through text, not just the Json object, also tests the number formatting and the
        // non-ASCII string.
        const Json reparsed = Json::parse(engine::JsonFile::Dump(written));
        std::any back;
        ASSERT_TRUE(types.Read(reparsed, back, why)) << why << " " << reparsed.dump();
        // Must hold before the casts below, because any_cast by value throws when the type
        // differs.
        ASSERT_EQ(back.type(), value.type()) << reparsed.dump();
        // The pointer form of any_cast gives null for another type, so a value enters at most one
        // of these branches.
        if (auto* f = std::any_cast<float>(&value)) {
            // -0.0f == 0.0f is true, so the sign has to be compared separately.
            EXPECT_EQ(std::signbit(*f), std::signbit(std::any_cast<float>(back)));
            EXPECT_EQ(*f, std::any_cast<float>(back));
        }
        if (auto* i = std::any_cast<int>(&value)) {
            EXPECT_EQ(*i, std::any_cast<int>(back));
        }
        if (auto* s = std::any_cast<std::string>(&value)) {
            EXPECT_EQ(*s, std::any_cast<std::string>(back));
        }
    }
    Json written;
    std::string why;
    ASSERT_TRUE(types.Write(std::any(3), written, why));
    // Pins the stored form, which existing files depend on: a type name and the value side by
    // side.
    EXPECT_EQ(written, Json::parse(R"({"$type": "Int", "value": 3})"));
}

TEST_F(SerializationTest, NonFiniteFloatsAreRefused) {
    engine::TypeRegistry types;
    // JSON has no notation for NaN or infinity, so these must fail on writing, with a reason.
    for (std::any v :
         {std::any(std::numeric_limits<float>::quiet_NaN()), std::any(std::numeric_limits<float>::infinity()),
          std::any(-std::numeric_limits<double>::infinity())}) {
        Json out;
        std::string why;
        EXPECT_FALSE(types.Write(v, out, why));
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(SerializationTest, MalformedRecordsAreRefusedWithAReason) {
    engine::TypeRegistry types;
    // The second text is a fragment looked for inside the message. 4294967296 is 2 to the power
    // 32, which would become 0 if it were cut to 32 bits, so it has to be refused. A null value is
    // treated like an absent one.
    const std::pair<const char*, const char*> cases[] = {
        {R"(3)", "not an object"},
        {R"({"value": 3})", "no \"$type\""},
        {R"({"$type": "Int"})", "no value"},
        {R"({"$type": "Int", "value": null})", "no value"},
        {R"({"$type": "Gold", "value": 3})", "\"Gold\" is unknown"},
        {R"({"$type": "Int", "value": "3"})", "\"Int\": the value must be an integer"},
        {R"({"$type": "Int", "value": 4294967296})", "\"Int\": the value must be an integer"},
        {R"({"$type": "Float", "value": 1e39})", "\"Float\": the value must be a number"},
        {R"({"$type": "Bool", "value": 0})", "\"Bool\": the value must be a boolean"},
    };
    for (const auto& [text, reason] : cases) {
        std::any out;
        std::string why;
        EXPECT_FALSE(types.Read(Json::parse(text), out, why)) << text;
        EXPECT_NE(why.find(reason), std::string::npos) << text << " -> " << why;
    }
}

TEST_F(SerializationTest, UnregisteredTypesAreNamedNotWritten) {
    engine::TypeRegistry types;
    // A type local to this test, so no registration for it can exist.
    struct Custom {};
    Json out;
    std::string why;
    EXPECT_FALSE(types.Write(std::any(Custom{}), out, why));
    // Naming does not fail for an unknown type; it gives a placeholder that can be put into a
    // message.
    EXPECT_EQ(types.NameOf(std::any(Custom{})), "<unregistered C++ type>");
    EXPECT_EQ(types.NameOf(std::any(2.0f)), "Float");
}

} // namespace
