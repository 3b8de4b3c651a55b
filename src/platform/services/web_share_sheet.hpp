#pragma once

#include <string>

#include "platform/services/clipboard.hpp"

namespace tolvaro {

/// Where the browser version's shares go: the system's share sheet where the browser has one
/// (phones), else the clipboard, with a short note on the page. The share bridge hands over
/// "<subject>\n<text>"; the first line becomes the share's title.
class WebShareSheet final : public Clipboard {
  public:
    static constexpr const char* kCopiedNotice = "Copied to the clipboard.";

    /// False when the browser has neither a share sheet nor a clipboard the page may write.
    bool setText(const std::string& text) override;
};

}  // namespace tolvaro
