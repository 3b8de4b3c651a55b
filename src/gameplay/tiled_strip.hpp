#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// Keeps a repeating strip's texture fixed in the world while its object moves along with the
/// player (the ceiling and the spiked floor), so the strip seems to stand still.
class TiledStrip final : public ComponentOf<TiledStrip> {
  public:
    /// World units covered by one repeat of the texture.
    float tileWidth = 4;

    static void describe(FieldSet<TiledStrip>& f) {
        f.field("tileWidth", &TiledStrip::tileWidth).check([](const TiledStrip& s) {
            return s.tileWidth > 0 ? std::string() : std::string("tileWidth must be above 0");
        });
    }

    void lateUpdate() override;
};

}  // namespace tolvaro
