#pragma once
// TextCache: a bounded least-recently-used cache of results keyed by a text, a language and a few
// numbers. Finding an entry allocates nothing (the key is looked at through views), so a label drawn
// every frame costs one hash and one comparison.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct TextCacheKey {
    std::string_view text;
    std::string_view language;
    std::array<int32_t, 12> numbers{};
};

template <typename Value> class TextCache {
  public:
    explicit TextCache(size_t capacity) : capacity(capacity < 1 ? 1 : capacity) {}

    std::shared_ptr<const Value> Find(const TextCacheKey& key) {
        size_t hash = Hash(key);
        auto range = index.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it) {
            if (Matches(*it->second, key)) {
                entries.splice(entries.begin(), entries, it->second); // most recent first
                return it->second->value;
            }
        }
        return nullptr;
    }

    void Insert(const TextCacheKey& key, std::shared_ptr<const Value> value) {
        if (Find(key) != nullptr) {
            entries.front().value = std::move(value);
            return;
        }
        if (entries.size() >= capacity) {
            Evict();
        }
        size_t hash = Hash(key);
        entries.push_front(
            Entry{std::string(key.text), std::string(key.language), key.numbers, hash, std::move(value)});
        index.emplace(hash, entries.begin());
    }

    void Clear() {
        index.clear();
        entries.clear();
    }
    size_t Size() const { return entries.size(); }

  private:
    struct Entry {
        std::string text;
        std::string language;
        std::array<int32_t, 12> numbers;
        size_t hash;
        std::shared_ptr<const Value> value;
    };
    using Iterator = typename std::list<Entry>::iterator;

    static size_t Hash(const TextCacheKey& key) {
        size_t hash = std::hash<std::string_view>{}(key.text);
        auto mix = [&hash](size_t value) {
            hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
        };
        mix(std::hash<std::string_view>{}(key.language));
        for (int32_t number : key.numbers) {
            mix(static_cast<size_t>(static_cast<uint32_t>(number)));
        }
        return hash;
    }

    static bool Matches(const Entry& entry, const TextCacheKey& key) {
        return entry.numbers == key.numbers && entry.text == key.text && entry.language == key.language;
    }

    void Evict() {
        Iterator last = std::prev(entries.end());
        auto range = index.equal_range(last->hash);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == last) {
                index.erase(it);
                break;
            }
        }
        entries.pop_back();
    }

    size_t capacity;
    std::list<Entry> entries;
    std::unordered_multimap<size_t, Iterator> index;
};
