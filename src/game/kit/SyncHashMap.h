// The toolkit's synchronised hash maps: every single look-up, insertion and
// clearing is atomic; sequences of them are not.
#pragma once

#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace kit {

template <typename K, typename V>
class SyncHashMap {
public:
    std::optional<V> get(const K& key) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = map_.find(key);
        if (it == map_.end()) return std::nullopt;
        return it->second;
    }
    bool contains(const K& key) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return map_.count(key) != 0;
    }
    void put(const K& key, V value) {
        std::lock_guard<std::mutex> lock(mutex_);
        map_.insert_or_assign(key, std::move(value));
    }
    void remove(const K& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        map_.erase(key);
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        map_.clear();
    }
    // Empties the map and hands back what it held, in one step.
    std::unordered_map<K, V> takeAll() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(map_, {});
    }
    bool empty() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return map_.empty();
    }
    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return map_.size();
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<K, V> map_;
};

}  // namespace kit
