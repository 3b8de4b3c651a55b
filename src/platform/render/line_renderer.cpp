/*
 * Edits the line's point list by count and index, tolerating values out of range.
 */
#include "platform/render/line_renderer.hpp"

namespace tolvaro {

void LineRenderer::setPositionCount(int count) {
    // A negative count empties the list instead of converting to a huge size.
    points.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
}

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index >= 0 && index < positionCount()) points[static_cast<std::size_t>(index)] = position;
}

}  // namespace tolvaro
