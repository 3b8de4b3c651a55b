#include "platform/render/texture_cache.hpp"

#include <SDL2/SDL.h>

#include <vector>

namespace tolvaro {

namespace {

// Made pictures (text) unused this many frames are let go.
constexpr std::int64_t kMadeKeepFrames = 120;

Image thresholded(const Image& source, int cutoff) {
    Image out = source;
    for (std::size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = out.rgba[i] >= cutoff ? 255 : 0;
    return out;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, u] : uploads_)
        if (u.texture) SDL_DestroyTexture(u.texture);
    for (auto& [key, m] : made_)
        if (m.made.texture) SDL_DestroyTexture(m.made.texture);
}

SDL_Texture* TextureCache::upload(SDL_Renderer* renderer, const Image& image) {
    if (image.empty() ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4)
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

SDL_Texture* TextureCache::get(const TextureRef& texture, int cutoff) {
    if (!texture || texture->image.empty()) return nullptr;
    if (cutoff < 1 || cutoff > 255) cutoff = 0;
    Upload& u = uploads_[{texture.get(), cutoff}];
    // The address may belong to a new picture once the old one is gone.
    const bool same = u.source.lock() == texture;
    if (u.texture && same && u.revision == texture->revision) return u.texture;
    if (u.texture) SDL_DestroyTexture(u.texture);
    u.texture = upload(renderer_, cutoff ? thresholded(texture->image, cutoff) : texture->image);
    u.source = texture;
    u.revision = texture->revision;
    return u.texture;
}

const TextureCache::MadeTexture& TextureCache::made(
    const std::string& key, const std::function<Image(int& anchorX, int& anchorY)>& make) {
    Made& m = made_[key];
    if (!m.made.texture) {
        const Image image = make(m.made.anchorX, m.made.anchorY);
        m.made.texture = upload(renderer_, image);
        m.made.width = image.width;
        m.made.height = image.height;
    }
    m.lastUsed = frame_;
    return m.made;
}

void TextureCache::endFrame() {
    ++frame_;
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = made_.begin(); it != made_.end();) {
        if (frame_ - it->second.lastUsed > kMadeKeepFrames) {
            if (it->second.made.texture) SDL_DestroyTexture(it->second.made.texture);
            it = made_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tolvaro
