#include "hopper/Data/SaveFileReader.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using engine::Json;
using Hopper::Data::SaveFileReader;

// Keeps what the reader hands over, as the save manager does: by slot, the
// last one winning, all of it void when a Saves starts again.
class Collector final : public SaveFileReader::Listener {
public:
    void SavesStart() override { entries.clear(); }
    void Entry(std::size_t slot, const Json& entry) override { entries[slot] = entry; }
    std::map<std::size_t, Json> entries;
};

// Random JSON text, written by hand so that members can repeat (a tree never
// writes them twice): keys come from a small set holding the document's own
// member names and the wanted ids, so they meet at every depth.
class TextMaker {
public:
    explicit TextMaker(unsigned seed) : rng_(seed) {}

    std::string Document() {
        if (Pick(8) == 0) return Value(2); // now and then a document that is no object
        std::string text = "{";
        const int members = Pick(5);
        for (int i = 0; i < members; ++i) {
            if (i) text += ",";
            static const char* kTop[] = {"Saves", "Version", "Other", "Saves"};
            const std::string key = kTop[Pick(4)];
            text += "\"" + key + "\":";
            text += key == "Saves" && Pick(5) != 0 ? SavesObject() : Value(3);
        }
        return text + "}";
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string Key() {
        static const char* kKeys[] = {"a", "b", "c", "gone", "Saves", "Version", "$type", "value", "b"};
        return kKeys[Pick(9)];
    }

    std::string SavesObject() {
        std::string text = "{";
        const int members = Pick(6);
        for (int i = 0; i < members; ++i)
            text += std::string(i ? "," : "") + "\"" + Key() + "\":" + Value(3);
        return text + "}";
    }

    std::string Value(int depth) {
        switch (depth > 0 ? Pick(9) : Pick(6)) {
        case 0:
            return "null";
        case 1:
            return Pick(2) ? "true" : "false";
        case 2:
            return std::to_string(Pick(2000) - 1000);
        case 3:
            return std::to_string(Pick(100)) + ".25e" + std::to_string(Pick(5));
        case 4:
            return "\"s" + std::to_string(Pick(10)) + "\"";
        case 5:
            return "18446744073709551615";
        case 6:
        case 7: {
            std::string text = "{";
            const int members = Pick(4);
            for (int i = 0; i < members; ++i)
                text += std::string(i ? "," : "") + "\"" + Key() + "\":" + Value(depth - 1);
            return text + "}";
        }
        default: {
            std::string text = "[";
            const int elements = Pick(4);
            for (int i = 0; i < elements; ++i)
                text += std::string(i ? "," : "") + Value(depth - 1);
            return text + "]";
        }
        }
    }

    std::mt19937 rng_;
};

// The reader sees what a parsed tree holds, for every document; it fails
// exactly where the parser does. Ids are wanted in sorted order ("a" < "b" <
// "c"), and the documents list them in any order, repeated or not at all.
TEST(SaveFileReaderTest, SeesWhatTheParsedTreeHolds) {
    const std::vector<std::string> ids{"a", "b", "c"};
    const std::unordered_map<std::string, std::size_t> slotOf{{"a", 0}, {"b", 1}, {"c", 2}};
    TextMaker maker(20261225);
    int objects = 0, failures = 0, entries = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = maker.Document();
        if (i % 7 == 3) text.resize(text.size() * 2 / 3); // cut short
        SCOPED_TRACE(text);
        Collector collector;
        SaveFileReader reader(ids, slotOf, collector);
        const bool read = reader.Read(text);
        Json tree;
        bool parsed = true;
        try {
            tree = Json::parse(text);
        } catch (const std::exception&) {
            parsed = false;
        }
        ASSERT_EQ(read, parsed);
        if (!parsed) {
            ++failures;
            continue;
        }
        ASSERT_EQ(reader.isObject(), tree.is_object());
        if (!tree.is_object()) continue;
        ++objects;
        auto version = tree.find("Version");
        ASSERT_EQ(reader.version() != nullptr, version != tree.end());
        if (reader.version()) {
            EXPECT_EQ(*reader.version(), *version);
        }
        auto saves = tree.find("Saves");
        ASSERT_EQ(reader.hasSaves(), saves != tree.end());
        if (saves == tree.end()) continue;
        ASSERT_EQ(reader.savesIsObject(), saves->is_object());
        if (!saves->is_object()) continue;
        std::map<std::size_t, Json> expected;
        for (std::size_t slot = 0; slot < ids.size(); ++slot)
            if (auto it = saves->find(ids[slot]); it != saves->end()) expected[slot] = *it;
        EXPECT_EQ(collector.entries, expected);
        entries += static_cast<int>(expected.size());
    }
    // The documents really covered each case.
    EXPECT_GT(objects, 1000);
    EXPECT_GT(failures, 300);
    EXPECT_GT(entries, 1000);
}

} // namespace
