#pragma once

#include <memory>
#include <string>

#include "support/test_support.hpp"

namespace tolvaro {
class Renderer;
}

namespace tolvaro::test {

/// Draws an in-process game headless and writes chosen frames into a folder.
class ScreenShooter {
  public:
    ScreenShooter(AppFixture& fx, std::string dir);
    ~ScreenShooter();
    ScreenShooter(const ScreenShooter&) = delete;
    ScreenShooter& operator=(const ScreenShooter&) = delete;

    /// Steps one frame and writes it as `name` in the folder.
    void shoot(const std::string& name);

  private:
    AppFixture& fx_;
    std::string dir_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace tolvaro::test
