#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/routine.hpp"
#include "platform/io/image_decoder.hpp"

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

    /// The banner is decoded on the frame its picture arrives: anything larger than a screen
    /// of the game would cost that frame more than its budget, and shows no more detail.
    static constexpr DecodeLimits kPictureLimits{1024, 1024, 512 * 512};
};

}  // namespace tolvaro
