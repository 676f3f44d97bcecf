/*
 * Wraps a scene name so that it passes as a plain string and can key hashed containers.
 */
#pragma once

#include <functional>
#include <string>

namespace game {

// A scene chosen in authored content, kept by name.
struct SceneField {
    std::string m_sceneName;

    const std::string& SceneName() const { return m_sceneName; }
    operator const std::string&() const { return m_sceneName; }
    friend bool operator==(const SceneField& a, const SceneField& b) {
        return &a == &b || a.m_sceneName == b.m_sceneName;
    }
};

}  // namespace game

template <>
struct std::hash<game::SceneField> {
    // Hashes the name alone, the same data operator== compares, so equal fields get equal hashes.
    std::size_t operator()(const game::SceneField& f) const noexcept {
        return std::hash<std::string>()(f.m_sceneName);
    }
};
