/*
 * Starts a clip on one of two audio sources, given directly or looked up by index. The index
 * overloads go through Pick to the clip overloads, so both routes end in Play, which throws when
 * the source is not set. A bad index throws before any source is touched.
 */
#include "game/core/MusicManager.h"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioSource.h"

namespace game {

void MusicManager::PlayMusic(int clipIndex) {
    PlayMusic(Pick(musicClips, "musicClips", clipIndex));
}

void MusicManager::PlayUI(int clipIndex) {
    PlayUI(Pick(UIClips, "UIClips", clipIndex));
}

void MusicManager::PlayMusic(const engine::AudioClipPtr& clip) {
    Play(musicSource.get(), "musicSource", clip);
}

void MusicManager::PlayUI(const engine::AudioClipPtr& clip) {
    Play(UISource.get(), "UISource", clip);
}

void MusicManager::Play(engine::AudioSource* source, const char* field,
                        const engine::AudioClipPtr& clip) {
    if (!source)
        throw std::logic_error("MusicManager '" + name() + "': " + field + " is not set");
    source->SetClip(clip);
    source->Play();
}

const engine::AudioClipPtr& MusicManager::Pick(const std::vector<engine::AudioClipPtr>& list,
                                               const char* field, int index) const {
    // With two clips, 0 and 1 pass while -1 and 2 throw; an empty list rejects every index.
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range("MusicManager '" + name() + "': " + field + " has no clip " +
                                std::to_string(index) + " (it holds " +
                                std::to_string(list.size()) + ")");
    return list[static_cast<std::size_t>(index)];
}

}  // namespace game
