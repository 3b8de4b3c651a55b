/*
 * Dresses a banner with a picture and a click address fetched over the network, without holding up
 * the scene. Scene start hides the object or starts a routine with three waits: the setup text,
 * the picture, then its decoding. A step that fails ends the routine and keeps what was set before
 * it. The address is shared with the touch handler, which can run between those waits and so copes
 * with it still being empty.
 */
#include "menus/custom_banner_script.hpp"

#include <memory>

#include "menus/banner_config.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/io/config.hpp"
#include "platform/io/web_client.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/resources/image_decode_job.hpp"
#include "platform/services/services.hpp"

namespace tolvaro {

std::string CustomBannerScript::configUrl(const std::string& server) {
    // Trailing slashes go first, so "host", "host/" and "host//" all give
    // "host/ads/setup.txt?app=randombanner".
    std::string base = server;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/ads/setup.txt?app=randombanner";
}

void CustomBannerScript::start() {
    const Config& config = ctx().config();
    const bool server = !config.string("banner.server").empty();
    if (!server && config.string("moreGames.url").empty()) {
        gameObject().setActive(false);
        return;
    }
    // An empty server is off: nothing is asked of anyone.
    if (server) ctx().scheduler().start(gameObject(), Check());
}

Routine CustomBannerScript::Check() {
    Context& c = ctx();
    if (!c.webPtr) co_return;
    auto setup = c.web().get(configUrl(c.config().string("banner.server")));
    // The reference stays valid across the wait because the local lives in the coroutine's frame.
    auto setupDone = [&setup] { return setup->isDone(); };
    co_await waitUntil(setupDone);
    if (!setup->succeeded() || setup->text().empty()) co_return;
    const auto config = BannerConfig::parse(setup->text());
    if (!config) co_return;
    auto picture = c.web().get(config->picture);
    // Set before the picture is waited for, so a touch opens the new address even when the picture
    // later fails.
    urlBanner = config->target;
    auto pictureDone = [&picture] { return picture->isDone(); };
    co_await waitUntil(pictureDone);
    // A picture that does not arrive or does not decode leaves the banner as the scene made it.
    if (!picture->succeeded()) co_return;
    // Decoded beside the frames: a hostile picture costs the decoder's budget, never a frame.
    decoding_ = std::make_shared<ImageDecodeJob>(picture->text(), kPictureLimits);
    picture.reset();
    auto decoded = [this] { return decoding_->isDone(); };
    co_await waitUntil(decoded);
    // Taken out before the job is dropped; from here decoding() gives null again, image or not.
    auto image = decoding_->take();
    decoding_.reset();
    if (!image) co_return;
    auto* sprite = gameObject().getComponent<SpriteRenderer>();
    if (!sprite) co_return;
    auto texture = std::make_shared<Texture>();
    texture->path = config->picture;
    texture->image = std::move(*image);
    const SpriteRect whole{0, 0, static_cast<float>(texture->width()),
                           static_cast<float>(texture->height())};
    sprite->setSprite(texture, whole, {0.5f, 0.5f}, 100);
}

void CustomBannerScript::onPointerDown() {
    if (!ctx().servicesPtr) return;
    const std::string target =
        urlBanner.empty() ? ctx().config().string("moreGames.url") : urlBanner;
    if (!target.empty()) ctx().services().urlOpener().open(target);
}

}  // namespace tolvaro
