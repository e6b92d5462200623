#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IRemoteValueSource;

// Typed reads of remote values: a key the source does not hold keeps the
// given value; a value that does not convert to the field's kind keeps it
// too, with a warning. Numbers must be finite and inside [minValue,
// maxValue] (the field's sane range) or the value is kept, with a warning.
namespace RemoteValueReader {

bool FetchValue(IRemoteValueSource& source, std::string_view key, bool current);
int FetchValue(IRemoteValueSource& source, std::string_view key, int current, double minValue,
               double maxValue);
std::string FetchValue(IRemoteValueSource& source, std::string_view key, const std::string& current);
std::vector<std::string> FetchValue(IRemoteValueSource& source, std::string_view key,
                                    const std::vector<std::string>& current);

// The boolean reading of a remote text ("1", "true", "yes", "on" ... / "0",
// "false", "no", "off", "" ...), case-insensitive; nothing for other texts.
std::optional<bool> ParseBool(std::string_view text);
// The whole text as a number; nothing when it is not one.
std::optional<double> ParseNumber(std::string_view text);

} // namespace RemoteValueReader
