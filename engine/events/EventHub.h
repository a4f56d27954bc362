#pragma once
// The string-keyed event hub. Every event name carries one fixed list of payload types;
// the first Declare, Subscribe or Publish of a name fixes it, and a handler or publisher
// with other types is refused with an error that names the event. Handlers run
// synchronously in registration order; unsubscribing (even from inside a handler) is safe.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

using SubscriptionId = std::uint64_t;  // 0 means "refused"

// A payload value as observers (the simulator's event log) see it.
using EventValue = std::variant<int, float, bool, std::string>;

class EventHub {
public:
    using Observer = std::function<void(std::string_view name, const std::vector<EventValue>& args)>;

    // The hub the game talks over.
    static EventHub& Instance();

    template <class... Args>
    bool Declare(std::string_view name) {
        return CheckSignature(name, Signature<Args...>(), "declaration");
    }

    template <class... Args>
    SubscriptionId Subscribe(std::string_view name, std::function<void(Args...)> handler) {
        using Fn = std::function<void(typename Normalize<Args>::type...)>;
        if (!CheckSignature(name, Signature<Args...>(), "handler")) return 0;
        auto holder = std::make_shared<Fn>([h = std::move(handler)](typename Normalize<Args>::type... a) { h(a...); });
        return AddHandler(name, std::static_pointer_cast<void>(holder));
    }
    // Subscribe(name, lambda) with the payload types taken from the lambda.
    template <class F>
    SubscriptionId Subscribe(std::string_view name, F&& handler) {
        return Subscribe(name, std::function(std::forward<F>(handler)));
    }

    bool Unsubscribe(SubscriptionId id);

    // Returns false (and logs the error) when the types do not match the event.
    template <class... Args>
    bool Publish(std::string_view name, const Args&... args) {
        return PublishTyped<typename Normalize<Args>::type...>(name,
                                                               static_cast<typename Normalize<Args>::type>(args)...);
    }

    // Called for every accepted publish, before the handlers.
    SubscriptionId AddObserver(Observer observer);
    void RemoveObserver(SubscriptionId id);

    std::size_t HandlerCount(std::string_view name) const;
    // Forgets every handler and signature (between tests or scenes); observers stay.
    void Clear();

    // Built once per payload list: publishing is hot and should not allocate for it.
    template <class... Args>
    static const std::vector<std::type_index>& Signature() {
        static const std::vector<std::type_index> sig{std::type_index(typeid(typename Normalize<Args>::type))...};
        return sig;
    }

private:
    // Text (literals, views) travels as std::string; everything else as its decayed type.
    template <class T>
    struct Normalize {
        using D = std::decay_t<T>;
        using type = std::conditional_t<std::is_same_v<D, const char*> || std::is_same_v<D, char*> ||
                                            std::is_same_v<D, std::string_view>,
                                        std::string, D>;
    };

    struct Handler {
        SubscriptionId id;
        std::shared_ptr<void> fn;
        bool removed = false;
    };
    struct Channel {
        std::vector<std::type_index> signature;
        std::vector<Handler> handlers;
        int publishing = 0;
        bool hasRemoved = false;
        std::size_t removedCount = 0;
    };
    // Counts a publish in progress and tidies the channel afterwards, even if a handler throws.
    struct PublishScope {
        std::shared_ptr<Channel> ch;
        explicit PublishScope(std::shared_ptr<Channel> c) : ch(std::move(c)) { ++ch->publishing; }
        ~PublishScope() {
            --ch->publishing;
            Sweep(*ch);
        }
        PublishScope(const PublishScope&) = delete;
        PublishScope& operator=(const PublishScope&) = delete;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    template <class... Args>
    bool PublishTyped(std::string_view name, Args... args) {
        std::shared_ptr<Channel> ch = ChannelFor(name, Signature<Args...>(), "publisher");
        if (!ch) return false;
        if (!_observers.empty()) NotifyObservers(name, {ToValue(args)...});
        using Fn = std::function<void(Args...)>;
        // The scope holds the channel, so a handler may even Clear() the hub meanwhile.
        PublishScope scope(ch);
        // Handlers subscribed during this publish sit past n and wait for the next one.
        std::size_t n = ch->handlers.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (ch->handlers[i].removed) continue;
            // Keep the callable alive even if the handler unsubscribes itself.
            std::shared_ptr<void> keep = ch->handlers[i].fn;
            (*static_cast<Fn*>(keep.get()))(args...);
        }
        return true;
    }

    template <class T>
    static EventValue ToValue(const T& v) {
        if constexpr (std::is_same_v<T, bool>) return EventValue{v};
        else if constexpr (std::is_enum_v<T>) return EventValue{static_cast<int>(v)};
        else if constexpr (std::is_integral_v<T>) return EventValue{static_cast<int>(v)};
        else if constexpr (std::is_floating_point_v<T>) return EventValue{static_cast<float>(v)};
        else if constexpr (std::is_same_v<T, std::string>) return EventValue{v};
        else return EventValue{std::string("?")};
    }

    bool CheckSignature(std::string_view name, const std::vector<std::type_index>& sig, const char* who);
    std::shared_ptr<Channel> ChannelFor(std::string_view name, const std::vector<std::type_index>& sig,
                                        const char* who);
    SubscriptionId AddHandler(std::string_view name, std::shared_ptr<void> fn);
    void NotifyObservers(std::string_view name, const std::vector<EventValue>& args);
    static void Sweep(Channel& ch);

    std::unordered_map<std::string, std::shared_ptr<Channel>, NameHash, std::equal_to<>> _channels;
    std::unordered_map<SubscriptionId, std::string> _owners;
    std::vector<std::pair<SubscriptionId, Observer>> _observers;
    SubscriptionId _nextId = 1;
};

}  // namespace engine
