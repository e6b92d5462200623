/*
 * Turns the raw text of a remote key into a boolean, an integer, a string or a list of strings.
 * Each FetchValue asks the source once, logs the outcome, and returns either the converted value
 * or the caller's current one. ParseBool and ParseNumber only convert and report failure as an
 * empty optional, so the warnings that name the key are written by their callers. Nothing is kept
 * between calls.
 */
#include "services/RemoteValueReader.h"

#include "services/JsonHelper.h"
#include "services/ServiceBackends.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace RemoteValueReader {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a signed char gives for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string NotFound(std::string_view key) {
    return "Remote Config key '" + std::string(key) + "' not found.";
}

std::string Found(std::string_view key, std::string_view value) {
    // No space between "value" and the quote: the line is matched by log readers as it is.
    return "Remote Config key '" + std::string(key) + "' found its value'" + std::string(value) + "'.";
}

std::string FormatNumber(double v) {
    // The stream's default precision is six significant digits, so 1234567 is logged as
    // 1.23457e+06. Only the log text is rounded, not the returned value.
    std::ostringstream os;
    os << v;
    return os.str();
}

} // namespace

std::optional<bool> ParseBool(std::string_view text) {
    const std::string t = Lower(text);
    if (t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on") return true;
    if (t.empty() || t == "0" || t == "false" || t == "f" || t == "no" || t == "n" || t == "off")
        return false;
    return std::nullopt;
}

std::optional<double> ParseNumber(std::string_view text) {
    const std::string t(text);
    if (t.empty()) return std::nullopt;
    const char* begin = t.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // strtod skips leading spaces but stops at trailing ones. This loop lets "30 " pass, while
    // "30s" still leaves a character over and is refused.
    while (end && *end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (end == begin || (end && *end)) return std::nullopt;
    return v;
}

bool FetchValue(IRemoteValueSource& source, std::string_view key, bool current) {
    const auto raw = source.GetValue(key);
    if (!raw) {
        engine::Log::Info(NotFound(key));
        return current;
    }
    const auto v = ParseBool(*raw);
    // This tests whether the text could be read, not what it says: "false" gives a filled optional
    // and goes on to be returned.
    if (!v) {
        engine::Log::Warning("Remote Config key '" + std::string(key) + "' holds '" + *raw +
                             "', not a boolean; keeping " + (current ? "True" : "False") + ".");
        return current;
    }
    engine::Log::Info(Found(key, *v ? "True" : "False"));
    return *v;
}

int FetchValue(IRemoteValueSource& source, std::string_view key, int current, double minValue,
               double maxValue) {
    const auto raw = source.GetValue(key);
    if (!raw) {
        engine::Log::Info(NotFound(key));
        return current;
    }
    // strtod also reads "nan" and "inf", so the finite test below is needed: NaN would pass both
    // range comparisons.
    const auto v = ParseNumber(*raw);
    if (!v) {
        engine::Log::Warning("Remote Config key '" + std::string(key) + "' holds '" + *raw +
                             "', not a number; keeping " + std::to_string(current) + ".");
        return current;
    }
    engine::Log::Info(Found(key, FormatNumber(*v)));
    // A broken server value must not reach the ad timers: keep the default.
    if (!std::isfinite(*v) || *v < minValue || *v > maxValue) {
        engine::Log::Warning("Remote Config key '" + std::string(key) + "' value " + FormatNumber(*v) +
                             " is outside " + FormatNumber(minValue) + ".." + FormatNumber(maxValue) +
                             "; keeping " + std::to_string(current) + ".");
        return current;
    }
    // The fraction is dropped toward zero, so 30.9 gives 30. The range was tested before this, so
    // 60.5 against a maximum of 60 is refused, not cut to 60. The limits must fit an int, because
    // the cast is undefined beyond it.
    return static_cast<int>(std::trunc(*v));
}

std::string FetchValue(IRemoteValueSource& source, std::string_view key, const std::string& current) {
    const auto raw = source.GetValue(key);
    if (!raw) {
        engine::Log::Info(NotFound(key));
        return current;
    }
    engine::Log::Info(Found(key, *raw));
    return *raw;
}

std::vector<std::string> FetchValue(IRemoteValueSource& source, std::string_view key,
                                    const std::vector<std::string>& current) {
    const auto raw = source.GetValue(key);
    if (!raw) {
        engine::Log::Info(NotFound(key));
        return current;
    }
    engine::Log::Info(Found(key, *raw));
    auto list = JsonHelper::FromJson(*raw);
    if (!list) {
        engine::Log::Warning("Remote Config key '" + std::string(key) +
                             "' is not a JSON array of strings; kept.");
        return current;
    }
    // The move takes the vector out of the optional; returning `*list` would copy it.
    return std::move(*list);
}

} // namespace RemoteValueReader
