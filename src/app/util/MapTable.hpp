#pragma once

#include <map>
#include <memory>
#include <utility>

/// Keyed access to a map table: a table from keys to objects that holds both strongly, as the
/// front page binds its native ads to row numbers.
namespace app::maptable {

template <class Key, class Object>
using MapTable = std::map<Key, std::shared_ptr<Object>>;

/// The object under `key`; none when the table has none.
template <class Key, class Object>
std::shared_ptr<Object> objectForKeyedSubscript(const MapTable<Key, Object>& table, const Key& key) {
    const auto found = table.find(key);
    return found == table.end() ? nullptr : found->second;
}

/// Puts `object` under `key`; no object removes the key.
template <class Key, class Object>
void setObjectForKeyedSubscript(MapTable<Key, Object>& table, std::shared_ptr<Object> object, const Key& key) {
    if (!object) {
        table.erase(key);
        return;
    }
    table.insert_or_assign(key, std::move(object));
}

}  // namespace app::maptable
