/*
 * Keeps the list of registered loaders and a cache of what their checks found. ProblemsOf fills
 * the cache on demand, and ProblemsOfOwner gathers its results for one owner.
 */
#include "engine/serialization/DataFileLoaders.h"

#include "engine/core/Resources.h"

#include <map>

namespace engine {

namespace {

std::vector<DataFileLoader>& Loaders() {
    // Built on first use, so a Registrar running during static initialisation in another source
    // file finds a ready list whatever the order.
    static std::vector<DataFileLoader> loaders;
    return loaders;
}

std::map<std::string, std::vector<std::string>>& Checked() {
    static std::map<std::string, std::vector<std::string>> checked;
    return checked;
}

std::vector<std::string> CheckFile(const DataFileLoader& loader, const std::string& path) {
    const std::optional<std::string> text = Resources::LoadText(path);
    if (!text) return {path + ": cannot be read"};
    return loader.check(*text, path);
}

} // namespace

void DataFileLoaders::Register(DataFileLoader loader) {
    Loaders().push_back(std::move(loader));
}

const std::vector<DataFileLoader>& DataFileLoaders::All() {
    return Loaders();
}

const std::vector<std::string>& DataFileLoaders::ProblemsOf(const DataFileLoader& loader) {
    // The key joins path and owner with a newline, and a new key starts with an empty list. The
    // returned reference stays valid as the map grows, until ForgetChecks clears it.
    auto [it, fresh] = Checked().try_emplace(loader.path + '\n' + loader.owner);
    if (!fresh) return it->second;
    if (!loader.path.empty() && loader.path.back() == '/') {
        for (const std::string& file : Resources::List(loader.path, ".json"))
            for (std::string& problem : CheckFile(loader, loader.path + file))
                it->second.push_back(std::move(problem));
    } else {
        it->second = CheckFile(loader, loader.path);
    }
    return it->second;
}

std::vector<std::string> DataFileLoaders::ProblemsOfOwner(const std::string& owner) {
    std::vector<std::string> problems;
    for (const DataFileLoader& loader : Loaders())
        if (loader.owner == owner)
            for (const std::string& p : ProblemsOf(loader))
                problems.push_back(p);
    return problems;
}

void DataFileLoaders::ForgetChecks() {
    Checked().clear();
}

} // namespace engine
