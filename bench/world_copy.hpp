#pragma once

#include <box2d/box2d.h>

namespace tolvaro {

/// Makes in `to` the bodies, fixtures, masses, velocities and joints of `from`, in the same
/// order: the same world for plain Box2D, without the game around it.
void copyWorld(const b2World& from, b2World& to);

}  // namespace tolvaro
