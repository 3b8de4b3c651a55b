#pragma once

namespace tolvaro {

class Application;

/// Runs the game in a window, paced at 60 frames per second, until it quits or the frame limit
/// is reached: 0. Without a display it says so and gives 1 (--headless runs without one).
int runWindowed(Application& app);

}  // namespace tolvaro
