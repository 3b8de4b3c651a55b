#pragma once

#include <string>

namespace tolvaro {

/// The system clipboard, where the desktop's share puts its text.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    /// False when the text could not be placed.
    virtual bool setText(const std::string& text) = 0;
};

}  // namespace tolvaro
