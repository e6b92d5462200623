/*
 * Loads JSON term tables, keeps them sorted by language code and translates terms through the
 * current one. Folder loads and single texts pass through ParseTerms and then AddLanguage, which
 * also decides which table is current; per-family files are merged in afterwards. Lookups load the
 * default folder on first use, then go from current() to Lookup to Translate, which falls back to
 * the term itself. The static LocalizationManager calls forward to the state held by the current
 * Runtime, and parameters are filled in after translation.
 */
#include "engine/i18n/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
constexpr std::string_view kJsonExt = ".json";
constexpr std::string_view kDefaultLanguage = "English";
} // namespace

// ---------------------------------------------------------------- loading

void LocalizationState::EnsureLoaded() {
    if (loaded_) return;
    // Set before loading, so a missing or empty folder is not read again on every lookup.
    loaded_ = true;
    LoadFromResources("i18n");
}

namespace {
// Parses one term table; false (with the error logged) when the text is not one object of strings.
bool ParseTerms(std::string_view jsonText, const std::string& where, std::string_view skipped,
                std::string& name, std::unordered_map<std::string, std::string>& terms) {
    // The last argument turns exceptions off: bad input yields a discarded value, which is tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("Localization: " + where + " is not valid UTF-8 JSON; " + std::string(skipped));
        return false;
    }
    if (!doc.is_object()) {
        Log::Error("Localization: " + where + " must hold one object of term -> text; " +
                   std::string(skipped));
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        // Tested before the underscore rule, so a metadata key with a non-string value is warned
        // about too, and a non-string "_name" leaves the name as it was.
        if (!it->is_string()) {
            Log::Warning("Localization: " + where + ": value of '" + key + "' is not a string; skipped");
            continue;
        }
        // Metadata never reaches the terms; underscore keys other than "_name" are dropped
        // silently.
        if (!key.empty() && key[0] == '_') {
            if (key == "_name") name = it->get<std::string>();
            continue;
        }
        terms.emplace(key, it->get<std::string>());
    }
    return true;
}
} // namespace

bool LocalizationState::LoadLanguageJson(std::string code, std::string_view jsonText,
                                         std::string_view origin) {
    const std::string where = origin.empty() ? "language '" + code + "'" : std::string(origin);
    // Starts as the code, so a table without "_name" is named by its code.
    std::string name = code;
    std::unordered_map<std::string, std::string> terms;
    if (!ParseTerms(jsonText, where, "language skipped", name, terms)) return false;
    AddLanguage(std::move(code), std::move(name), std::move(terms));
    return true;
}

bool LocalizationState::MergeLanguageJson(const std::string& code, std::string_view jsonText,
                                          std::string_view origin) {
    const std::string where = origin.empty() ? "terms for '" + code + "'" : std::string(origin);
    auto same = [&](const Language& l) { return l.code == code; };
    auto lang = std::find_if(languages_.begin(), languages_.end(), same);
    if (lang == languages_.end()) {
        Log::Error("Localization: " + where + " adds terms to '" + code + "', which has no table; skipped");
        return false;
    }
    // A "_name" in a merged file is parsed but has no effect; only the main table names the
    // language.
    std::string ignoredName;
    std::unordered_map<std::string, std::string> terms;
    // Parsing into a separate map first means a malformed file adds nothing to the language.
    if (!ParseTerms(jsonText, where, "file skipped", ignoredName, terms)) return false;
    for (auto& [term, text] : terms)
        if (!lang->terms.emplace(term, std::move(text)).second)
            Log::Warning("Localization: " + where + ": term '" + term +
                         "' is already defined; kept the first");
    return true;
}

void LocalizationState::AddLanguage(std::string code, std::string name,
                                    std::unordered_map<std::string, std::string> terms) {
    // Any table added by hand counts as loaded, so a later lookup does not read the default folder
    // on top of it.
    loaded_ = true;
    // current_ is an index, and the insert and sort below can shift it, so the language is
    // remembered by code. With "en" chosen at index 0, adding "de" sorts "de" to 0 and the search
    // afterwards moves current_ to 1.
    const std::string currentCode = current_ >= 0 ? languages_[std::size_t(current_)].code : std::string();
    auto same = [&](const Language& l) { return l.code == code; };
    if (auto it = std::find_if(languages_.begin(), languages_.end(), same); it != languages_.end()) {
        // A known code has its whole table replaced, so terms merged into it earlier are gone
        // until they are merged again.
        it->name = std::move(name);
        it->terms = std::move(terms);
    } else {
        languages_.push_back({std::move(code), std::move(name), std::move(terms)});
        std::sort(languages_.begin(), languages_.end(),
                  [](const Language& a, const Language& b) { return a.code < b.code; });
    }
    // Keep pointing at the same language after the re-sort.
    current_ = -1;
    for (std::size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].code == currentCode) current_ = int(i);
    // Until someone picks a language, the default is re-chosen as tables arrive.
    if ((current_ < 0 || !chosen_) && !languages_.empty()) {
        // Index 0 is the lowest code and serves as the fallback; a table named "English" overrides
        // it. With "de" and "en" loaded and the latter named "English", current_ goes to 0 and
        // then to 1. languageChanged is not fired for this automatic choice.
        current_ = 0;
        for (std::size_t i = 0; i < languages_.size(); ++i)
            if (languages_[i].name == kDefaultLanguage) current_ = int(i);
    }
}

int LocalizationState::LoadDirectory(const std::string& path) {
    loaded_ = true;
    namespace fs = std::filesystem;
    // Passing an error code makes opening and advancing the iterator report failure through ec
    // instead of throwing. The loop stops on an error as well as at the end, so ec is tested again
    // after it.
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == kJsonExt) files.push_back(it->path());
    if (ec) {
        Log::Error("Localization: cannot read the folder " + path + ": " + ec.message());
        return 0;
    }
    // Directory order is unspecified; sorting makes the load order and the log repeatable.
    std::sort(files.begin(), files.end());
    int count = 0;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // A file that failed to open has its fail bit set without end-of-file, and is skipped here
        // while the others still load.
        if (!in.good() && !in.eof()) {
            Log::Error("Localization: cannot read " + f.string());
            continue;
        }
        // The bool adds 1 or 0, so rejected files are not counted. The code is the file name
        // without its extension: "de.json" gives "de".
        count += LoadLanguageJson(f.stem().string(), ss.str(), f.string());
    }
    return count;
}

int LocalizationState::LoadFromResources(std::string_view folder) {
    loaded_ = true;
    int count = 0;
    for (const std::string& file : Resources::List(folder, kJsonExt)) {
        const std::string rel = std::string(folder) + "/" + file;
        const auto text = Resources::LoadText(rel);
        if (!text) {
            Log::Error("Localization: cannot read " + rel);
            continue;
        }
        // Cuts the five characters of ".json", so "en.json" loads as "en". The relative path goes
        // along as the origin, so log lines name the file.
        count += LoadLanguageJson(file.substr(0, file.size() - kJsonExt.size()), *text, rel);
    }
    // Each mini-game family keeps its terms in <folder>/<code>/<family>.json, merged into that
    // language, so families can add texts without touching one shared table.
    for (const Language& lang : std::vector<Language>(languages_)) {
        // Runs after all main tables are in, because merging needs the language to exist. It
        // covers every language loaded so far, including those added by earlier calls. For "i18n"
        // and "en" the folder is "i18n/en".
        const std::string sub = std::string(folder) + "/" + lang.code;
        for (const std::string& file : Resources::List(sub, kJsonExt)) {
            const std::string rel = sub + "/" + file;
            if (const auto text = Resources::LoadText(rel))
                MergeLanguageJson(lang.code, *text, rel);
            else
                Log::Error("Localization: cannot read " + rel);
        }
    }
    // Counts main tables only; merged family files are left out.
    return count;
}

void LocalizationState::Clear() {
    languages_.clear();
    current_ = -1;
    chosen_ = false;
    reported_.clear();
    // Stays true so the next lookup finds an empty state instead of reading the default folder
    // again. Listeners of languageChanged remain subscribed and are not told.
    loaded_ = true;
}

// ---------------------------------------------------------------- lookups

const LocalizationState::Language* LocalizationState::Find(std::string_view nameOrCode) {
    EnsureLoaded();
    // All names are tried before any code, so a string that is one language's name and another's
    // code finds the former. The returned pointer goes into languages_ and may be invalid once a
    // language is added or the state is cleared.
    for (const Language& l : languages_)
        if (l.name == nameOrCode) return &l;
    for (const Language& l : languages_)
        if (l.code == nameOrCode) return &l;
    return nullptr;
}

const LocalizationState::Language* LocalizationState::current() {
    EnsureLoaded();
    return current_ >= 0 ? &languages_[std::size_t(current_)] : nullptr;
}

bool LocalizationState::SetCurrent(std::string_view nameOrCode) {
    const Language* l = Find(nameOrCode);
    if (!l) {
        Log::Warning("Localization: unknown language '" + std::string(nameOrCode) + "'; keeping " +
                     (current() ? current()->name : std::string("none")));
        return false;
    }
    // Works because Find returns a pointer into languages_ itself, so the distance from its start
    // is the index.
    const int index = int(l - languages_.data());
    // Set even when the pick is already current: from here on AddLanguage keeps this language
    // instead of choosing the default again.
    chosen_ = true;
    if (index == current_) return true;
    // Updated before the event fires, so listeners that translate at once get the new language.
    current_ = index;
    const std::string name = l->name; // listeners may load languages and move the table
    languageChanged.Invoke(name);
    return true;
}

const std::string* LocalizationState::Lookup(std::string_view term) {
    const Language* l = current();
    // No language and a missing term both give null, without logging; Translate does the
    // reporting. A non-null result points into the table and lasts only while that entry does.
    if (!l) return nullptr;
    // Heterogeneous lookup needs C++20 transparent hashing; a copy is cheap next to the text work.
    auto it = l->terms.find(std::string(term));
    return it == l->terms.end() ? nullptr : &it->second;
}

std::string LocalizationState::Translate(std::string_view term) {
    if (const std::string* text = Lookup(term)) return *text;
    // An empty term without a table entry gives empty text and no warning.
    if (term.empty()) return {};
    const Language* l = current();
    const std::string code = l ? l->code : std::string();
    // insert reports true only for a new entry, which limits the warning to one per language and
    // term. The key for "play" in "en" is "en", a newline, then "play". Clear empties the set, so
    // warnings can appear again.
    if (reported_.insert(code + '\n' + std::string(term)).second)
        Log::Warning("Localization: missing term '" + std::string(term) + "' in " +
                     (l ? l->name : std::string("(no language loaded)")));
    return std::string(term);
}

// ---------------------------------------------------------------- facade

LocalizationState& LocalizationManager::State() {
    // Fetched on each call rather than cached, so the facade follows whichever Runtime is current.
    return Runtime::Current().GetSystem<LocalizationState>();
}

std::string LocalizationManager::CurrentLanguage() {
    const auto* l = State().current();
    return l ? l->name : std::string();
}

std::string LocalizationManager::CurrentLanguageCode() {
    const auto* l = State().current();
    return l ? l->code : std::string();
}

bool LocalizationManager::SetCurrentLanguage(std::string_view nameOrCode) {
    return State().SetCurrent(nameOrCode);
}

bool LocalizationManager::HasLanguage(std::string_view nameOrCode) {
    return State().Find(nameOrCode) != nullptr;
}

std::vector<std::string> LocalizationManager::GetAllLanguages() {
    std::vector<std::string> out;
    for (const auto& l : State().languages())
        out.push_back(l.name);
    return out;
}

std::vector<std::string> LocalizationManager::GetAllLanguagesCode() {
    std::vector<std::string> out;
    for (const auto& l : State().languages())
        out.push_back(l.code);
    return out;
}

std::string LocalizationManager::GetTranslation(std::string_view term) {
    return State().Translate(term);
}

bool LocalizationManager::TryGetTranslation(std::string_view term, std::string& out) {
    const std::string* text = State().Lookup(term);
    // On a miss, out keeps its old value and nothing is logged, unlike GetTranslation.
    if (!text) return false;
    out = *text;
    return true;
}

std::string LocalizationManager::GetTranslation(std::string_view term, const LocalizationParams& params) {
    return ApplyParameters(State().Translate(term), params);
}

std::string LocalizationManager::ApplyParameters(std::string_view text, const LocalizationParams& params) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // For "Hi {[NAME]}!" with NAME set to "Ann", open is 3 and close is 9, so the name is the
        // 4 characters from 5. "Hi " and "Ann" are appended, i becomes 11, and the final append
        // adds "!".
        const std::size_t open = text.find("{[", i);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find("]}", open + 2);
        // An opening mark without a closing one ends the scan; the rest is copied unchanged after
        // the loop.
        if (close == std::string_view::npos) break;
        out.append(text.substr(i, open - i));
        const std::string_view name = text.substr(open + 2, close - open - 2);
        auto it = std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
        if (it != params.end())
            out.append(it->second);
        else
            out.append(text.substr(open, close + 2 - open)); // unknown: left as written
        // Moves on in the source text, not in out, which is why inserted values are not scanned
        // again.
        i = close + 2;
    }
    out.append(text.substr(i));
    return out;
}

int LocalizationManager::LoadDirectory(const std::string& path) {
    return State().LoadDirectory(path);
}

bool LocalizationManager::LoadLanguageJson(std::string code, std::string_view jsonText) {
    return State().LoadLanguageJson(std::move(code), jsonText);
}

Event<const std::string&>& LocalizationManager::languageChanged() {
    return State().languageChanged;
}

} // namespace engine
