#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads a JSON array of strings (the remote "deviceIds" value). The text is
// parsed as it stands, never spliced into a wrapper document, so remote
// text cannot change the shape of what is read.
namespace JsonHelper {
// Nothing when the text is not a JSON array of strings.
std::optional<std::vector<std::string>> FromJson(std::string_view json);
} // namespace JsonHelper
