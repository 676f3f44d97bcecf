/*
 * Keeps the values in a map of int-or-string variants, with a dirty flag that tells whether they
 * changed since the last save. Both setters pass through Set, which raises the flag only when the
 * stored value really differs, and the deletes raise it only when something was removed.
 */
#include "engine/prefs/MemoryPrefs.h"

#include <utility>

namespace engine {

int MemoryPrefs::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    // Null when the key holds the other type: a stored string "5" read as an int gives the
    // default, with no conversion.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPrefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

std::string MemoryPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool MemoryPrefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemoryPrefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void MemoryPrefs::DeleteAll() {
    if (!values_.empty()) {
        values_.clear();
        dirty_ = true;
    }
}

bool MemoryPrefs::Save() {
    dirty_ = false;
    return true;
}

void MemoryPrefs::Reset(Values values) {
    // dirty_ keeps whatever state it had before the call.
    values_ = std::move(values);
}

void MemoryPrefs::Set(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    } else if (it->second != value) {
        // Variants of different types compare unequal, so int 1 set over string "1" replaces it
        // and counts as a change.
        it->second = std::move(value);
        dirty_ = true;
    }
}

}  // namespace engine
