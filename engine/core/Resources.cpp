/*
 * Reads text files and lists folders under one assets root. LoadText and List check the relative
 * path before FullPath joins it to the root; FullPath itself checks nothing, so a new caller must
 * do so first.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef SD_ASSETS_DIR
#define SD_ASSETS_DIR "assets"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& Root() {
    static std::string root = [] {
        // An empty variable counts as unset.
        if (const char* v = std::getenv("SCHOOLDAY_ASSETS"); v && *v) return std::string(v);
        return std::string(SD_ASSETS_DIR);
    }();
    return root;
}
} // namespace

const std::string& Resources::root() {
    return Root();
}
void Resources::SetRoot(std::string path) {
    Root() = std::move(path);
}

bool Resources::IsSafeRelativePath(std::string_view p) {
    // Joining a path that starts with '/' would discard the root, so it is refused.
    if (p.empty() || p.front() == '/' || p.find('\0') != std::string_view::npos) return false;
    // Compares whole parts: "a..b" passes, while "a/../b" is refused although it stays inside.
    for (const auto& part : fs::path(p))
        if (part == "..") return false;
    return true;
}

std::string Resources::FullPath(std::string_view relativePath) {
    return (fs::path(Root()) / fs::path(relativePath)).string();
}

std::optional<std::string> Resources::LoadText(std::string_view relativePath) {
    if (!IsSafeRelativePath(relativePath)) {
        Log::Error("Resources: refused path " + std::string(relativePath));
        return std::nullopt;
    }
    std::ifstream in(FullPath(relativePath), std::ios::binary);
    // A file that won't open is not logged; an empty one returns an empty string.
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view ext) {
    std::vector<std::string> names;
    // An empty folder name lists the root itself.
    if (!folder.empty() && !IsSafeRelativePath(folder)) return names;
    std::error_code ec;
    // With `ec`, a missing folder yields an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(FullPath(folder), ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (!ext.empty() && entry.path().extension() != ext) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine
