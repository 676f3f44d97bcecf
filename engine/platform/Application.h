#pragma once

namespace engine {

enum class RuntimePlatform { Desktop, Android, IPhone, Browser };

// What the game asks of the device it runs on, and what it knows of it: the window backend
// applies the frame-rate target and the screen saver switch every frame, and fills in the
// platform and the memory when it opens.
struct Application {
    // Frames a second the frame loop holds to; 0 or less: the window's own cap.
    int targetFrameRate = 0;
    // The screen stays awake (no screen saver, no dimming) while the game runs.
    bool screenNeverSleeps = false;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    // The device's memory in megabytes; 0 while unknown.
    int systemMemorySize = 0;
    // A quality level has been picked for this device; the pick runs once per process, however
    // often the scene that makes it is loaded.
    bool qualityChosen = false;
    // The player asked to leave the game (and confirmed): the frame loop ends after this
    // frame, and the run saves and ends as when the window is closed.
    bool quitRequested = false;
};

}  // namespace engine
