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
    /// Longer lines break at blanks to stay within this many characters (0: never).
    int wrapColumns = 0;

    static void describe(FieldSet<TextLabel>& f) {
        f.field("text", &TextLabel::text)
            .field("color", &TextLabel::color)
            .field("size", &TextLabel::size)
            .field("align", &TextLabel::align)
            .field("outline", &TextLabel::outline)
            .field("drawOutline", &TextLabel::drawOutline)
            .field("sortingOrder", &TextLabel::sortingOrder)
            .field("wrapColumns", &TextLabel::wrapColumns);
    }

    /// The text as drawn: broken into lines of at most `columns` characters at blanks (a word
    /// longer than that keeps a line of its own).
    static std::string wrapped(const std::string& text, int columns) {
        if (columns <= 0) return text;
        std::string out, line, word;
        auto flushWord = [&] {
            if (word.empty()) return;
            if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > columns) {
                out += line + '\n';
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
            word.clear();
        };
        for (char c : text) {
            if (c == ' ') {
                flushWord();
            } else if (c == '\n') {
                flushWord();
                out += line + '\n';
                line.clear();
            } else {
                word += c;
            }
        }
        flushWord();
        return out + line;
    }
};

}  // namespace tolvaro
