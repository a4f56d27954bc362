/*
 * Keeps one channel per event name, holding its payload types and its handlers in subscription
 * order. Declaring, subscribing and publishing all pass through ChannelFor, which creates the
 * channel on first use and refuses later callers whose types differ. Unsubscribing only flags a
 * handler; Sweep erases flagged ones once no publish is walking the list. Handlers and observers
 * draw ids from one counter, and _owners leads from a handler's id back to its event name.
 */
#include "engine/events/EventHub.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {
std::string TypeList(const std::vector<std::type_index>& sig) {
    auto name = [](const std::type_index& t) -> std::string {
        if (t == typeid(int)) return "int";
        if (t == typeid(float)) return "float";
        if (t == typeid(bool)) return "bool";
        if (t == typeid(std::string)) return "string";
        return ShortTypeName(t.name());
    };
    std::string s = "(";
    for (std::size_t i = 0; i < sig.size(); ++i) s += (i ? ", " : "") + name(sig[i]);
    return s + ")";
}
}  // namespace

EventHub& EventHub::Instance() {
    static EventHub hub;
    return hub;
}

// Returns null on a mismatch; types are compared in order, so (int, float) and (float, int)
// differ. Even a publish nobody listens to creates the channel and fixes its types.
std::shared_ptr<EventHub::Channel> EventHub::ChannelFor(std::string_view name, const std::vector<std::type_index>& sig,
                                                        const char* who) {
    auto it = _channels.find(name);
    if (it == _channels.end()) {
        auto ch = std::make_shared<Channel>();
        ch->signature = sig;
        _channels.emplace(std::string(name), ch);
        return ch;
    }
    if (it->second->signature != sig) {
        Log::Error("Event \"" + std::string(name) + "\" carries " + TypeList(it->second->signature) + " but the " +
                   who + " uses " + TypeList(sig) + "; refused");
        return nullptr;
    }
    return it->second;
}

bool EventHub::CheckSignature(std::string_view name, const std::vector<std::type_index>& sig, const char* who) {
    return ChannelFor(name, sig, who) != nullptr;
}

// The name must have passed CheckSignature first: the lookup is dereferenced untested, and
// publishing casts fn back to the channel's function type.
SubscriptionId EventHub::AddHandler(std::string_view name, std::shared_ptr<void> fn) {
    Channel& ch = *_channels.find(name)->second;
    SubscriptionId id = _nextId++;
    ch.handlers.push_back({id, std::move(fn), false});
    _owners.emplace(id, std::string(name));
    return id;
}

bool EventHub::Unsubscribe(SubscriptionId id) {
    auto it = _owners.find(id);
    if (it == _owners.end()) return false;
    // Looked up before the erase, which destroys the name held in the entry.
    auto ch = _channels.find(it->second);
    _owners.erase(it);
    if (ch == _channels.end()) return false;
    Channel& channel = *ch->second;
    // Handlers are appended with rising ids, so the one to remove is found by bisection.
    auto h = std::lower_bound(channel.handlers.begin(), channel.handlers.end(), id,
                              [](const Handler& handler, SubscriptionId value) { return handler.id < value; });
    if (h != channel.handlers.end() && h->id == id && !h->removed) {
        h->removed = true;
        channel.hasRemoved = true;
        ++channel.removedCount;
    }
    Sweep(channel);
    return true;
}

void EventHub::Sweep(Channel& ch) {
    // A running publish walks the handlers by index, so erasing now would shift entries under it;
    // its PublishScope sweeps when it ends.
    if (ch.publishing > 0 || !ch.hasRemoved) return;
    // Compacting on every removal (or every few) would make tearing down thousands of
    // listeners quadratic; removed entries are skipped until they are a quarter of the list.
    if (ch.removedCount * 4 < ch.handlers.size()) return;
    // With 100 handlers, 24 removed gives 96 < 100 and waits; the 25th gets here.
    std::erase_if(ch.handlers, [](const Handler& h) { return h.removed; });
    ch.hasRemoved = false;
    ch.removedCount = 0;
}

SubscriptionId EventHub::AddObserver(Observer observer) {
    SubscriptionId id = _nextId++;
    _observers.emplace_back(id, std::move(observer));
    return id;
}

void EventHub::RemoveObserver(SubscriptionId id) {
    std::erase_if(_observers, [id](const auto& p) { return p.first == id; });
}

void EventHub::NotifyObservers(std::string_view name, const std::vector<EventValue>& args) {
    // Copied so an observer may add or remove observers while being called; one removed meanwhile
    // still gets this event.
    auto observers = _observers;
    for (auto& [id, o] : observers) o(name, args);
}

std::size_t EventHub::HandlerCount(std::string_view name) const {
    auto it = _channels.find(name);
    if (it == _channels.end()) return 0;
    return static_cast<std::size_t>(std::count_if(it->second->handlers.begin(), it->second->handlers.end(),
                                                  [](const Handler& h) { return !h.removed; }));
}

void EventHub::Clear() {
    // A publish in progress keeps its channel alive; none of its handlers may run any more.
    for (auto& [name, ch] : _channels) {
        for (auto& h : ch->handlers) h.removed = true;
        ch->hasRemoved = true;
        // Assigned rather than added to, since some handlers may already have been counted.
        ch->removedCount = ch->handlers.size();
        Sweep(*ch);
    }
    _channels.clear();
    // _nextId keeps counting, so an id from before the clear cannot match a later handler.
    _owners.clear();
}

}  // namespace engine
