#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/resources/texture.hpp"

namespace tolvaro {

/// A pixel rectangle of a texture, measured from its lower left corner (y up, like texture
/// coordinates). A rectangle without size stands for the whole texture.
struct SpriteRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool whole() const { return width <= 0 || height <= 0; }

    static void describe(FieldSet<SpriteRect>& f) {
        f.field("x", &SpriteRect::x)
            .field("y", &SpriteRect::y)
            .field("width", &SpriteRect::width)
            .field("height", &SpriteRect::height);
    }
};

/// A picture (or a rectangle of one) standing in the world at its object's position, sized by
/// its pixels per world unit and turned and scaled with the object.
class SpriteRenderer final : public ComponentOf<SpriteRenderer> {
  public:
    TextureRef texture;
    SpriteRect rect;
    /// The point of the rectangle that sits on the object's position (0..1, from lower left).
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 24;
    /// Multiplied with the texels.
    Color color = Color::white();
    bool flipX = false;
    int sortingOrder = 0;

    static void describe(FieldSet<SpriteRenderer>& f) {
        f.field("texture", &SpriteRenderer::texture)
            .field("rect", &SpriteRenderer::rect)
            .field("pivot", &SpriteRenderer::pivot)
            .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
            .field("color", &SpriteRenderer::color)
            .field("flipX", &SpriteRenderer::flipX)
            .field("sortingOrder", &SpriteRenderer::sortingOrder)
            .check([](const SpriteRenderer& s) -> std::string {
                return s.pixelsPerUnit > 0 ? "" : "pixelsPerUnit must be above 0";
            });
    }

    /// Shows another picture (a downloaded banner, say).
    void setSprite(TextureRef sprite, SpriteRect area = {}, Vec2 spritePivot = {0.5f, 0.5f},
                   float spritePixelsPerUnit = 24);
    /// The drawn rectangle in texture pixels (the whole texture for an empty rect).
    SpriteRect pixelRect() const;
    /// Size in world units before the object's scale.
    Vec2 worldSize() const;
};

}  // namespace tolvaro
