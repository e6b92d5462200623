// The remote settings' file (the remote key of each field, the ranges of its
// numbers, the build settings) is checked with the game's other data files:
// the shipped one reads clean, and a broken one gets a message naming the
// file and the field.
#include "engine/core/Resources.h"
#include "engine/serialization/DataFileLoaders.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

constexpr const char* kPath = "services/remote_config.json";

// Gives null when no loader is registered for the path, so the tests assert on it before using it.
const engine::DataFileLoader* Loader() {
    for (const engine::DataFileLoader& loader : engine::DataFileLoaders::All())
        if (loader.path == kPath) return &loader;
    return nullptr;
}

// Parsing runs with exceptions off: a missing file gives a null value and unreadable text a
// discarded one. Neither is an object, so the caller's is_object check stops the test before any
// case edits the data.
nlohmann::json Shipped() {
    const auto text = engine::Resources::LoadText(kPath);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

TEST(RemoteConfigFile, IsRegisteredAndTheShippedFileReadsClean) {
    const engine::DataFileLoader* loader = Loader();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->owner, "") << "shared by the whole game";
    // Drops results remembered from earlier checks, so the file is judged afresh here.
    engine::DataFileLoaders::ForgetChecks();
    EXPECT_EQ(engine::DataFileLoaders::ProblemsOf(*loader), std::vector<std::string>{});
}

TEST(RemoteConfigFile, ABrokenFileGetsOneMessageNamingTheFileAndTheField) {
    const engine::DataFileLoader* loader = Loader();
    ASSERT_NE(loader, nullptr);
    const nlohmann::json shipped = Shipped();
    ASSERT_TRUE(shipped.is_object());
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Applies one change to a fresh copy of the shipped settings and returns the text. Since the
    // rest stays valid, a case can expect exactly one problem, and cases do not affect each other.
    auto with = [&](auto change) {
        nlohmann::json j = shipped;
        change(j);
        return j.dump();
    };
    const Case cases[] = {
        {"not JSON", "{\"keys\": ", "services/remote_config.json: not a JSON object"},
        {"a list", "[1, 2]", "services/remote_config.json: not a JSON object"},
        {"no keys", with([](nlohmann::json& j) { j.erase("keys"); }),
         "services/remote_config.json: keys: missing or not an object"},
        {"an empty key", with([](nlohmann::json& j) { j["keys"]["Rate_us_popup"] = ""; }),
         "services/remote_config.json: keys.Rate_us_popup: not a key text"},
        {"a key dropped", with([](nlohmann::json& j) { j["keys"].erase("schl_timerad"); }),
         "services/remote_config.json: keys.schl_timerad: missing"},
        {"an unknown field", with([](nlohmann::json& j) { j["keys"]["NoSuchField"] = "x"; }),
         "services/remote_config.json: keys.NoSuchField: no such field"},
        {"a range upside down", with([](nlohmann::json& j) {
             // Two numbers in braces become a JSON array, here [90, 10]. Its minimum is above its
             // maximum, so it is refused although the shape is right.
             j["ranges"]["Inter_timer_ad"] = {90, 10};
         }),
         "services/remote_config.json: ranges.Inter_timer_ad: expected [min, max]"},
        {"a range on a switch", with([](nlohmann::json& j) {
             // The range [0, 1] is in order, but Take_job is a true-or-false setting and takes no
             // range. It gets the same message as a malformed range.
             j["ranges"]["Take_job"] = {0, 1};
         }),
         "services/remote_config.json: ranges.Take_job: expected [min, max]"},
        {"a build number", with([](nlohmann::json& j) { j["build"]["clps_bnr_id"] = 7; }),
         "services/remote_config.json: build.clps_bnr_id: expected the text"},
    };
    for (const Case& c : cases) {
        // The loader checks the text it is handed, so the broken versions never have to be written
        // to disk. The path is passed along for use in the message.
        const std::vector<std::string> problems = loader->check(c.text, kPath);
        ASSERT_EQ(problems.size(), 1u) << c.what;
        // rfind with position 0 succeeds only at the start of the string, so this is a prefix
        // test. The loader may add details after the expected words.
        EXPECT_EQ(problems[0].rfind(c.message, 0), 0u) << c.what << ": " << problems[0];
    }
}

} // namespace
