#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Splits the text of one JSON object into its members without parsing their
// values, so a reader can judge each member on its own: one value the parser
// refuses (a number too large for a double, say) spoils only that member, and
// its exact text can be written back unchanged.
class JsonMembers {
public:
    struct Member {
        std::string key;       // decoded
        std::string_view text; // the value's text, exactly as in the input
    };

    // The members of the object that `text` holds (whitespace around it
    // allowed). False with `error` saying where, when it is not an object of
    // well-formed members (strings closed, brackets balanced).
    static bool Split(std::string_view text, std::vector<Member>& out, std::string& error);
};

} // namespace engine
