/*
 * Keeps one overlay object alive across scene changes and shows it on request. The first object to
 * wake claims the static pointer that show() and hide() work through, and its update hides the
 * overlay once no scene is loading. Without a claimed pointer both calls do nothing.
 */
#include "menus/loading_screen.hpp"

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/io/config.hpp"
#include "platform/render/screen_overlay.hpp"
#include "platform/services/services.hpp"

namespace tolvaro {

void LoadingScreen::awake() {
    Context& c = ctx();
    // A later copy leaves before it gets an overlay; its hide() acts on the first one's.
    if (InstanceExists()) {
        c.scene().destroy(gameObject());
        hide();
        return;
    }
    instance_ = this;
    overlay_ = gameObject().addComponent<ScreenOverlay>();
    overlay_->setEnabled(false);
    overlay_->texture = texture;
    gameObject().setPosition({0.5f, 0.5f, 1});
    c.scene().keepAlive(gameObject());
    if (c.servicesPtr) c.services().ads().initialize(c.config().string("ads.gameId"));
}

void LoadingScreen::update() {
    if (instance_ == this && !ctx().scene().isLoading()) hide();
}

void LoadingScreen::onDestroy() {
    // A copy being destroyed must not clear the pointer of the one that lives on.
    if (instance_ == this) instance_ = nullptr;
}

void LoadingScreen::show() {
    if (InstanceExists() && instance_->overlay_) instance_->overlay_->setEnabled(true);
}

void LoadingScreen::hide() {
    if (InstanceExists() && instance_->overlay_) instance_->overlay_->setEnabled(false);
}

}  // namespace tolvaro
