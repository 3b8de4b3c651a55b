#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "state/general_snapshot.hpp"
#include "state/run_history.hpp"
#include "state/run_record.hpp"

namespace tolvaro {

/// Keeps the runs of the play scene. It notes the session record the scene was built with and
/// the frame each run starts on; at each game over it makes the run's record and code, keeps
/// them in the run history (the ten longest, the day's best, the longest run) and saves. A run
/// revived after its game over goes on as the same run, and its kept entry grows with it.
/// Replayed scenes keep nothing.
class RunTracker final : public ComponentOf<RunTracker> {
  public:
    static void describe(FieldSet<RunTracker>&) {}

    void awake() override;
    void update() override;

    /// Whether a run is on (from its first press to its game over).
    bool running() const { return state_ == State::Running; }
    std::int64_t startFrame() const { return start_; }
    /// The record and code of the run that ended last in this scene.
    const std::optional<RunRecord>& lastRun() const { return lastRun_; }
    const std::string& lastCode() const { return lastCode_; }
    /// The longest run ended in this scene so far: its course is this scene's.
    const std::optional<RunRecord>& sceneBest() const { return sceneBest_; }
    /// The day whose course of the day this scene plays, if it does.
    std::optional<std::int64_t> day() const { return day_; }

  private:
    enum class State { Waiting, Running, Over, Revived };

    void startRun();
    void finish();

    GeneralSnapshot entry_;
    std::optional<std::int64_t> day_;
    State state_ = State::Waiting;
    std::int64_t start_ = 0;
    std::optional<RunRecord> lastRun_;
    std::string lastCode_;
    std::optional<RunRecord> sceneBest_;
    // This run's entry among the ten longest, if it made one.
    std::optional<TopRun> keptTop_;
};

}  // namespace tolvaro
