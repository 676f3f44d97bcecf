#pragma once

#include <string>
#include <string_view>

namespace engine {

// Persistent key-value preferences: 32-bit integers and strings by key. A key holds one type at
// a time; reading it as the other type gives the default. Setting a key to the value it already
// has is not a change.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Persists the values if they changed since the last successful save; false on failure
    // (the values stay changed, so a later Save tries again).
    virtual bool Save() = 0;
    virtual bool IsDirty() const = 0;
};

}  // namespace engine
