#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Read-only text resources under the assets folder, addressed by relative
// paths such as "GestureSet/10-stylus-MEDIUM/check.xml". Paths that climb
// out of the folder are refused.
class Resources {
public:
    // $SCHOOLDAY_ASSETS, else the folder the build was configured with.
    static const std::string& root();
    static void SetRoot(std::string path);
    static std::optional<std::string> LoadText(std::string_view relativePath);
    // File names (not paths) in a folder, sorted; ext like ".xml" filters.
    static std::vector<std::string> List(std::string_view folder, std::string_view ext = {});
    static std::string FullPath(std::string_view relativePath);
    static bool IsSafeRelativePath(std::string_view relativePath);
};

} // namespace engine
