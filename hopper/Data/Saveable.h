#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Hopper::Data {

// List variables hold their list by shared reference, like the lists of the
// editor data they mirror: whoever holds the list object sees in-place
// changes (AddElement) at once.
using IntList = std::shared_ptr<std::vector<int>>;
using BoolList = std::shared_ptr<std::vector<bool>>;

inline IntList MakeIntList(std::vector<int> values = {}) {
    return std::make_shared<std::vector<int>>(std::move(values));
}
inline BoolList MakeBoolList(std::vector<bool> values = {}) {
    return std::make_shared<std::vector<bool>>(std::move(values));
}

template <class T = void> class Saveable;

// The base of every saveable variable: a data asset with a save id, seen by
// the save manager only through type-erased states (std::any holding the
// variable's T). The asset's name (engine::Object::name) is used in messages.
template <> class Saveable<void> : public engine::Object {
public:
    const std::string& SaveId() const { return _saveId; }
    void SetSaveId(std::string id) { _saveId = std::move(id); }

    // The default, type-erased (for list types, the default list object itself).
    virtual std::any GetDefaultValue() const = 0;
    // Makes the state the current value. A state of another type, or one the
    // variable's restore check refuses, changes nothing and returns false with
    // the reason in `why`.
    virtual bool RestoreState(const std::any& state, std::string* why = nullptr) = 0;
    // The current value, type-erased (for list types, the live list object).
    virtual std::any CaptureState() const = 0;
    // Counts every write of the value (restores too), so a reader can tell
    // whether anything has set it since it last looked.
    std::uint64_t writeCount() const { return writes_; }

protected:
    std::string _saveId;
    std::uint64_t writes_ = 0;
};

namespace detail {
template <class T> struct IsSharedList : std::false_type {};
template <class E> struct IsSharedList<std::shared_ptr<std::vector<E>>> : std::true_type {};

// Values are taken as they are; lists are copied into a new list object.
template <class T> T FreshCopy(const T& value) {
    if constexpr (IsSharedList<T>::value) {
        using List = typename T::element_type;
        return value ? std::make_shared<List>(*value) : std::make_shared<List>();
    } else {
        return value;
    }
}
} // namespace detail

// A variable of type T: a default, a current value and the ValueSet event.
template <class T> class Saveable : public Saveable<> {
public:
    // Refuses a restored value that cannot be right (an index outside its database).
    using RestoreCheck = std::function<bool(const T& value, std::string& why)>;

    // Raised with the value on every write of RuntimeValue, equal or not, and
    // when a list changes in place.
    engine::Event<T> ValueSet;

    const T& InitialValue() const { return _initialValue; }
    void SetInitialValue(T value) { _initialValue = std::move(value); }

    const T& RuntimeValue() const { return _runtimeValue; }
    void SetRuntimeValue(T value) {
        if constexpr (detail::IsSharedList<T>::value) {
            if (!value) value = detail::FreshCopy(value); // a missing list reads as an empty one
        }
        _runtimeValue = std::move(value);
        ++writes_;
        ValueSet.Invoke(_runtimeValue);
    }

    // The enable step (run when the asset is loaded): the default becomes the
    // current value (a copy, for lists).
    virtual void OnEnable() { SetRuntimeValue(detail::FreshCopy(_initialValue)); }

    std::any GetDefaultValue() const override { return _initialValue; }
    std::any CaptureState() const override { return _runtimeValue; }
    bool RestoreState(const std::any& state, std::string* why = nullptr) override {
        const T* value = std::any_cast<T>(&state);
        if (!value) {
            if (why) *why = "the state is of another type";
            return false;
        }
        if (restoreCheck_) {
            std::string reason;
            if (!restoreCheck_(*value, reason)) {
                if (why) *why = reason;
                return false;
            }
        }
        SetRuntimeValue(detail::FreshCopy(*value));
        return true;
    }

    void SetRestoreCheck(RestoreCheck check) { restoreCheck_ = std::move(check); }

protected:
    Saveable() = default;
    Saveable(std::string name, std::string saveId, T initialValue) : _initialValue(std::move(initialValue)) {
        SetName(std::move(name));
        _saveId = std::move(saveId);
    }

    void OnValueChanged(const T& value) {
        ++writes_;
        ValueSet.Invoke(value);
    }

    T _initialValue{};
    T _runtimeValue{};

private:
    RestoreCheck restoreCheck_;
};

} // namespace Hopper::Data
