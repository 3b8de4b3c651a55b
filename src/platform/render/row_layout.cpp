/*
 * Gathers the active, undestroyed children, then moves along x only those that are out of place.
 */
#include "platform/render/row_layout.hpp"

#include <vector>

#include "platform/core/game_object.hpp"

namespace tolvaro {

void RowLayout::arrange() {
    std::vector<GameObject*> shown;
    for (const auto& child : gameObject().children())
        if (child->activeSelf() && !child->isDestroyed()) shown.push_back(child.get());
    // Three children at spacing 40 land on -40, 0 and 40; the size test keeps size() - 1 from
    // wrapping when none are shown.
    const float first =
        -0.5f * spacing * static_cast<float>(shown.size() > 0 ? shown.size() - 1 : 0);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Vec3 p = shown[i]->localPosition();
        const float x = first + spacing * static_cast<float>(i);
        if (p.x == x) continue;
        p.x = x;
        shown[i]->setLocalPosition(p);
    }
}

}  // namespace tolvaro
