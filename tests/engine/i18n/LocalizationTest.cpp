/*
 * Checks LocalizationManager and the Localize component against small JSON language files written
 * into temporary directories. Each file becomes a table from term to text, with "_name" giving the
 * display name and the file name giving the code. Lookups run against the current language, fill
 * in {[NAME]} parameters and fall back to the term itself, with one log line per language. The
 * manager is reached through static calls, so its loaded languages and current choice are shared
 * state that both fixtures set up again for themselves. Changing the language raises an event,
 * which the component uses to rewrite its Text.
 */
#include "engine/core/Resources.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Text.h"

#include "tests/support/EngineTest.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Loads an English and a German table before each test. The tables differ on purpose: "Hello" is
// only in en.json and "Größe" only in de.json, so tests can tell a missing term from a translated
// one.
class LocalizationTest : public sdtest::EngineTest {
protected:
    LocalizationTest() {
        Write("en.json", R"({"_name": "English", "Day": "Day {[DAY]}",
            "exams marked correctly.": "{[CORRECT]} exams marked correctly.", "Hello": "Hello"})");
        Write("de.json", R"({"_name": "Deutsch", "Day": "Tag {[DAY]}",
            "exams marked correctly.": "{[CORRECT]} Arbeiten richtig korrigiert.", "Größe": "Größe ✓"})");
        // LoadDirectory returns the number of languages it accepted, so 2 confirms that both files
        // parsed before a test body relies on them.
        EXPECT_EQ(LocalizationManager::LoadDirectory(dir.path()), 2);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before LoadDirectory reads it. Binary mode keeps the bytes exactly as given.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    sdtest::TempDir dir;
};

} // namespace

TEST_F(LocalizationTest, LanguagesByNameOrCodeWithEnglishFirst) {
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    EXPECT_EQ(LocalizationManager::GetAllLanguages(), (std::vector<std::string>{"Deutsch", "English"}));
    EXPECT_EQ(LocalizationManager::GetAllLanguagesCode(), (std::vector<std::string>{"de", "en"}));
    std::vector<std::string> changes;
    LocalizationManager::languageChanged().Add([&](const std::string& l) { changes.push_back(l); });
    // A language can be picked by code or by display name, and both resolve to the same entry.
    // "de" switches and raises the event with "Deutsch", while an unknown name returns false and
    // leaves the current language alone.
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("de"));
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("Deutsch")); // already: no event
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("Klingon"));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Deutsch");
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "de");
    EXPECT_EQ(changes, (std::vector<std::string>{"Deutsch"}));
    EXPECT_TRUE(log->Contains("unknown language 'Klingon'"));
    // "Größe" has no entry in en.json, so this also shows that lookups now use the German table.
    EXPECT_EQ(LocalizationManager::GetTranslation("Größe"), "Größe ✓") << "UTF-8 keys and values";
}

TEST_F(LocalizationTest, NamedParametersAreReplaced) {
    // Covers a repeated parameter, a parameter with no value (the placeholder stays in the text),
    // an unclosed placeholder and an empty text.
    const struct {
        const char* text;
        LocalizationParams params;
        const char* expected;
    } cases[] = {
        {"Day {[DAY]}", {{"DAY", "3"}}, "Day 3"},
        {"{[A]}{[A]} and {[B]}", {{"A", "x"}, {"B", "y"}}, "xx and y"},
        {"Day {[DAY]}", {}, "Day {[DAY]}"},
        {"{[A]}", {{"A", "{[B]}"}, {"B", "no"}}, "{[B]}"}, // values are not scanned again
        {"broken {[A", {{"A", "x"}}, "broken {[A"},
        {"", {{"A", "x"}}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizationManager::ApplyParameters(c.text, c.params), c.expected) << c.text;
    // The term itself has no placeholder; it comes from the English text found under that term, so
    // lookup has to run before the parameters are applied.
    EXPECT_EQ(LocalizationManager::GetTranslation("exams marked correctly.", {{"CORRECT", "4"}}),
              "4 exams marked correctly.");
}

TEST_F(LocalizationTest, MissingTermShowsItselfAndIsReportedOncePerLanguage) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LocalizationManager::GetTranslation("Is Sam Present?"), "Is Sam Present?");
    // Three lookups give a single log line, so a text refreshed many times does not flood the log.
    EXPECT_EQ(log->CountContaining("missing term 'Is Sam Present?'"), 1u);
    std::string out;
    EXPECT_FALSE(LocalizationManager::TryGetTranslation("Is Sam Present?", out));
    // "Hello" is known in English but not in German, so the switch turns it into a missing term
    // that gets its own report under Deutsch.
    LocalizationManager::SetCurrentLanguage("de");
    EXPECT_EQ(LocalizationManager::GetTranslation("Hello"), "Hello");
    EXPECT_EQ(LocalizationManager::GetTranslation("Hello"), "Hello");
    EXPECT_EQ(log->CountContaining("missing term 'Hello' in Deutsch"), 1u);
}

TEST_F(LocalizationTest, BadFilesAreReportedAndSkipped) {
    sdtest::TempDir other;
    // One value of the wrong type costs only that entry: "Day" is dropped, while "Hello" and the
    // language itself remain usable.
    std::ofstream(other / "fr.json") << R"({"_name": "Français", "Day": 5, "Hello": "Bonjour"})";
    std::ofstream(other / "xx.json") << "{ not json";
    // Valid JSON, but an array has no terms to map, so it is refused like the unparsable files.
    std::ofstream(other / "yy.json") << "[1, 2]";
    // An ordinary literal is used here because a raw string would store the \xff escape as text
    // instead of as the byte.
    std::ofstream(other / "zz.json") << "{\"k\": \"\xff\xfe\"}"; // not UTF-8
    EXPECT_EQ(LocalizationManager::LoadDirectory(other.path()), 1);
    EXPECT_TRUE(log->Contains("value of 'Day' is not a string"));
    EXPECT_GE(log->CountContaining("language skipped"), 3u);
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("Français"));
    EXPECT_EQ(LocalizationManager::GetTranslation("Hello"), "Bonjour");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Français");
    EXPECT_FALSE(LocalizationManager::HasLanguage("xx"));
}

TEST_F(LocalizationTest, LocalizeComponentRefreshesOnLanguageChangeWhileEnabled) {
    auto* go = GameObject::Create("DayText");
    auto* text = go->AddComponent<Text>();
    auto* loc = go->AddComponent<Localize>();
    loc->SetTerm("Day");
    loc->SetParameterValue("DAY", 2);
    // No frame has run since the calls above, so setting a term or a parameter updates the Text at
    // once.
    EXPECT_EQ(text->text(), "Day 2");
    LocalizationManager::SetCurrentLanguage("de");
    EXPECT_EQ(text->text(), "Tag 2");

    loc->SetEnabled(false);
    LocalizationManager::SetCurrentLanguage("en");
    EXPECT_EQ(text->text(), "Tag 2") << "disabled: not refreshed";
    loc->SetEnabled(true);
    EXPECT_EQ(text->text(), "Day 2") << "catches up when enabled";

    // The game prefixes the localized text after setting the term.
    loc->SetTerm("Hello");
    // Nothing refreshes the component between these lines, so the prefix stays. The next language
    // change or re-enable would write the plain translation over it.
    text->SetText("1. " + text->text());
    EXPECT_EQ(text->text(), "1. Hello");

    Destroy(go);
    // Destroy is followed by a frame so that the object is gone before the language event is
    // raised below.
    Frames(1);
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("de")) << "no listener left behind";
}

class LocalizationFamiliesTest : public sdtest::EngineTest {};

TEST_F(LocalizationFamiliesTest, TermsInALanguageFolderMergeIntoThatLanguage) {
    sdtest::TempDir assets;
    // An ofstream does not create missing folders, so they must exist before the files are
    // written.
    std::filesystem::create_directories(assets / "i18n/en");
    std::ofstream(assets / "i18n/en.json") << R"({"_name": "English", "Hello": "Hello"})";
    std::ofstream(assets / "i18n/en/sorting.json") << R"({"Sort": "Sort them", "Hello": "Hi again"})";
    std::ofstream(assets / "i18n/en/broken.json") << R"({"Oops": )";
    std::filesystem::create_directories(assets / "i18n/xx");
    std::ofstream(assets / "i18n/xx/orphan.json") << R"({"Lost": "lost"})";
    // The resource root is shared by the whole program. It is copied here and put back right after
    // loading, since the lookups below need only the tables in memory.
    const std::string oldRoot = Resources::root();
    Resources::SetRoot(assets.path());
    auto& state = LocalizationManager::State();
    state.Clear();
    // Languages are counted, not files: sorting.json adds to English, broken.json is reported, and
    // xx has no xx.json beside its folder, which leaves 1.
    EXPECT_EQ(state.LoadFromResources("i18n"), 1);
    Resources::SetRoot(oldRoot);
    EXPECT_EQ(LocalizationManager::GetTranslation("Sort"), "Sort them");
    EXPECT_EQ(LocalizationManager::GetTranslation("Hello"), "Hello") << "the main table's text wins";
    EXPECT_TRUE(log->Contains("term 'Hello' is already defined"));
    EXPECT_TRUE(log->Contains("broken.json is not valid UTF-8 JSON"));
    EXPECT_EQ(state.Find("xx"), nullptr) << "a folder alone makes no language";
    state.Clear();
}
