#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/scene_session.hpp"
#include "state/general_snapshot.hpp"

namespace tolvaro {

/// One run as far as it takes to play it again: the play scene's seed and what reached the
/// scene from its build to the run's game over, the session record the scene was built with
/// (the figure worn is `entry.ActualCharacter`), and what came of it.
struct RunRecord {
    SceneSession::Recording session;
    GeneralSnapshot entry;
    /// Frames from the scene's build: the press that started the run, and its game over.
    std::int64_t start = 0;
    std::int64_t end = 0;
    /// The run's score in metres.
    int distance = 0;
    /// The day (Calendar) whose course of the day this was, if it was one.
    std::optional<std::int64_t> day;

    bool operator==(const RunRecord&) const = default;
};

}  // namespace tolvaro
