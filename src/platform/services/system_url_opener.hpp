#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/services/url_opener.hpp"

namespace tolvaro {

/// Opens addresses with the desktop's opener program ("device.urlCommand", xdg-open by
/// default), started directly with the address as its one argument: no shell ever sees it. The
/// program runs detached from the frame; finished ones are collected by reap(). With launching
/// off (headless runs, "device.openUrls": false) it only logs.
class SystemUrlOpener final : public UrlOpener {
  public:
    SystemUrlOpener(Log& log, bool launchPrograms, std::string command = "xdg-open");
    ~SystemUrlOpener() override;

    /// Collects openers that have ended, without waiting.
    void reap();
    /// Waits for every opener started so far; for tests and orderly shutdown.
    void waitForAll();
    std::size_t running() const { return children_.size(); }
    bool launchesPrograms() const { return launch_; }

  protected:
    bool launch(const std::string& url) override;

  private:
    bool launch_;
    std::string command_;
    std::vector<pid_t> children_;
};

}  // namespace tolvaro
