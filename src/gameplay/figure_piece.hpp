#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.hpp"

namespace tolvaro {

/// A piece of the figure besides "Player" (the head, the body, the arm, the legs): it keeps what
/// it touches. Its contacts cost nothing, but while it still rests on what "Player" let go of,
/// the figure has not left it: a figure that lands on its feet and topples over onto the same
/// spikes meets them once.
class FigurePiece final : public ComponentOf<FigurePiece> {
  public:
    void onCollisionBegin2D(const Collision2D& collision) override;
    void onCollisionEnd2D(const Collision2D& collision) override;

    /// When this piece last touched the object (now while it touches it); nothing when it has
    /// not touched it lately, or when the piece has come off the figure (a lost limb).
    std::optional<double> lastTouched(std::uint64_t object) const;

    /// Whether the piece, still on the figure, touches the object now.
    bool touches(const GameObject& other) const;

    /// What a piece forgets: a touch that ended longer ago than this.
    static constexpr double kMemorySeconds = 1.0;

  private:
    struct Touch {
        std::uint64_t object;
        int contacts;
        double endedAt;
    };
    double now() const;
    bool joined() const;
    std::vector<Touch> touches_;
};

}  // namespace tolvaro
