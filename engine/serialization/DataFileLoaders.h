#pragma once

#include "engine/serialization/JsonFile.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// One data file the game reads from assets/, and the check its loader runs.
struct DataFileLoader {
    // Under assets/ ("checks/check_the_bag.json"); a path ending in '/' is a
    // folder, and every .json file in it is checked.
    std::string path;
    // The mini-game (its LevelType name) that cannot play without the file,
    // or empty for a file the whole game shares.
    std::string owner;
    // Reads the file's text exactly as the game's loader does and returns its
    // problems (each naming the file and the field); none when it loads. Must
    // survive any bytes at all: the fuzz targets feed it garbage.
    std::function<std::vector<std::string>(const std::string& text, const std::string& fileName)> check;
};

// Every data-file loader of the game, registered next to the loader itself
// (DataFileLoaders::Registrar), so the catalogue can skip a mini-game whose
// files are bad and the fuzz targets reach every loader without a list.
class DataFileLoaders {
public:
    static void Register(DataFileLoader loader);
    static const std::vector<DataFileLoader>& All();
    // The problems of the loader's file(s) as they stand in assets/; the first
    // check of a path is remembered for the rest of the process.
    static const std::vector<std::string>& ProblemsOf(const DataFileLoader& loader);
    // The problems of every file the mini-game named `owner` needs.
    static std::vector<std::string> ProblemsOfOwner(const std::string& owner);
    // Forgets remembered checks (tests that change the assets folder).
    static void ForgetChecks();

    // Registers at static initialisation: `static const DataFileLoaders::Registrar r({...});`
    struct Registrar {
        explicit Registrar(DataFileLoader loader) { Register(std::move(loader)); }
    };
};

// The check of a JSON loader: the text is parsed first (a parse failure is
// the one problem), then `fromJson(document, fileName)` returns the loader's own.
template <class FromJson> auto JsonFileCheck(FromJson fromJson) {
    return [fromJson](const std::string& text, const std::string& fileName) -> std::vector<std::string> {
        Json document;
        std::string error;
        if (!JsonFile::Parse(text, fileName, document, error)) return {error};
        return fromJson(document, fileName);
    };
}

// The entry of a loader class whose FromJson(document, fileName) returns a
// result with `errors`, as the game's JSON loaders do.
template <class Loader> DataFileLoader JsonLoaderOf(std::string path, std::string owner = {}) {
    return {std::move(path), std::move(owner),
            JsonFileCheck([](const Json& root, const std::string& fileName) {
                return Loader::FromJson(root, fileName).errors;
            })};
}

} // namespace engine
