#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvaro {

class GameObject;

/// One thing that reached the scene's objects from outside, at a frame counted from the
/// scene's build (the first frame after it is 1).
struct SessionEvent {
    enum class Kind : std::uint8_t {
        /// A press delivered to the object at `target` (its path).
        Press,
        /// The held press let go.
        Release,
        /// An outside service's answer handed to the game (a rewarded video's result).
        Answer,
        /// The engine paused, or went on.
        Pause,
        Resume,
    };
    std::int64_t frame = 0;
    Kind kind = Kind::Press;
    /// Press: index into targets().
    int target = 0;
    /// Answer: the answer's value.
    int value = 0;

    bool operator==(const SessionEvent&) const = default;
};

/// What went into one scene since it was built: the seed its game and level streams were
/// seeded from, the frames it ran and the presses and answers that reached it. With the same
/// seed and the same events a scene runs the same, bit for bit, so a session is a run that can
/// be replayed. A replayed session is fed its events by the engine instead of live input.
class SceneSession {
  public:
    /// Sessions longer than this stop recording (hours of play in one scene).
    static constexpr std::size_t kMaxEvents = 100000;

    struct Recording {
        std::uint64_t seed = 0;
        std::vector<std::string> targets;
        std::vector<SessionEvent> events;

        bool operator==(const Recording&) const = default;
    };

    std::uint64_t seed() const { return recording_.seed; }
    /// Counts the builds: an answer asked for in one scene is no event of the next.
    std::uint64_t generation() const { return generation_; }
    /// Frames run since the build.
    std::int64_t frame() const { return frame_; }
    const Recording& recording() const { return recording_; }
    /// False once the session outgrew kMaxEvents: what it recorded no longer replays.
    bool complete() const { return complete_; }
    /// Whether the engine feeds this session from a recording instead of live input.
    bool replaying() const { return replaying_; }
    /// The recording being replayed (empty when live).
    const Recording& replayed() const { return replayed_; }

    /// The next scene built takes this seed instead of the next one of the engine's sequence
    /// (a chosen course).
    void requestSeed(std::uint64_t seed) { requestedSeed_ = seed; }
    /// The next scene built replays this recording (and takes its seed).
    void requestReplay(Recording recording) { requestedReplay_ = std::move(recording); }
    /// Should the next scene built be this one again (played again, fallen out of), it takes
    /// this session's seed again: its course stays.
    void keepSeedOnReload() { keepSeed_ = true; }

    /// Engine side: a scene is being built; `sequenceSeed` is the seed it takes unless one was
    /// asked for or kept.
    void begin(const std::string& sceneName, std::uint64_t sequenceSeed);
    void nextFrame() { ++frame_; }
    void notePress(const GameObject& target);
    void noteRelease();
    void noteAnswer(int value);
    void notePause(bool paused);
    /// The replayed events of the current frame, each once.
    std::vector<SessionEvent> takeReplayed();

  private:
    void add(SessionEvent e);

    std::optional<std::uint64_t> requestedSeed_;
    std::string sceneName_;
    bool keepSeed_ = false;
    std::optional<Recording> requestedReplay_;

    Recording recording_;
    Recording replayed_;
    std::int64_t frame_ = 0;
    std::uint64_t generation_ = 0;
    std::size_t nextReplayed_ = 0;
    bool complete_ = true;
    bool replaying_ = false;
};

}  // namespace tolvaro
