#pragma once
// Localization tables: one table of key → text per language, a current language and a
// notification when it changes.
//
// Tables come from data/localization/<Language>.json, one flat object of strings:
//   { "UI.Settings.Sound": "Sound", "UI.Settings.On": "On", ... }
// The language is the file name without ".json" ("English", "Russian").
//
// A key the current table lacks reads as the key itself (one warning per language and key),
// so a missing text is visible on screen but never stops the game. A damaged file is
// refused whole with one error naming the file and the problem; its language then shows keys.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Localization {
public:
    using Table = std::map<std::string, std::string, std::less<>>;
    using SubscriptionId = std::uint64_t;  // 0 is never handed out
    using LanguageChangedHandler = std::function<void()>;

    static constexpr const char* DefaultLanguage = "English";

    Localization() = default;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // Loads every *.json in the folder (in name order). Returns false if the folder cannot be
    // read or any file was refused; the good files are loaded either way.
    bool LoadFolder(const std::string& folder);
    // Loads (or replaces) the table of the language named by the file. False if refused.
    bool LoadFile(const std::string& file);
    // Installs a table directly (tests, generated tables). Replaces an existing one.
    void SetTable(std::string language, Table texts);
    void Clear();

    // Text of the key in the current language, or the key itself.
    std::string GetText(std::string_view key) const;
    bool HasText(std::string_view key) const;

    const std::string& CurrentLanguage() const { return _current; }
    // Switches the language and notifies when it actually changes. A language without a
    // table is still selected (texts then read as keys) and returns false with a warning.
    bool SetCurrentLanguage(std::string_view language);
    // Languages with a table, in name order.
    std::vector<std::string> Languages() const;
    const Table* FindTable(std::string_view language) const;

    // Called after each change of the current language (and after the current language's
    // table is reloaded). Subscribing or unsubscribing from inside a handler is safe: a
    // handler removed during a notification is not called afterwards, one added during it
    // is first called on the next one. Ids are unique across instances, so unsubscribing
    // from a replaced instance is a harmless no-op.
    SubscriptionId SubscribeLanguageChanged(LanguageChangedHandler handler);
    bool UnsubscribeLanguageChanged(SubscriptionId id);
    std::size_t SubscriberCount() const;

private:
    struct Subscriber {
        SubscriptionId id;
        std::shared_ptr<LanguageChangedHandler> handler;
        bool removed = false;
    };
    void NotifyLanguageChanged();

    std::map<std::string, Table, std::less<>> _tables;
    std::string _current = DefaultLanguage;
    std::vector<Subscriber> _subscribers;
    int _notifying = 0;
    mutable std::set<std::pair<std::string, std::string>> _warnedMissing;
    static inline SubscriptionId _nextSubscriptionId = 1;
};

}  // namespace engine
