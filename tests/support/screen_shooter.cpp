/*
 * Gives the engine a headless renderer for the shooter's lifetime and has it write single frames
 * to files.
 */
#include "support/screen_shooter.hpp"

#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "platform/render/renderer.hpp"

namespace tolvaro::test {

ScreenShooter::ScreenShooter(AppFixture& fx, std::string dir)
    : fx_(fx), dir_(std::move(dir)), renderer_(Renderer::createHeadless(fx.app().log())) {
    fx_.engine().setRenderer(renderer_.get());
}

ScreenShooter::~ScreenShooter() {
    // Runs before renderer_ is destroyed, so the engine is not left with a dangling pointer.
    fx_.engine().setRenderer(nullptr);
}

void ScreenShooter::shoot(const std::string& name) {
    // The + 1 names the frame that the step below draws.
    renderer_->setScreenshot(dir_ + "/" + name, fx_.engine().clock().frameCount + 1);
    fx_.step();
    EXPECT_TRUE(renderer_->screenshotWritten()) << name;
}

}  // namespace tolvaro::test
