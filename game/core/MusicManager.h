#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioSource;
}

namespace game {

// Plays the game's music and interface sounds on its two sources; callers pick a clip by index
// from the two authored lists.
class MusicManager : public engine::Component {
public:
    static constexpr int kGameMusic = 0;
    static constexpr int kGetawayMusic = 1;
    static constexpr int kMinMusicClips = 2;
    static constexpr int kMinUIClips = 5;

    // Authored: 0 the game music, 1 the getaway music.
    std::vector<engine::AudioClipPtr> musicClips;
    // Authored: 0 purchase / mission chosen, 3 start screen closing, 4 upgrade revealed; 1 and
    // 2 are not played by code.
    std::vector<engine::AudioClipPtr> UIClips;
    engine::Handle<engine::AudioSource> musicSource;  // authored
    engine::Handle<engine::AudioSource> UISource;     // authored

    // Sets the clip on the source and plays it from the start, replacing what was playing.
    // An index outside the list throws std::out_of_range: the content is missing a clip.
    void PlayMusic(int clipIndex);
    void PlayUI(int clipIndex);
    void PlayMusic(const engine::AudioClipPtr& clip);
    void PlayUI(const engine::AudioClipPtr& clip);

private:
    void Play(engine::AudioSource* source, const char* field, const engine::AudioClipPtr& clip);
    const engine::AudioClipPtr& Pick(const std::vector<engine::AudioClipPtr>& list,
                                     const char* field, int index) const;
};

}  // namespace game
