#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Multicast notification. Add returns a token for Remove; listeners added or
// removed while the event is being invoked take effect from the next Invoke
// (removed ones are skipped at once).
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Event() = default;
    // A copy takes the listeners but not the lifetime of the original, which
    // stays with the object a subscription was made on.
    Event(const Event& o) : handlers_(o.handlers_), lastToken_(o.lastToken_) {}
    Event& operator=(const Event& o) {
        if (this != &o) {
            handlers_ = o.handlers_;
            lastToken_ = o.lastToken_;
        }
        return *this;
    }

    // Expires when this event is destroyed, so a Subscription that outlives it
    // (an event on an object torn down first) leaves it alone.
    std::weak_ptr<void> lifetime() {
        if (!life_) life_ = std::make_shared<char>(0);
        return life_;
    }

    Token Add(Handler handler) {
        Token token = ++lastToken_;
        handlers_.push_back({token, std::move(handler)});
        return token;
    }

    void Remove(Token token) {
        for (auto& entry : handlers_) {
            if (entry.token == token) {
                entry.token = 0;
                dirty_ = true;
            }
        }
        if (depth_ == 0) Compact();
    }

    void Clear() {
        for (auto& entry : handlers_)
            entry.token = 0;
        dirty_ = true;
        if (depth_ == 0) Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers_[i].token == 0) continue;
            // Copy: the handler may add listeners and reallocate the list.
            Handler handler = handlers_[i].handler;
            handler(args...);
        }
        --depth_;
        if (depth_ == 0 && dirty_) Compact();
    }

    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (auto& entry : handlers_)
            n += entry.token != 0;
        return n;
    }
    bool empty() const { return listenerCount() == 0; }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
        dirty_ = false;
    }
    std::vector<Entry> handlers_;
    Token lastToken_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
    std::shared_ptr<void> life_;
};

// Removes its listener when it goes out of scope; for components that
// subscribe in OnEnable and must unsubscribe in OnDisable.
class Subscription {
public:
    Subscription() = default;
    template <class... Args> Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler) {
        auto token = event.Add(std::move(handler));
        remove_ = [&event, token, life = event.lifetime()] {
            if (!life.expired()) event.Remove(token);
        };
    }
    Subscription(Subscription&& o) noexcept : remove_(std::move(o.remove_)) { o.remove_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            remove_ = std::move(o.remove_);
            o.remove_ = nullptr;
        }
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
        if (remove_) remove_();
        remove_ = nullptr;
    }

private:
    std::function<void()> remove_;
};

} // namespace engine
