#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "state/run_record.hpp"

namespace tolvaro {

class GameObject;
class RunReplay;
class RunTracker;

/// The best run on this course, swinging beside the player: a see-through copy of the figure,
/// posed frame by frame from a replay of that run and in step with the run's clock, and a
/// marker where it ended. Its pieces have no body and no collider, and the replay has streams
/// of its own, so the live run goes exactly as it would without it. The best run on a course
/// is the longest of this scene's, the day's kept best on a course of the day, and the longest
/// kept run when the course is its course. The setting "ghost.enabled" false turns it off.
///
/// Sits on the object "Ghost", whose children are "GhostFigure" (the pieces "GhostHead",
/// "GhostFace", "GhostBody", "GhostPlayer", "GhostArm2", "GhostLeg1", "GhostLeg2") and
/// "GhostMarker" (the lines "GhostPoleShade" and "GhostPole", and "GhostLabel"), all hidden until
/// there is a ghost.
class Ghost final : public ComponentOf<Ghost> {
  public:
    /// How opaque the copy is, and the colour its pieces are tinted (a pale steel).
    float opacity = 0.45f;
    Color tint{0.75f, 0.8f, 0.86f, 1};
    /// Draw order below the figure's own pieces.
    int orderBelow = 20;

    static void describe(FieldSet<Ghost>& f) {
        f.field("opacity", &Ghost::opacity)
            .field("tint", &Ghost::tint)
            .field("orderBelow", &Ghost::orderBelow);
    }

    Ghost();
    ~Ghost() override;

    void start() override;
    void lateUpdate() override;

    /// The run the ghost replays, if there is one for this course.
    const std::optional<RunRecord>& source() const { return source_; }
    /// Whether the copy is out and swinging.
    bool showing() const;
    /// The replay being stepped, if any (for measuring what it costs).
    const RunReplay* replay() const { return replay_.get(); }

  private:
    void prepare();
    void preRoll(std::int64_t frames);
    void begin();
    void pose(bool firstFrame);
    void stop();
    void placeMarker();

    RunTracker* tracker_ = nullptr;
    bool enabled_ = true;
    bool wasRunning_ = false;
    std::optional<RunRecord> source_;
    std::unique_ptr<RunReplay> replay_;
    bool swinging_ = false;
};

}  // namespace tolvaro
