/*
 * Draws a value from the range; equal bounds return directly and consume no random number.
 */
#include "platform/render/float_range.hpp"

#include "platform/core/random.hpp"

namespace tolvaro {

float FloatRange::draw(Random& random) const {
    return min == max ? min : random.range(min, max);
}

}  // namespace tolvaro
