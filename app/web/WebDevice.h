#pragma once

namespace engine {
class Engine;
}

namespace app {

// What the page learns about the device it runs on, for the quality and frame-rate choice.
struct WebDevice {
    // The screen in device pixels, in the current orientation.
    int pixelWidth = 0;
    int pixelHeight = 0;
    // navigator.deviceMemory in megabytes; browsers that report none (Safari, Firefox) count as
    // kUnreportedMemoryMb.
    static constexpr int kUnreportedMemoryMb = 2048;
    int memoryMb = kUnreportedMemoryMb;
    bool memoryReported = false;
    bool ios = false;    // an iPhone or iPad (iPads say they are Macs, but have touch)
    bool phone = false;  // a touch screen is the main pointer
    // 30 frames a second on phones, 60 on desktop browsers.
    int targetFrameRate = 60;
};

WebDevice QueryWebDevice();

// Picks the quality level and rendering resolution for `device`, and says what it found.
void ApplyWebDevice(engine::Engine& engine, const WebDevice& device);

}  // namespace app
