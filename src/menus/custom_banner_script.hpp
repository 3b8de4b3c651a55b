#pragma once

#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/routine.hpp"
#include "platform/resources/image_decode_job.hpp"
#include "platform/resources/image_decoder.hpp"

namespace tolvaro {

/// A banner whose picture and click-through address come from a text file on the banner
/// server, read at scene start; a touch opens the address. Until then (or with no banner
/// server in the settings) a touch opens the more-games address; with neither the banner is
/// not shown.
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

    /// Anything larger than a screen of the game shows no more detail, and costs the decoder
    /// time and memory for nothing.
    static constexpr DecodeLimits kPictureLimits{1024, 1024, 512 * 512};

    /// The picture being decoded, if one is.
    const ImageDecodeJob* decoding() const { return decoding_.get(); }

  private:
    // Shared, not owned alone: components are copied, and a copy only reads it.
    std::shared_ptr<ImageDecodeJob> decoding_;
};

}  // namespace tolvaro
