/*
 * Checks the translation tables against each other, against the languages the shell offers and
 * against the terms the game uses. The fixture loads the tables into the static localization
 * state, and the tests read them from there. Used terms come from three sources: literals found by
 * scanning the source files, a listed set of terms, and the Localize components of a built splash
 * scene.
 */
#include "content/Scenes.h"
#include "content/shell/ShellContent.h"

#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/i18n/Localize.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Language = engine::LocalizationState::Language;

// Collects the names inside {[...]} markers. A text such as "{[A]} of {[B]}, {[A]}" gives the set
// A and B, so translations may reorder or repeat a parameter but may not drop or rename one.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex re(R"(\{\[([A-Za-z0-9_]+)\]\})");
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1]);
    return out;
}

// Every term the code names as a literal, and every term the classroom flow listed for merging.
std::set<std::string> TermsNamedInSource() {
    std::set<std::string> terms;
    const std::string src = sdtest::SourceDir();
    // Matches only a string literal that directly follows the opening parenthesis, with optional
    // white space or line breaks between. A term passed in a variable is not picked up here.
    static const std::regex call(R"re((?:SetTerm|GetTranslation|TryGetTranslation)\(\s*"([^"]+)")re");
    sdtest::ForEachSourceFile({"game", "idle", "content", "hopper", "services"},
                              [&](const std::string&, const std::string& text) {
                                  for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
                                       it != std::sregex_iterator(); ++it)
                                      terms.insert((*it)[1]);
                              });
    std::ifstream listed(fs::path(src) / "assets/i18n/terms-spine.txt");
    for (std::string line; std::getline(listed, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The term is the text before the first tab. On a line without a tab, find gives npos and
        // substr keeps the whole line.
        terms.insert(line.substr(0, line.find('\t')));
    }
    return terms;
}

class TermTablesTest : public sdtest::EngineTest {
protected:
    // The state outlives a single test, so it is emptied before loading and again in the
    // destructor.
    TermTablesTest() {
        auto& state = engine::LocalizationManager::State();
        state.Clear();
        state.LoadFromResources("i18n");
    }
    ~TermTablesTest() override { engine::LocalizationManager::State().Clear(); }

    const std::vector<Language>& Languages() { return engine::LocalizationManager::State().languages(); }
    // Dereferences the result of Find, so "en" must be loaded before this is called.
    const Language& English() { return *engine::LocalizationManager::State().Find("en"); }
};

TEST_F(TermTablesTest, EveryLanguageHasEveryTermWithTheSameParameters) {
    ASSERT_GE(Languages().size(), 3u);
    ASSERT_NE(engine::LocalizationManager::State().Find("en"), nullptr);
    for (const Language& lang : Languages()) {
        SCOPED_TRACE(lang.code);
        // This loop finds terms a language lacks and the one after it finds terms English lacks,
        // so together they require equal sets of terms.
        for (const auto& [term, english] : English().terms) {
            auto it = lang.terms.find(term);
            if (it == lang.terms.end()) {
                ADD_FAILURE() << "missing term " << term;
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << term;
            EXPECT_EQ(Placeholders(it->second), Placeholders(english)) << term;
        }
        for (const auto& [term, text] : lang.terms)
            EXPECT_TRUE(English().terms.count(term)) << "term not in English: " << term;
    }
    EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "i18n")) << "every table loads cleanly";
}

TEST_F(TermTablesTest, OfferedLanguagesAreExactlyTheLoadedOnes) {
    std::set<std::string> offered, loaded;
    for (const auto& o : content::shell::kOfferedLanguages)
        offered.insert(o.lang);
    for (const Language& lang : Languages())
        loaded.insert(lang.name);
    EXPECT_EQ(offered, loaded);
}

TEST_F(TermTablesTest, EveryTermTheGameShowsIsInTheTables) {
    // Without this check, a wrong source directory would leave the scan empty and the test could
    // pass on the few remaining terms.
    ASSERT_TRUE(fs::exists(fs::path(sdtest::SourceDir()) / "game")) << "no sources to scan";
    std::set<std::string> used = TermsNamedInSource();
    // Terms the built objects show (panels, splash, ad-break notice).
    engine::Runtime::Current().RegisterScene(0, "Splash",
                                             [](engine::Scene& s) { content::shell::BuildSplashScene(s); });
    rt.LoadScene(0);
    rt.ProcessPendingLoad();
    for (auto* l : rt.FindObjectsOfType<engine::Localize>(true))
        if (!l->Term().empty()) used.insert(l->Term());
    ASSERT_FALSE(used.empty());
    for (const std::string& term : used)
        EXPECT_TRUE(English().terms.count(term)) << "term used but not in en.json: " << term;
}

} // namespace
