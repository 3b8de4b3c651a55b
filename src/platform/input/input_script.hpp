#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/input_event.hpp"

namespace tolvaro {

/// A line of an input script that cannot be read; the message carries the line number.
class InputScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Input events by frame, one a line: "<frame> down <x> <y>", "<frame> up",
/// "<frame> click <name>" (press on the named object, release on the next frame),
/// "<frame> key <key>" (action, back, pause, suspend, mute, up, down, left, right or quit; an
/// action key is let go on the next frame), "<frame> keydown action" and "<frame> keyup action"
/// (holding it), "<frame> dt <seconds>" (the frame time of a recorded windowed run) and
/// "<frame> view <width> <height>" (the picture's size from that frame on, in its pixels). A line
/// "seed <N>" gives the seed the run was played with. Blank lines and lines starting with '#'
/// are ignored. Frames count from 1.
class InputScript {
  public:
    /// A recorded hour of play is far smaller; larger files are refused unread.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

    static InputScript parse(const std::string& text);
    static InputScript load(const std::string& path);

    /// Events for this frame, in file order (a click's release shows up the frame after).
    const std::vector<InputEvent>& eventsAt(std::int64_t frame) const;
    /// The recorded frame time, if the script gives one for this frame.
    bool frameTime(std::int64_t frame, float& seconds) const;
    std::int64_t lastFrame() const { return lastFrame_; }
    bool empty() const { return events_.empty(); }
    bool hasFrameTimes() const { return !frameTimes_.empty(); }
    /// The picture's size from this frame on, if the script changes it here.
    bool viewAt(std::int64_t frame, int& width, int& height) const;
    void addView(std::int64_t frame, int width, int height);
    const std::optional<std::uint64_t>& seed() const { return seed_; }
    void setSeed(std::uint64_t seed) { seed_ = seed; }

    /// Appends one event, for recording.
    void add(std::int64_t frame, const InputEvent& event);
    void addFrameTime(std::int64_t frame, float seconds);
    std::string serialize() const;

  private:
    std::map<std::int64_t, std::vector<InputEvent>> events_;
    std::map<std::int64_t, float> frameTimes_;
    std::map<std::int64_t, std::pair<int, int>> views_;
    std::int64_t lastFrame_ = 0;
    std::optional<std::uint64_t> seed_;
};

}  // namespace tolvaro
