#pragma once

#include <string>

#include "platform/services/clipboard.hpp"

namespace tolvaro {

/// A clipboard in memory, for tests and runs without a window.
class MemoryClipboard final : public Clipboard {
  public:
    bool setText(const std::string& text) override {
        text_ = text;
        ++writes_;
        return true;
    }
    const std::string& text() const { return text_; }
    int writeCount() const { return writes_; }

  private:
    std::string text_;
    int writes_ = 0;
};

}  // namespace tolvaro
