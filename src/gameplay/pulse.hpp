#pragma once

namespace tolvaro {

class Context;
class GameObject;

/// Grows an icon to `peak` over `time` and, after `delay`, brings it back to `rest` (the second
/// tween takes over from wherever the first has got to).
void pulseScale(Context& ctx, GameObject& object, float peak, float rest, float time, float delay);

}  // namespace tolvaro
