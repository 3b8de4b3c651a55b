#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"

namespace tolvaro {

/// A line of text in the pixel font, centred on its object unless aligned otherwise.
class TextLabel final : public ComponentOf<TextLabel> {
public:
    std::string text;
    Color color = Color::white();
    /// Height of a capital letter in world units (before the object's scale).
    float size = 0.5f;
    /// "center", "left" or "right".
    std::string align = "center";
    Color outline{0.094f, 0.078f, 0.145f, 1};
    bool drawOutline = true;
    int sortingOrder = 100;

    static void describe(FieldSet<TextLabel>& f) {
        f.field("text", &TextLabel::text)
            .field("color", &TextLabel::color)
            .field("size", &TextLabel::size)
            .field("align", &TextLabel::align)
            .field("outline", &TextLabel::outline)
            .field("drawOutline", &TextLabel::drawOutline)
            .field("sortingOrder", &TextLabel::sortingOrder);
    }
};

}  // namespace tolvaro
