#pragma once
// Random picks and set-like appends on lists. Every draw goes through the given random
// source (the shared one unless told), so a seeded run repeats exactly.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Plumwick::Base {

struct ArrayExtensions {
    // A uniformly random element; none for an empty list.
    template <class T>
    static std::optional<T> GetRandomElement(const std::vector<T>& items,
                                             engine::Random& random = engine::Random::Shared()) {
        if (items.empty()) return std::nullopt;
        return items[static_cast<std::size_t>(random.Index(static_cast<int>(items.size())))];
    }

    // Removes a uniformly random element and returns it; none for an empty list. The other
    // elements keep their order.
    template <class T>
    static std::optional<T> PopRandomElement(std::vector<T>& items, engine::Random& random = engine::Random::Shared()) {
        if (items.empty()) return std::nullopt;
        auto index = static_cast<std::ptrdiff_t>(random.Index(static_cast<int>(items.size())));
        T item = std::move(items[static_cast<std::size_t>(index)]);
        items.erase(items.begin() + index);
        return item;
    }

    // In place: from the last position down to 1, swap with a uniformly random position at
    // or below it.
    template <class T>
    static void Shuffle(std::vector<T>& list, engine::Random& random = engine::Random::Shared()) {
        for (std::size_t i = list.size(); i-- > 1;) {
            auto j = static_cast<std::size_t>(random.Range(0, static_cast<int>(i) + 1));
            using std::swap;
            swap(list[i], list[j]);
        }
    }

    // Appends the element unless the list already holds an equal one.
    template <class T>
    static void AddIfNotExist(std::vector<T>& source, const T& element) {
        if (std::find(source.begin(), source.end(), element) == source.end()) source.push_back(element);
    }

    // Appends, in order, each element the list does not hold yet (repeats in `elements` are
    // added once).
    template <class T>
    static void AddIfNotExist(std::vector<T>& source, const std::vector<T>& elements) {
        for (const T& element : elements) AddIfNotExist(source, element);
    }
};

}  // namespace Plumwick::Base
