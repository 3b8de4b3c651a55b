/*
 * Swaps the picture and works out its size, reading an empty rect as the whole texture once there
 * is one.
 */
#include "platform/render/sprite_renderer.hpp"

namespace tolvaro {

void SpriteRenderer::setSprite(TextureRef sprite, SpriteRect area, Vec2 spritePivot,
                               float spritePixelsPerUnit) {
    texture = std::move(sprite);
    rect = area;
    pivot = spritePivot;
    // Zero or less keeps the old value, because worldSize divides by it.
    if (spritePixelsPerUnit > 0) pixelsPerUnit = spritePixelsPerUnit;
}

SpriteRect SpriteRenderer::pixelRect() const {
    if (!rect.whole() || !texture) return rect;
    return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Vec2 SpriteRenderer::worldSize() const {
    const SpriteRect r = pixelRect();
    return {r.width / pixelsPerUnit, r.height / pixelsPerUnit};
}

}  // namespace tolvaro
