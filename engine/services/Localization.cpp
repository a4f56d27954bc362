/*
 * Holds one text table per language and answers lookups from the table of the current one.
 * LoadFolder feeds LoadFile, which checks a whole file before handing it to SetTable, the step
 * that installs it. SetTable and SetCurrentLanguage both end in NotifyLanguageChanged when the
 * visible texts may have changed. Subscribers can come and go while that runs, so removals made
 * meanwhile are only marked and swept afterwards.
 */
#include "engine/services/Localization.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/JsonView.h"
#include "engine/core/Log.h"

namespace engine {

bool Localization::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Log::Error(folder + ": cannot read the localization folder: " + ec.message());
        return false;
    }
    for (const auto& entry : it) {
        if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the order of loading and of logged
    // errors repeatable.
    std::sort(files.begin(), files.end());
    bool ok = true;
    // LoadFile stands first in the && so that it still runs after an earlier file failed; the
    // other way round, one bad file would skip the rest.
    for (const auto& file : files) ok = LoadFile(file.string()) && ok;
    return ok;
}

bool Localization::LoadFile(const std::string& file) {
    // Filled locally and installed only at the end, so a refused file leaves a previously loaded
    // table of that language untouched.
    Table table;
    try {
        nlohmann::json json = JsonView::ParseFile(file);
        JsonView root(json, file);
        if (!root.IsObject()) root.Fail("expected an object of key to text");
        for (auto item = json.begin(); item != json.end(); ++item) {
            if (!item->is_string()) JsonView(*item, file, item.key()).Fail("expected a string");
            table.emplace(item.key(), item->get<std::string>());
        }
    } catch (const DataError& e) {
        Log::Error(e.what());
        return false;
    }
    std::string language = std::filesystem::path(file).stem().string();
    if (language.empty()) {
        Log::Error(file + ": the file name gives no language");
        return false;
    }
    SetTable(std::move(language), std::move(table));
    return true;
}

void Localization::SetTable(std::string language, Table texts) {
    // Compared before the next line moves the name away.
    bool current = language == _current;
    _tables[std::move(language)] = std::move(texts);
    if (current) NotifyLanguageChanged();
}

// Keeps the current language and the subscribers and notifies no one; forgetting the warned keys
// lets each be reported again.
void Localization::Clear() {
    _tables.clear();
    _warnedMissing.clear();
}

const Localization::Table* Localization::FindTable(std::string_view language) const {
    auto it = _tables.find(language);
    return it == _tables.end() ? nullptr : &it->second;
}

std::string Localization::GetText(std::string_view key) const {
    const Table* table = FindTable(_current);
    // Without any table for the language the switch already warned; one warning per key
    // on top of that would only repeat it.
    if (!table) return std::string(key);
    auto it = table->find(key);
    if (it != table->end()) return it->second;
    // emplace reports true only when the pair is new, which limits the log to one warning per
    // language and key even if a text is looked up every frame.
    if (_warnedMissing.emplace(_current, std::string(key)).second)
        Log::Warning("Localization: no text for key \"" + std::string(key) + "\" in " + _current);
    return std::string(key);
}

bool Localization::HasText(std::string_view key) const {
    const Table* table = FindTable(_current);
    return table && table->find(key) != table->end();
}

bool Localization::SetCurrentLanguage(std::string_view language) {
    bool known = FindTable(language) != nullptr;
    if (!known)
        Log::Warning("Localization: no table for language \"" + std::string(language) + "\"; keys are shown instead");
    // Selecting the current language again notifies no one, though the warning above is repeated
    // if it has no table.
    if (language == _current) return known;
    _current = std::string(language);
    NotifyLanguageChanged();
    return known;
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> names;
    for (const auto& [name, table] : _tables) names.push_back(name);
    return names;
}

Localization::SubscriptionId Localization::SubscribeLanguageChanged(LanguageChangedHandler handler) {
    SubscriptionId id = _nextSubscriptionId++;
    _subscribers.push_back({id, std::make_shared<LanguageChangedHandler>(std::move(handler))});
    return id;
}

bool Localization::UnsubscribeLanguageChanged(SubscriptionId id) {
    auto it = std::find_if(_subscribers.begin(), _subscribers.end(),
                           [id](const Subscriber& s) { return s.id == id && !s.removed; });
    if (it == _subscribers.end()) return false;
    // Erasing now would shift later entries down under the running index loop, and one of them
    // would miss its call.
    if (_notifying > 0) it->removed = true;  // swept once the notification is over
    else _subscribers.erase(it);
    return true;
}

std::size_t Localization::SubscriberCount() const {
    return static_cast<std::size_t>(
        std::count_if(_subscribers.begin(), _subscribers.end(), [](const Subscriber& s) { return !s.removed; }));
}

void Localization::NotifyLanguageChanged() {
    ++_notifying;
    // Index loop over the count at the start: handlers added meanwhile wait for the next time.
    std::size_t n = _subscribers.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (_subscribers[i].removed) continue;
        // A handler that subscribes another may make the vector reallocate. The shared pointer
        // keeps the running function alive and in place, so no reference into the vector is held
        // across the call.
        std::shared_ptr<LanguageChangedHandler> keep = _subscribers[i].handler;
        (*keep)();
    }
    // A handler may switch the language and start a nested notification. The counter then goes 1,
    // 2, 1, and only the outermost call, back at 0, sweeps the marked entries.
    if (--_notifying == 0) std::erase_if(_subscribers, [](const Subscriber& s) { return s.removed; });
}

}  // namespace engine
