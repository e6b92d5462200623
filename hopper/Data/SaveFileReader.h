#pragma once

#include "engine/serialization/JsonFile.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace Hopper::Data {

// Reads the text of a save document in one pass of the JSON parser without
// building the document's tree: it keeps only what a restore looks at (whether
// the document is an object, its Version, whether its Saves is an object) and
// hands each entry of a wanted save id, as its own small tree, to a callback
// the moment it is complete. A restore of thousands of variables then never
// holds, walks or frees a tree of the whole file.
//
// Duplicate members behave as in a parsed tree: the last one wins (a second
// Saves starts over, a repeated entry is handed over again).
class SaveFileReader {
public:
    // Told of each wanted entry as it is read.
    class Listener {
    public:
        virtual ~Listener() = default;
        // A Saves member starts (again, if repeated): what was handed over before is void.
        virtual void SavesStart() = 0;
        // The entry of the save id in `slot`; it lives only for the call.
        virtual void Entry(std::size_t slot, const engine::Json& entry) = 0;
    };

    // The wanted save ids in order, each one's slot being its place in ids,
    // and slotOf the index from id to slot.
    SaveFileReader(const std::vector<std::string>& ids,
                   const std::unordered_map<std::string, std::size_t>& slotOf, Listener& listener)
        : ids_(ids), slotOf_(slotOf), listener_(listener) {}

    // False when the parser refuses the text (exactly when parsing it into a
    // tree would fail); what was handed over so far is then to be dropped.
    bool Read(const std::string& text);

    bool isObject() const { return isObject_; }
    // The Version member, or null when there is none.
    const engine::Json* version() const { return hasVersion_ ? &version_ : nullptr; }
    bool hasSaves() const { return hasSaves_; }
    bool savesIsObject() const { return savesIsObject_; }

    // The parser's event interface (nlohmann::json SAX).
    using string_t = engine::Json::string_t;
    bool null() { return Scalar(nullptr); }
    bool boolean(bool v) { return Scalar(v); }
    bool number_integer(engine::Json::number_integer_t v) { return Scalar(v); }
    bool number_unsigned(engine::Json::number_unsigned_t v) { return Scalar(v); }
    bool number_float(engine::Json::number_float_t v, const string_t&) { return Scalar(v); }
    bool string(string_t& v) { return Scalar(std::move(v)); }
    bool binary(engine::Json::binary_t& v) { return Scalar(std::move(v)); }
    bool start_object(std::size_t) { return Open(engine::Json::object()); }
    bool start_array(std::size_t) { return Open(engine::Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(string_t& name);
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    enum class TopKey { Other, Version, Saves };

    // Puts a value where the value being built or captured needs it; null when
    // it is not kept.
    engine::Json* Place(engine::Json&& value);
    bool Scalar(engine::Json&& value);
    bool Open(engine::Json&& container);
    bool Close();
    // The value just completed was a captured entry: hand it over.
    void Finish();
    // The slot of an entry's id, or kNoSlot. Files list the ids in order, so
    // the one after the last found is tried first, the index only if it is not it.
    std::size_t SlotOf(const string_t& id);

    const std::vector<std::string>& ids_;
    const std::unordered_map<std::string, std::size_t>& slotOf_;
    std::size_t next_ = 0;
    Listener& listener_;

    // Depth of the containers walked over but not kept (1 = inside the document).
    int depth_ = 0;
    TopKey topKey_ = TopKey::Other;
    bool inSaves_ = false;
    // The value being captured: where its next member or element goes.
    std::vector<engine::Json*> open_;
    engine::Json* member_ = nullptr;
    // Where the next value starts a capture, and which entry it is (or none).
    engine::Json* target_ = nullptr;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::size_t slot_ = kNoSlot;
    engine::Json entry_;

    bool isObject_ = false;
    bool hasVersion_ = false;
    engine::Json version_;
    bool hasSaves_ = false;
    bool savesIsObject_ = false;
};

} // namespace Hopper::Data
