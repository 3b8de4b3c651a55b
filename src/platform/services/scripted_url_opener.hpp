#pragma once

#include <string>
#include <vector>

#include "platform/services/url_opener.hpp"

namespace tolvaro {

/// A URL opener for tests: keeps the addresses that passed the checks and starts nothing.
class ScriptedUrlOpener final : public UrlOpener {
  public:
    using UrlOpener::UrlOpener;

    const std::vector<std::string>& opened() const { return opened_; }

  protected:
    bool launch(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

  private:
    std::vector<std::string> opened_;
};

}  // namespace tolvaro
