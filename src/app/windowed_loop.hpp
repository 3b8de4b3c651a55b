#pragma once

namespace tolvaro {

class Application;
class InputScript;

/// Runs the game in a window, paced at 60 frames per second, until it quits or the frame limit
/// is reached. Without a display it says so and falls back to a short headless run.
void runWindowed(Application& app, const InputScript& script);

}  // namespace tolvaro
