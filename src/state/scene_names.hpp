/*
 * Gives the scene names as constants, so callers share one spelling.
 */
#pragma once

namespace tolvaro::SceneNames {

inline constexpr const char* Intro = "scene_intro";
inline constexpr const char* Main = "Main";
inline constexpr const char* Unlock = "scene_unlock";

}  // namespace tolvaro::SceneNames
