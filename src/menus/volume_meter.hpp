#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"

namespace tolvaro {

/// Shows the sound's volume on the object's mesh: one slot a step, the first `volume` of them
/// lit; all dim while the sound is off.
class VolumeMeter final : public ComponentOf<VolumeMeter> {
  public:
    Color lit = Color::white();
    Color dim = Color::black();

    static void describe(FieldSet<VolumeMeter>& f) {
        f.field("lit", &VolumeMeter::lit).field("dim", &VolumeMeter::dim);
    }

    void start() override { update(); }
    void update() override;
    bool runsWhilePaused() const override { return true; }
};

}  // namespace tolvaro
