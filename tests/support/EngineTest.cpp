/*
 * Puts the process-wide engine state that headless tests share into a known condition, and
 * provides the helpers for temporary folders and for walking the source tree. The random seed is
 * fixed, so each test starts from the same sequence.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sdtest {

std::string SourceDir() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("SCHOOLDAY_SOURCE_DIR"); env && *env) return env;
    return SD_SOURCE_DIR;
}

void ForEachSourceFile(std::initializer_list<const char*> tops,
                       const std::function<void(const std::string&, const std::string&)>& visit) {
    namespace fs = std::filesystem;
    const fs::path src = SourceDir();
    for (const char* top : tops) {
        const fs::path dir = src / top;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            visit(fs::relative(entry.path(), src).string(), text.str());
        }
    }
}

TempDir::TempDir() {
    // mkdtemp replaces the X's in place, so the string must be writable and holds the real path
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "schoolday-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error_code, a file-system failure is reported in ec and not thrown out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

EngineTest::EngineTest() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Application::SetPersistentDataPath(dataDir.path());
    engine::Application::ResetQuitRequest();
    engine::Random::InitState(12345);
    engine::Log::ResetOnce();
}

EngineTest::~EngineTest() {
    engine::Clock::UseSystemClock();
}

} // namespace sdtest
