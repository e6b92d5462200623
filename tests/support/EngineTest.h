#pragma once

#include <functional>
#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>

namespace sdtest {

// The source tree the tests were built from ($SCHOOLDAY_SOURCE_DIR overrides).
std::string SourceDir();

// Calls `visit(path relative to the source tree, text)` for every .cpp and .h
// file under the given top-level folders of the source tree.
void ForEachSourceFile(std::initializer_list<const char*> tops,
                       const std::function<void(const std::string&, const std::string&)>& visit);

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Base fixture for headless tests: a current Runtime, a private data folder
// and a capture of the log. Time advances only when the test says so.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    void Advance(double seconds, double dt = 1.0 / 60.0) { rt.Advance(seconds, dt); }
    void Frames(int n, double dt = 1.0 / 60.0) { rt.StepFrames(n, dt); }

    TempDir dataDir;
    engine::LogCapture log;
    engine::Runtime rt;
};

} // namespace sdtest
