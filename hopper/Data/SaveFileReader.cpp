/*
 * Walks the parser's events with a depth count for the containers it passes over and a stack of
 * pointers for the one value it is capturing. key() aims target_ at the Version or at a wanted
 * entry, Place() stores the value that follows or reports that it is not kept, and Finish() hands
 * a completed entry to the listener.
 */
#include "hopper/Data/SaveFileReader.h"

namespace Hopper::Data {

using engine::Json;

bool SaveFileReader::Read(const std::string& text) {
    depth_ = 0;
    topKey_ = TopKey::Other;
    inSaves_ = false;
    open_.clear();
    member_ = target_ = nullptr;
    slot_ = kNoSlot;
    next_ = 0;
    isObject_ = hasVersion_ = hasSaves_ = savesIsObject_ = false;
    version_ = Json();
    return Json::sax_parse(text, this);
}

// The pointers in open_ stay valid because just the innermost container grows, and its earlier
// children are complete by then.
Json* SaveFileReader::Place(Json&& value) {
    if (!open_.empty()) {
        Json& container = *open_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        *member_ = std::move(value);
        return member_;
    }
    if (!target_) return nullptr;
    Json* placed = target_;
    target_ = nullptr;
    *placed = std::move(value);
    return placed;
}

void SaveFileReader::Finish() {
    if (slot_ == kNoSlot) return;
    listener_.Entry(slot_, entry_);
    slot_ = kNoSlot;
}

bool SaveFileReader::Scalar(Json&& value) {
    // A scalar left unkept is the document itself or a member nobody reads:
    // isObject_ and savesIsObject_ stay false, as they started.
    if (Place(std::move(value)) && open_.empty()) Finish();
    return true;
}

bool SaveFileReader::Open(Json&& container) {
    const bool object = container.is_object();
    if (Json* placed = Place(std::move(container))) {
        open_.push_back(placed);
        return true;
    }
    if (depth_ == 0) {
        isObject_ = object;
    } else if (depth_ == 1 && topKey_ == TopKey::Saves) {
        savesIsObject_ = object;
        inSaves_ = object;
    }
    ++depth_;
    return true;
}

bool SaveFileReader::Close() {
    if (!open_.empty()) {
        open_.pop_back();
        if (open_.empty()) Finish();
        return true;
    }
    // Leaving an entry that is passed over goes from 3 to 2, leaving Saves from 2 to 1, where keys
    // are document members again.
    if (--depth_ == 1) inSaves_ = false;
    return true;
}

std::size_t SaveFileReader::SlotOf(const string_t& id) {
    if (next_ < ids_.size() && ids_[next_] == id) return next_++;
    auto it = slotOf_.find(id);
    if (it == slotOf_.end()) return kNoSlot;
    // Resumes the guess behind the hit: with ids a, b, c and a file that starts at b, c matches
    // without a lookup.
    next_ = it->second + 1;
    return it->second;
}

bool SaveFileReader::key(string_t& name) {
    if (!open_.empty()) {
        member_ = &(*open_.back())[std::move(name)];
        return true;
    }
    if (depth_ == 1) {
        topKey_ = TopKey::Other;
        if (name == "Saves") {
            topKey_ = TopKey::Saves;
            hasSaves_ = true;
            // A repeated Saves may be a scalar, which does not reach Open, so the answer for the
            // earlier one must be cleared here.
            savesIsObject_ = false;
            next_ = 0;
            listener_.SavesStart();
        } else if (name == "Version") {
            topKey_ = TopKey::Version;
            hasVersion_ = true;
            version_ = Json();
            target_ = &version_;
        }
    } else if (depth_ == 2 && inSaves_) {
        if (const std::size_t slot = SlotOf(name); slot != kNoSlot) {
            entry_ = Json();
            target_ = &entry_;
            slot_ = slot;
        }
    }
    return true;
}

} // namespace Hopper::Data
