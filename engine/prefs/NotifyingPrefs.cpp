/*
 * Forwards each preference call to the wrapped store, which holds the values and the dirty state.
 * Save alone adds behaviour: it runs the callback once the inner save has succeeded.
 */
#include "engine/prefs/NotifyingPrefs.h"

#include <utility>

namespace engine {

NotifyingPrefs::NotifyingPrefs(std::unique_ptr<PrefsStore> inner, std::function<void()> onSaved)
    : inner_(std::move(inner)), onSaved_(std::move(onSaved)) {}

int NotifyingPrefs::GetInt(std::string_view key, int defaultValue) const {
    return inner_->GetInt(key, defaultValue);
}

void NotifyingPrefs::SetInt(std::string_view key, int value) {
    inner_->SetInt(key, value);
}

std::string NotifyingPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    return inner_->GetString(key, defaultValue);
}

void NotifyingPrefs::SetString(std::string_view key, std::string_view value) {
    inner_->SetString(key, value);
}

bool NotifyingPrefs::HasKey(std::string_view key) const {
    return inner_->HasKey(key);
}

void NotifyingPrefs::DeleteKey(std::string_view key) {
    inner_->DeleteKey(key);
}

void NotifyingPrefs::DeleteAll() {
    inner_->DeleteAll();
}

bool NotifyingPrefs::Save() {
    // Read before saving, because a successful save clears the dirty state. A clean store thus
    // saves without a notification, and a failed save gives none either.
    const bool changed = inner_->IsDirty();
    const bool ok = inner_->Save();
    if (ok && changed && onSaved_)
        onSaved_();
    return ok;
}

}  // namespace engine
