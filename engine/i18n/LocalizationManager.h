#pragma once

#include "engine/core/Event.h"
#include "engine/core/System.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

// Named values for "{[NAME]}" placeholders, in the order they were set.
using LocalizationParams = std::vector<std::pair<std::string, std::string>>;

// Term tables, one per language, from assets/i18n/<code>.json: a flat JSON
// object of term -> UTF-8 text. Keys starting with "_" are metadata, not
// terms: "_name" is the language's name as the game shows and stores it
// ("English"); without it the code is the name. Other non-string values are
// skipped with a warning; an unreadable file is reported and skipped whole.
//
// Languages are addressed by name or code. The first time anything is asked
// with nothing loaded, the tables under the assets folder's "i18n" are read.
// The current language starts as "English" when there is one, else the first
// language by code. A term missing from the current language shows the term
// itself and is reported once per language in the log. Parameters are
// replaced in the translation (or in the term shown in its place); unknown
// placeholders stay as written; replaced values are not scanned again.
//
// The current language lives here for the runtime; the settings code stores
// it with the preferences by listening to languageChanged.
class LocalizationState : public System {
public:
    struct Language {
        std::string code;
        std::string name;
        std::unordered_map<std::string, std::string> terms;
    };

    void EnsureLoaded();
    int LoadDirectory(const std::string& path);     // absolute folder; returns languages loaded
    int LoadFromResources(std::string_view folder); // relative to the assets folder
    bool LoadLanguageJson(std::string code, std::string_view jsonText, std::string_view origin = {});
    // Adds terms to a loaded language; a term already there keeps its first text (warned).
    bool MergeLanguageJson(const std::string& code, std::string_view jsonText, std::string_view origin = {});
    void AddLanguage(std::string code, std::string name, std::unordered_map<std::string, std::string> terms);
    void Clear();

    const std::vector<Language>& languages() {
        EnsureLoaded();
        return languages_;
    }
    const Language* Find(std::string_view nameOrCode);
    const Language* current();
    bool SetCurrent(std::string_view nameOrCode);
    const std::string* Lookup(std::string_view term);
    std::string Translate(std::string_view term);

    Event<const std::string&> languageChanged;

private:
    std::vector<Language> languages_;
    int current_ = -1;
    bool chosen_ = false; // SetCurrent was called
    bool loaded_ = false;
    std::unordered_set<std::string> reported_; // "<code>\n<term>"
};

class LocalizationManager {
public:
    // Name of the current language ("English"), empty with none loaded.
    static std::string CurrentLanguage();
    static std::string CurrentLanguageCode();
    // By name or code; false (and a log line) when unknown. Fires
    // languageChanged when the language really changes.
    static bool SetCurrentLanguage(std::string_view nameOrCode);
    static bool HasLanguage(std::string_view nameOrCode);
    static std::vector<std::string> GetAllLanguages(); // names, by code
    static std::vector<std::string> GetAllLanguagesCode();

    static std::string GetTranslation(std::string_view term);
    static bool TryGetTranslation(std::string_view term, std::string& out);
    static std::string GetTranslation(std::string_view term, const LocalizationParams& params);
    static std::string ApplyParameters(std::string_view text, const LocalizationParams& params);

    static int LoadDirectory(const std::string& path);
    static bool LoadLanguageJson(std::string code, std::string_view jsonText);

    // Fired with the new language's name; Localize components refresh on it.
    static Event<const std::string&>& languageChanged();

    static LocalizationState& State();
};

} // namespace engine
