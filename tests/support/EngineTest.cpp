#include "tests/support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace sdtest {

std::string SourceDir() {
    if (const char* env = std::getenv("SCHOOLDAY_SOURCE_DIR"); env && *env) return env;
    return SD_SOURCE_DIR;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "schoolday-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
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
