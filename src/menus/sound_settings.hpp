#pragma once

namespace tolvaro {

class Context;

/// The player's sound: on or off and a volume in ten steps, kept in the preferences and applied
/// to the engine's audio. Missing keys mean sound on at full volume.
class SoundSettings {
  public:
    static constexpr int kSteps = 10;

    /// Applies what the preferences hold (at start-up).
    static void apply(Context& ctx);
    static bool muted(const Context& ctx);
    /// 0 to kSteps.
    static int volume(const Context& ctx);
    /// Sound off or on again; saved at once.
    static void toggleMuted(Context& ctx);
    /// A step louder (+1) or quieter (-1), within 0 to kSteps; saved at once. Changing the
    /// volume turns the sound on.
    static void changeVolume(Context& ctx, int steps);
};

}  // namespace tolvaro
