// The save file restore: any bytes as gamedata.json. A restore never throws
// or crashes, and a file the game wrote itself always reads back unharmed.
#include "hopper/Data/SaveManager.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/hopper/Data/EveryKindOfVariable.h"

#include <fstream>

using namespace Hopper::Data;

using Variables = sdtest::EveryKindOfVariable;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sdfuzz::Quiet();
    namespace fs = std::filesystem;
    const std::string path = sdfuzz::Folder() + "/gamedata.json";
    for (const auto& entry : fs::directory_iterator(sdfuzz::Folder()))
        fs::remove(entry.path());
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Variables first;
    SaveManager manager(first.all);
    manager.SetSavePath(path);
    manager.RestoreAll();
    if (!manager.SaveAll()) return 0;

    // What was just written must restore without being judged unreadable
    // (no file moved aside now).
    const auto files = [] {
        return std::distance(fs::directory_iterator(sdfuzz::Folder()), fs::directory_iterator());
    };
    const auto before = files();
    Variables second;
    SaveManager again(second.all);
    again.SetSavePath(path);
    again.RestoreAll();
    sdfuzz::Require(files() == before);
    sdfuzz::Require(second.cash.RuntimeValue() == first.cash.RuntimeValue());
    return 0;
}
