// Every registered data-file loader (engine::DataFileLoaders): the input's
// first line names the file ("checks/check_the_bag.json"), the rest is its
// text. An unknown name picks a loader by the name's bytes, so every loader
// is reached. A loader reports problems; it never throws or crashes.
#include "engine/serialization/DataFileLoaders.h"
#include "tests/fuzz/FuzzSupport.h"

#include <numeric>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sdfuzz::Quiet();
    const auto& loaders = engine::DataFileLoaders::All();
    sdfuzz::Require(!loaders.empty()); // the loaders' modules were linked whole
    const std::string input = sdfuzz::Text(data, size);
    const auto newline = input.find('\n');
    const std::string name = input.substr(0, newline);
    const std::string text = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    const engine::DataFileLoader* chosen = nullptr;
    for (const auto& loader : loaders)
        if (loader.path == name) chosen = &loader;
    if (!chosen) {
        const unsigned sum = std::accumulate(name.begin(), name.end(), 0u, [](unsigned a, char c) {
            return a * 31 + static_cast<unsigned char>(c);
        });
        chosen = &loaders[sum % loaders.size()];
    }
    (void)chosen->check(text, chosen->path);
    return 0;
}
