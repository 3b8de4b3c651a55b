#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "state/run_record.hpp"

namespace tolvaro {

/// Why a text is no run code to play: the message is for the player, as it stands.
class RunCodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A run as a short text anyone can paste: a version, the run coded with an adaptive range
/// coder (a swing costs about a byte and a half), and a CRC-32 over all of it, in URL-safe
/// base 64. A changed, missing or extra letter fails the check; a code of another version or
/// of no run of this game is refused, never played.
class RunCode {
  public:
    /// 2: pauses among the events.
    static constexpr int kVersion = 2;
    static constexpr int kFirstVersion = 1;
    /// Longer texts are no code of ours (a run of hours is a few hundred kilobytes).
    static constexpr std::size_t kMaxTextLength = 1 << 20;

    static std::string encode(const RunRecord& record);
    /// Throws RunCodeError.
    static RunRecord decode(std::string_view code);
    /// The code in what a player pasted: blanks and line breaks dropped, and from a link only
    /// its "run" parameter.
    static std::string extract(std::string_view pasted);
};

}  // namespace tolvaro
