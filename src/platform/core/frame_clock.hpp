#pragma once

#include <cstdint>

namespace tolvaro {

/// Time as the game sees it. Headless, every frame is exactly 1/60 s and real time advances
/// with the frames, so a run never depends on the machine's speed.
struct FrameClock {
    static constexpr float kFixedStep = 1.0f / 60.0f;

    /// 0 while the engine is paused: nothing of the game moves.
    float deltaTime = kFixedStep;
    /// The frame's length also while paused.
    float unscaledDeltaTime = kFixedStep;
    /// Frame time smoothed over recent frames.
    float smoothDeltaTime = kFixedStep;
    /// Game time since start, the sum of the frame times outside pauses.
    double time = 0;
    double realtimeSinceStartup = 0;
    std::int64_t frameCount = 0;
    int screenWidth = 1280;
    int screenHeight = 720;
    /// The picture's size in its own pixels, when a window or a replay sets it; 0 for the one
    /// 288 pixels high that the screen's shape gives (headless runs).
    int viewWidth = 0;
    int viewHeight = 0;
};

}  // namespace tolvaro
