#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/routine.hpp"

namespace tolvaro {

/// A banner whose picture and click-through address come from a text file on the banner
/// server, read at scene start; a touch opens the address.
class CustomBannerScript final : public ComponentOf<CustomBannerScript> {
  public:
    std::string urlBanner;

    static void describe(FieldSet<CustomBannerScript>& f) {
        f.field("urlBanner", &CustomBannerScript::urlBanner);
    }

    void start() override;
    void onPointerDown() override;

    /// Fetches the configuration, then the picture.
    Routine Check();
    /// The configuration's address on the banner server of the settings.
    static std::string configUrl(const std::string& server);
};

}  // namespace tolvaro
