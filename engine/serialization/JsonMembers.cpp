/*
 * Walks the text of one object from left to right, cutting it into keys and raw value slices.
 * Split drives the Scanner, whose position moves past a key, a colon, a value and a separator in
 * turn; a scanner step that fails leaves its message there for Split to hand on. Only keys go
 * through the JSON parser. Values are delimited but not validated, and their slices point into the
 * input text, which must outlive them.
 */
#include "engine/serialization/JsonMembers.h"

#include "engine/serialization/JsonFile.h"

namespace engine {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A scanner over the text; every step fails cleanly at the end of input.
struct Scanner {
    std::string_view text;
    std::size_t at = 0;
    std::string error;

    bool Fail(const std::string& what) {
        error = what + " at byte " + std::to_string(at);
        return false;
    }
    void SkipSpace() {
        while (at < text.size() && IsSpace(text[at]))
            ++at;
    }
    bool End() const { return at >= text.size(); }

    // Past one string, from its opening quote.
    bool SkipString() {
        ++at;
        while (at < text.size()) {
            const char c = text[at++];
            if (c == '\\') {
                if (at >= text.size()) break;
                // Steps over whatever the backslash escapes, so the quote in \" does not end the
                // string.
                ++at;
            } else if (c == '"') {
                return true;
            }
        }
        return Fail("an unclosed string");
    }

    // Past one value of any kind; nested brackets must balance.
    bool SkipValue() {
        SkipSpace();
        if (End()) return Fail("a missing value");
        const char c = text[at];
        if (c == '"') return SkipString();
        if (c == '{' || c == '[') {
            // The open brackets are kept as a stack in a string, so depth costs heap memory and
            // not call stack.
            std::string open;
            while (at < text.size()) {
                const char d = text[at];
                if (d == '"') {
                    // Strings are skipped whole, so the brace inside {"a":"}"} does not count as a
                    // closing one.
                    if (!SkipString()) return false;
                    continue;
                }
                ++at;
                if (d == '{' || d == '[') {
                    open.push_back(d);
                    if (open.size() > 10000) return Fail("nesting too deep");
                } else if (d == '}' || d == ']') {
                    // For "[}" the closer is '}' but the top of the stack is '[', so the two tests
                    // differ and the bracket is refused.
                    if (open.empty() || (d == '}') != (open.back() == '{')) return Fail("a stray bracket");
                    open.pop_back();
                    if (open.empty()) return true;
                }
            }
            return Fail("an unclosed bracket");
        }
        // A number or a literal: up to the next separator.
        const std::size_t start = at;
        while (at < text.size() && !IsSpace(text[at]) && text[at] != ',' && text[at] != '}' &&
               text[at] != ']')
            ++at;
        // In {"a":,} the value would start on the comma, so nothing is consumed and it is refused.
        return at > start || Fail("an unexpected character");
    }
};

} // namespace

bool JsonMembers::Split(std::string_view text, std::vector<Member>& out, std::string& error) {
    out.clear();
    Scanner s{text, 0, {}};
    s.SkipSpace();
    if (s.End() || text[s.at] != '{') {
        error = "not a JSON object";
        return false;
    }
    ++s.at;
    s.SkipSpace();
    // An empty object needs its own case, because the loop demands a member at each turn. That
    // same demand refuses a trailing comma, as in {"a":1,}.
    if (!s.End() && text[s.at] == '}') {
        ++s.at;
    } else {
        while (true) {
            s.SkipSpace();
            if (s.End() || text[s.at] != '"') {
                s.Fail("a member without a quoted name");
                error = s.error;
                return false;
            }
            const std::size_t keyStart = s.at;
            if (!s.SkipString()) {
                error = s.error;
                return false;
            }
            Json key;
            std::string why;
            if (!JsonFile::Parse(std::string(text.substr(keyStart, s.at - keyStart)), "a member name", key,
                                 why) ||
                !key.is_string()) {
                error = why;
                return false;
            }
            s.SkipSpace();
            if (s.End() || text[s.at] != ':') {
                s.Fail("a missing ':'");
                error = s.error;
                return false;
            }
            ++s.at;
            s.SkipSpace();
            const std::size_t valueStart = s.at;
            if (!s.SkipValue()) {
                error = s.error;
                return false;
            }
            // For {"a": 1e999, "b":2} the slices are 1e999 and 2. Repeated keys are kept as
            // separate members, in input order.
            out.push_back({key.get<std::string>(), text.substr(valueStart, s.at - valueStart)});
            s.SkipSpace();
            if (!s.End() && text[s.at] == ',') {
                ++s.at;
                continue;
            }
            if (!s.End() && text[s.at] == '}') {
                ++s.at;
                break;
            }
            s.Fail("a missing ',' or '}'");
            error = s.error;
            return false;
        }
    }
    s.SkipSpace();
    if (!s.End()) {
        s.Fail("text after the object");
        error = s.error;
        return false;
    }
    return true;
}

} // namespace engine
