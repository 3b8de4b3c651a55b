#pragma once

#include "tools/texture_sink.hpp"

namespace tolvaro::art {

/// Menus and HUD: logo, panels, buttons, speech bubble, icons, loading and ad placeholders.
class UiArt final {
  public:
    static void paint(TextureSink& sink);
};

}  // namespace tolvaro::art
