// A change event with any number of listeners.
//
//   auto token = doc.OnChange.subscribe([](TMolInfo& sender) { ... });
//   doc.OnChange.unsubscribe(token);
//
// Listeners run in the order they subscribed. A listener may subscribe or
// unsubscribe listeners (itself included) while the event fires; one that is
// removed during firing is not called any more.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zv {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token subscribe(Handler handler)
    {
        const Token token = next_++;
        handlers_.emplace_back(token, std::move(handler));
        return token;
    }

    void unsubscribe(Token token)
    {
        std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
    }

    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    void operator()(Args... args) const
    {
        if (handlers_.empty())
            return;
        std::vector<Token> tokens;
        tokens.reserve(handlers_.size());
        for (const auto& h : handlers_)
            tokens.push_back(h.first);
        for (Token token : tokens) {
            auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                   [token](const auto& h) { return h.first == token; });
            if (it == handlers_.end())
                continue;
            Handler handler = it->second;  // the listener may remove itself
            handler(args...);
        }
    }

private:
    std::vector<std::pair<Token, Handler>> handlers_;
    Token next_ = 1;
};

} // namespace zv
