#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// Another store with a word after each save that wrote something: where the saved file must go
// on further (a browser copies its files into its own storage after each save).
class NotifyingPrefs final : public PrefsStore {
public:
    NotifyingPrefs(std::unique_ptr<PrefsStore> inner, std::function<void()> onSaved);

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // The inner store's save; `onSaved` runs after one that succeeded with changes to write.
    bool Save() override;
    bool IsDirty() const override { return inner_->IsDirty(); }

    PrefsStore& inner() { return *inner_; }

private:
    std::unique_ptr<PrefsStore> inner_;
    std::function<void()> onSaved_;
};

}  // namespace engine
