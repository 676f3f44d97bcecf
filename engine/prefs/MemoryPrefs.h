#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// Preferences kept in memory only: for tests, and the base of the file store.
class MemoryPrefs : public PrefsStore {
public:
    static_assert(sizeof(int) == 4, "preference integers are 32-bit");

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Nothing to persist: only marks the values as saved.
    bool Save() override;
    bool IsDirty() const override { return dirty_; }

protected:
    using Value = std::variant<int, std::string>;
    // Ordered by key so that anything written from it comes out the same every time.
    using Values = std::map<std::string, Value, std::less<>>;

    const Values& values() const { return values_; }
    // Replaces the contents without counting as a change (loading).
    void Reset(Values values);
    void MarkSaved() { dirty_ = false; }

private:
    void Set(std::string_view key, Value value);

    Values values_;
    bool dirty_ = false;
};

}  // namespace engine
