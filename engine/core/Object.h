#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Base of everything that lives in a scene. An object's lifetime token dies
// when the object is really destroyed (at the end of the frame), which is what
// every Ref<T> watches.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // True between Destroy() and the end of the frame.
    bool pendingDestroy() const { return pendingDestroy_; }

    const std::shared_ptr<int>& lifetimeToken() const { return token_; }

protected:
    friend class Runtime;
    std::string name_;
    bool pendingDestroy_ = false;

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// A weak handle to a scene object. Tests false once the object is destroyed,
// so game code never touches freed memory through it.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) token_ = static_cast<const Object*>(object)->lifetimeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    // Identity comparison; two dead refs to different objects stay different.
    bool operator==(const Ref& o) const {
        return ptr_ == o.ptr_ && !token_.owner_before(o.token_) && !o.token_.owner_before(token_);
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> token_;
};

} // namespace engine
