#pragma once

#include <cstdint>

namespace tolvaro {

/// Time as the game sees it. Headless, every frame is exactly 1/60 s and real time advances
/// with the frames, so a run never depends on the machine's speed.
struct FrameClock {
    static constexpr float kFixedStep = 1.0f / 60.0f;

    float deltaTime = kFixedStep;
    /// Frame time smoothed over recent frames.
    float smoothDeltaTime = kFixedStep;
    /// Game time since start, the sum of the frame times.
    double time = 0;
    double realtimeSinceStartup = 0;
    std::int64_t frameCount = 0;
    int screenWidth = 1280;
    int screenHeight = 720;
};

}  // namespace tolvaro
