#pragma once

#include <string>

#include "platform/services/clipboard.hpp"

namespace tolvaro {

/// The window system's clipboard through SDL. Only usable while SDL's video part is running:
/// the app sets it once the window exists and clears it before shutting SDL down.
class SdlClipboard final : public Clipboard {
  public:
    bool setText(const std::string& text) override;
};

}  // namespace tolvaro
